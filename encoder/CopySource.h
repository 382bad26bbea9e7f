// What a copy needs of one input before anything is written: the streams it takes, the facts the
// check compares, and where the input's showing starts, from a look at its first packets.
#pragma once

#include <cstdint>
#include <vector>

#include "encoder/CopyCheck.h"
#include "encoder/Expected.h"
#include "encoder/Input.h"

namespace asapi {

struct CopySource {
    CopyClipFacts facts;
    // The input's streams that are copied, in their order: every stream of pictures (no cover
    // art) and of sound; others (subtitles, time codes) are left out.
    std::vector<int> streams;
    // The earliest time of a packet that is meant to be shown or heard, in the time base of the
    // stream it came from; none when no such packet came.
    bool hasOrigin = false;
    int64_t origin = 0;
    AVRational originBase{1, 1};
};

// The streams that a copy takes from an opened input.
std::vector<int> copiedStreams(const AVFormatContext *format);

// Reads the first packets of the input; the input is left read into, to be opened again.
Expected<CopySource> lookAtForCopy(InputFile &input);

}  // namespace asapi
