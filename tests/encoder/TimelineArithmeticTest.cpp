// The output timeline's arithmetic: how long an input lasts on it, where the inputs meet, and the
// output's frames in seconds.
#include "encoder/Timeline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace asapi {
namespace {

constexpr AVRational k30{30, 1};
constexpr AVRational kNtsc{30000, 1001};

// One input's stream ends as {video, audio, audioFrameSeconds}, where -1 marks a stream the input
// lacks. The case gives the content length contentLength must give at 30 fps, and the whole frame
// count inputFrames must give.
struct LengthCase {
    const char *name;
    StreamEnds ends;
    double length;  // at 30 fps
    int64_t frames;
};

std::ostream &operator<<(std::ostream &os, const LengthCase &c) {
    return os << c.name;
}

// An MP3 frame at 44.1 kHz lasts 1152 / 44100 s, about 0.026 s; a frame at 30 fps 0.033 s.
constexpr double kMp3Frame = 1152 / 44100.0;

// Sound past the pictures by less than one picture frame plus two audio frames is not counted, so
// the length stays 2.0. At 2.5 it is counted, giving 75 frames. Rounding goes to nearest with
// halves up: 0.05 × 30 = 1.5 becomes 2, and 30.4 becomes 30.
const LengthCase kLengths[] = {
    {"pictures and sound that end together", {2.0, 2.0, kMp3Frame}, 2.0, 60},
    {"pictures only", {2.0, -1, 0}, 2.0, 60},
    {"sound only", {-1, 2.5, kMp3Frame}, 2.5, 75},
    {"neither stream", {-1, -1, 0}, 0, 0},
    {"sound that stops before the pictures", {3.0, 1.0, kMp3Frame}, 3.0, 90},
    {"sound past the pictures by its priming and padding is no content",
     {2.0, 2.0 + 1 / 30.0 + 2 * kMp3Frame - 0.001, kMp3Frame},
     2.0,
     60},
    {"sound past the pictures by more runs on", {2.0, 2.5, kMp3Frame}, 2.5, 75},
    {"half a frame rounds up", {0.05, -1, 0}, 0.05, 2},
    {"less than half a frame rounds down", {1.0 + 0.4 / 30, -1, 0}, 1.0 + 0.4 / 30, 30},
};

class InputLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(InputLength, IsTheContentRoundedToWholeFrames) {
    const LengthCase &c = GetParam();
    EXPECT_DOUBLE_EQ(contentLength(c.ends.video, c.ends.audio, c.ends.audioFrameSeconds, 30),
                     c.length);
    EXPECT_EQ(inputFrames(c.ends, k30), c.frames);
}

INSTANTIATE_TEST_SUITE_P(EncoderTimeline, InputLength, ::testing::ValuesIn(kLengths));

// The joints are cumulative frame indices, starting at 0. For example, inputs of 60, 60 and 90
// frames give 0, 60, 120, 210, and 210 / 30 = 7 s.
struct JointsCase {
    const char *name;
    std::vector<StreamEnds> inputs;
    AVRational frameRate;
    std::vector<int64_t> joints;
    double seconds;
};

std::ostream &operator<<(std::ostream &os, const JointsCase &c) {
    return os << c.name;
}

// Each input is rounded before summing: three inputs of 0.05 s make 2 frames each, so 6 frames =
// 0.2 s, not round(4.5). At NTSC, 1.001 s × 30000/1001 is exactly 30 frames.
const JointsCase kJoints[] = {
    {"no inputs", {}, k30, {0}, 0},
    {"pictures, sound, both",
     {{2.0, -1, 0}, {-1, 2.0, kMp3Frame}, {3.0, 3.0, kMp3Frame}},
     k30,
     {0, 60, 120, 210},
     7.0},
    {"each input rounded on its own",
     {{0.05, -1, 0}, {0.05, -1, 0}, {0.05, -1, 0}},
     k30,
     {0, 2, 4, 6},
     0.2},
    {"at the NTSC rate", {{1.001, -1, 0}, {2.002, -1, 0}}, kNtsc, {0, 30, 90}, 3.003},
};

class Joints : public ::testing::TestWithParam<JointsCase> {};

TEST_P(Joints, LayTheInputsEndToEnd) {
    const JointsCase &c = GetParam();
    EXPECT_EQ(plannedJoints(c.inputs, c.frameRate), c.joints);
    EXPECT_NEAR(timelineSeconds(c.inputs, c.frameRate), c.seconds, 1e-9);
    // The last joint, turned back into seconds, must match the timeline's total.
    EXPECT_NEAR(secondsAt(c.joints.back(), c.frameRate), c.seconds, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EncoderTimeline, Joints, ::testing::ValuesIn(kJoints));

}  // namespace
}  // namespace asapi
