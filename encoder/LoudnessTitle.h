// How an intermediate keeps its sound's loudness for the join: in the sound stream's title,
// after the priming label, as "asapi priming 1105 loudness -23.41 LUFS, true peak -5.20 dBTP".
// AVI writes its titles with the header, before any sound is read, so the title is written with
// room for the figures and the room is filled in once the file is complete.
#pragma once

#include <optional>
#include <string>

#include "encoder/Expected.h"
#include "encoder/Loudness.h"

namespace asapi {

// An intermediate's sound title that leaves room for the loudness, which is known only once the
// whole sound has been read: `title` (the priming label, or empty) and a reserved field.
std::string titleWithLoudnessRoom(const std::string &title);
// The same title with the field filled in; never longer than the reserved one.
std::string titleWithLoudness(const std::string &title, const Loudness &loudness);
// What a title records; none when it records no loudness.
std::optional<Loudness> loudnessFromTitle(const char *title);

// Replaces the reserved title in the written file by the filled one, padded with zero bytes,
// which end the text where the container reads it.
Status writeLoudnessTitle(const std::string &path,
                          const std::string &reserved,
                          const std::string &filled);

}  // namespace asapi
