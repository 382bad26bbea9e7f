// Where a stream's stamp goes: as read while it follows on from the stamps before it, re-based
// onto their steady progress when it jumps far from it.
#include "encoder/Stamps.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace asapi {
namespace {

struct StampCase {
    const char *name;
    double previous;
    double step;
    double stamp;
    double shift;
    JudgedStamp judged;
    std::optional<double> alongside = std::nullopt;  // where another stream of the input got to
};

std::ostream &operator<<(std::ostream &os, const StampCase &c) {
    return os << c.name;
}

constexpr double kFrame = 0.04;  // 25 fps

const StampCase kStamps[] = {
    {"next frame on time", 1.0, kFrame, 1.04, 0, {1.04, 0}},
    {"a camera's dropped frames: the gap stays", 1.0, kFrame, 1.4, 0, {1.4, 0}},
    {"a second late: a gap, not damage", 1.0, kFrame, 2.04, 0, {2.04, 0}},
    {"just within the limit stays",
     1.0,
     kFrame,
     1.03 + kStampJumpSeconds,
     0,
     {1.03 + kStampJumpSeconds, 0}},
    {"just past the limit: re-based",
     1.0,
     kFrame,
     1.05 + kStampJumpSeconds,
     0,
     {1.04, -0.01 - kStampJumpSeconds}},
    {"an hour ahead: re-based onto the next frame", 1.5, kFrame, 3601.5, 0, {1.54, 1.54 - 3601.5}},
    {"a day ahead", 1.5, kFrame, 86401.5, 0, {1.54, 1.54 - 86401.5}},
    {"an hour back", 3.0, kFrame, -3597.0, 0, {3.04, 3.04 + 3597.0}},
    {"a little back (reordering) stays", 3.0, kFrame, 2.9, 0, {2.9, 0}},
    {"after a jump: the shift carries on",
     1.54,
     kFrame,
     3601.54,
     1.54 - 3601.5,
     {1.58, 1.54 - 3601.5}},
    {"after a jump, a small gap stays", 1.54, kFrame, 3601.9, 1.54 - 3601.5, {1.94, 1.54 - 3601.5}},
    {"after a jump, a jump back to the old stamps: re-based again",
     1.54,
     kFrame,
     1.58,
     1.54 - 3601.5,
     {1.58, 1.58 - 1.58}},
    {"sound: the next piece after the sound so far",
     2.0,
     0.026,
     3602.026,
     0,
     {2.026, 2.026 - 3602.026}},
    {"sound lost for 8 s under pictures that got there: a gap, it stands",
     1.0,
     0.026,
     9.0,
     0,
     {9.0, 0},
     8.9},
    {"sound an hour ahead of the pictures too: re-based",
     1.0,
     0.026,
     3601.0,
     0,
     {1.026, 1.026 - 3601.0},
     1.1},
};

class JudgeStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(JudgeStamp, StandsOrIsRebasedOntoTheSteadyProgress) {
    const StampCase &c = GetParam();
    const JudgedStamp judged = judgeStamp(c.previous, c.step, c.stamp, c.shift, c.alongside);
    EXPECT_NEAR(judged.time, c.judged.time, 1e-9);
    EXPECT_NEAR(judged.shift, c.judged.shift, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EncoderStamps, JudgeStamp, ::testing::ValuesIn(kStamps));

}  // namespace
}  // namespace asapi
