// The output timeline's arithmetic: how long each input is on it, where the inputs meet, and
// frames and seconds at the output's frame rate. Plain figures in, plain figures out.
#pragma once

#include <cstdint>
#include <vector>

#include "encoder/Av.h"

namespace asapi {

// Where an input's streams end, in seconds from its start.
struct StreamEnds {
    double video = -1;  // -1 without pictures
    double audio = -1;  // -1 without sound
    // The longest frame of its sound (its codec's frame size, as far as known).
    double audioFrameSeconds = 0;
};

// How long an input is on the output timeline, from where its pictures and its sound end (-1 for
// a stream that it lacks).
double contentLength(double videoEnd, double audioEnd, double audioFrameSeconds, double fps);

// The frames that an input takes on the output timeline: its content length rounded to whole
// frames.
int64_t inputFrames(const StreamEnds &ends, AVRational frameRate);

// Where each input starts on the output timeline as the inputs' first look tells, in frames, each
// input rounded to whole frames; one more entry for where the last one ends.
std::vector<int64_t> plannedJoints(const std::vector<StreamEnds> &inputs, AVRational frameRate);

// The whole output's length in seconds as the inputs' first look tells; for the progress shown.
double timelineSeconds(const std::vector<StreamEnds> &inputs, AVRational frameRate);

// The time at which a frame of the output starts.
double secondsAt(int64_t frames, AVRational frameRate);

}  // namespace asapi
