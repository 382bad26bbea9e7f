// The cut of one input's ends: -ss and -endpos as MEncoder reads them, given before the input
// that they cut. Plain figures; the transcoder and the copy apply them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "encoder/Expected.h"
#include "encoder/Timeline.h"

namespace asapi {

struct Trim {
    // Where the input's span starts, in microseconds of its own timeline (AV_TIME_BASE).
    int64_t start = 0;
    // How long the span lasts from `start` (MEncoder's -endpos); none: to the input's end.
    std::optional<int64_t> length;

    bool cuts() const { return start > 0 || length.has_value(); }
    double startSeconds() const { return start / 1e6; }
    // Where the span ends in seconds from `start`; none: the input's end.
    std::optional<double> lengthSeconds() const {
        return length ? std::optional<double>(*length / 1e6) : std::nullopt;
    }
};

// "12.5" or "hh:mm:ss.mmm" ("mm:ss" too), in microseconds; `option` names the option in a failure.
Expected<int64_t> parseTrimTime(const std::string &text, const std::string &option);

// A time in microseconds as the program prints one: seconds with three decimals after a dot,
// rounded to the nearest millisecond ("3.700").
std::string secondsText(int64_t micros);

// Where an input's streams end once its span is cut: from the span's start, and no later than
// its length; a stream that the cut leaves empty ends at 0.
StreamEnds trimmedEnds(const StreamEnds &ends, const Trim &trim);

}  // namespace asapi
