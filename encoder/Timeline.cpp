#include "encoder/Timeline.h"

#include <algorithm>
#include <cmath>

namespace asapi {

double contentLength(double videoEnd, double audioEnd, double audioFrameSeconds, double fps) {
    // Sound that runs on past the pictures by less than a frame plus its codec's priming and
    // padding (up to two of its own frames) is not content: the pictures give the length.
    if (videoEnd >= 0 && (audioEnd < 0 || audioEnd < videoEnd + 1 / fps + 2 * audioFrameSeconds))
        return videoEnd;
    return std::max({videoEnd, audioEnd, 0.0});
}

int64_t inputFrames(const StreamEnds &ends, AVRational frameRate) {
    const double fps = av_q2d(frameRate);
    return std::llround(contentLength(ends.video, ends.audio, ends.audioFrameSeconds, fps) * fps);
}

std::vector<int64_t> plannedJoints(const std::vector<StreamEnds> &inputs, AVRational frameRate) {
    std::vector<int64_t> joints{0};
    for (const StreamEnds &ends : inputs)
        joints.push_back(joints.back() + inputFrames(ends, frameRate));
    return joints;
}

double timelineSeconds(const std::vector<StreamEnds> &inputs, AVRational frameRate) {
    return secondsAt(plannedJoints(inputs, frameRate).back(), frameRate);
}

double secondsAt(int64_t frames, AVRational frameRate) {
    return frames / av_q2d(frameRate);
}

}  // namespace asapi
