// How long a clip plays, for the window: the length that its conversion gives it. Where a
// container works its length out from the first and last stamps, one stamp that jumps an hour
// makes the container say an hour; the window's own look at the file believes the container,
// and would plan the job, the bars and the space it needs by that hour.
#pragma once

#include <string>

#include "encoder/Expected.h"

namespace asapi {

struct ClipLength {
    double seconds = 0;
    // The stamps jump, and seconds is their steady progress's length, not the container's.
    bool damagedStamps = false;
};

Expected<ClipLength> clipLengthOf(const std::string &path);

// What -length prints: "length: SECONDS" with three decimals, and "stamps: damaged" on a line
// of its own where they are.
std::string lengthAnswer(const ClipLength &length);

}  // namespace asapi
