// Where a stream's stamp goes: as read while it follows on from the stamps before it, re-based
// onto their steady progress when it jumps far from it.
#include "encoder/Stamps.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace asapi {
namespace {

// One call of judgeStamp: the stream's previous stamp, its step, the stamp just read, the shift
// already in force, and the JudgedStamp {time, shift} it must give. When a stamp stands, the cases
// expect time = stamp + shift. For example, "after a jump: the shift carries on" has 3601.54 +
// (1.54 - 3601.5) = 1.58.
struct StampCase {
    const char *name;
    double previous;
    double step;
    double stamp;
    double shift;
    // The expected result. A re-based stamp lands on previous + step, and its shift is that time
    // minus the raw stamp. For example, "an hour ahead" gives 1.5 + 0.04 = 1.54 and a shift of
    // 1.54 - 3601.5.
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

// Both fields are compared to 1e-9, because sums such as 1.54 - 3601.5 are not exact in binary
// floating point.
TEST_P(JudgeStamp, StandsOrIsRebasedOntoTheSteadyProgress) {
    const StampCase &c = GetParam();
    const JudgedStamp judged = judgeStamp(c.previous, c.step, c.stamp, c.shift, c.alongside);
    EXPECT_NEAR(judged.time, c.judged.time, 1e-9);
    EXPECT_NEAR(judged.shift, c.judged.shift, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EncoderStamps, JudgeStamp, ::testing::ValuesIn(kStamps));

// `count` stamps a packet of `step` apart from `from`, then those of `then`.
std::vector<double> packets(double from, int count, double step, std::vector<double> then = {}) {
    // Returns `from + i * step` for i from 0 to count - 1, then the values of `then`. For example,
    // packets(-16, 1, kFrame, packets(0.04, 37, kFrame)) gives -16, 0.04, 0.08, ..., 1.48.
    std::vector<double> stamps;
    for (int i = 0; i < count; ++i)
        stamps.push_back(from + i * step);
    stamps.insert(stamps.end(), then.begin(), then.end());
    return stamps;
}

// `first` is taken by value, so the caller's vector is untouched and the joined copy is returned.
std::vector<double> joined(std::vector<double> first, const std::vector<double> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// One SteadyStamps run, with its expected begin, end and damage flag. For "steady", 38 packets
// from 0 end at 1.48 + 0.04 = 1.52. For "an hour ahead in the middle", the second 19 packets are
// re-based to follow 0.72, so the end is still 1.52, but the stream counts as damaged.
struct SteadyCase {
    const char *name;
    std::vector<double> stamps;  // a packet of kFrame each
    // How far ahead of each packet the input's other stream is; none: no other stream.
    std::optional<double> otherAhead;
    // Passed to the SteadyStamps constructor. With it set, the 8 s gap stands when the other
    // stream is at the same place (ends 9.96 + 0.04 = 10). Without the other stream it is
    // re-based, giving 50 packets × 0.04 = 2.0.
    bool lostStretchesStand;
    // For "a stream that begins an hour from the other", the first stamp 3600.5 is judged against
    // the other stream at 0.2. It begins at 0.2 and ends 38 × 0.04 later, at 1.72.
    double begins;
    double ends;
    bool damaged;
};

std::ostream &operator<<(std::ostream &os, const SteadyCase &c) {
    return os << c.name;
}

const SteadyCase kSteady[] = {
    {"steady", packets(0, 38, kFrame), std::nullopt, false, 0, 1.52, false},
    {"a gap of dropped frames stays", joined(packets(0, 10, kFrame), packets(1.4, 10, kFrame)),
     std::nullopt, false, 0, 1.8, false},
    {"an hour ahead in the middle", joined(packets(0, 19, kFrame), packets(3600.76, 19, kFrame)),
     std::nullopt, false, 0, 1.52, true},
    {"a first stamp that none follows", packets(-16, 1, kFrame, packets(0.04, 37, kFrame)),
     std::nullopt, false, 0.04, 1.52, true},
    {"a stream that begins an hour from the other", packets(3600.5, 38, kFrame), 0.2 - 3600.5,
     false, 0.2, 1.72, true},
    {"a stream that begins near the other", packets(0.5, 38, kFrame), -0.05, false, 0.5, 2.02,
     false},
    {"sound lost for 8 s beside the pictures stands",
     joined(packets(0, 25, kFrame), packets(9, 25, kFrame)), 0.0, true, 0, 10, false},
    {"the same jump without the other stream's word",
     joined(packets(0, 25, kFrame), packets(9, 25, kFrame)), std::nullopt, true, 0, 2, true},
    {"one packet", {2.0}, std::nullopt, false, 2.0, 2.04, false},
    {"stamps that never follow one another: as long as the packets",
     {0, 100, 200, 300},
     std::nullopt,
     false,
     0,
     0.16,
     true},
};

class Steady : public ::testing::TestWithParam<SteadyCase> {};

// Each packet is added with a length of kFrame, and with the other stream's position derived as
// stamp + otherAhead when the case has one.
TEST_P(Steady, BeginsAndEndsWhereTheStampsMoveOnSteadily) {
    const SteadyCase &c = GetParam();
    SteadyStamps stamps(kFrame, c.lostStretchesStand);
    EXPECT_TRUE(stamps.empty());
    for (double stamp : c.stamps) {
        std::optional<double> other;
        if (c.otherAhead)
            other = stamp + *c.otherAhead;
        stamps.add(stamp, kFrame, other);
    }
    EXPECT_FALSE(stamps.empty());
    EXPECT_NEAR(stamps.begins(), c.begins, 1e-9);
    EXPECT_NEAR(stamps.ends(), c.ends, 1e-9);
    EXPECT_EQ(stamps.damaged(), c.damaged);
}

INSTANTIATE_TEST_SUITE_P(EncoderStamps, Steady, ::testing::ValuesIn(kSteady));

// A length of 0 reuses the last known one: the packet at 1.0 takes 0.5, so the stream ends at 1.5.
// With no length ever given, the constructor's kFrame is used: kFrame + kFrame.
TEST(EncoderStamps, PacketsWithoutALengthTakeTheLastOne) {
    SteadyStamps stamps(kFrame, false);
    stamps.add(0, 0.5);
    stamps.add(0.5, 0);
    stamps.add(1.0, 0);
    EXPECT_NEAR(stamps.ends(), 1.5, 1e-9);
    SteadyStamps unsaid(kFrame, false);
    unsaid.add(0, 0);
    unsaid.add(kFrame, 0);
    EXPECT_NEAR(unsaid.ends(), 2 * kFrame, 1e-9);
}

// After one packet, reached() already reports its raw stamp 3600.5 while began() is still false.
// Only the second packet makes began() true.
TEST(EncoderStamps, BeforeItBeginsAStreamHasGotToItsLastStamp) {
    SteadyStamps stamps(kFrame, false);
    EXPECT_FALSE(stamps.reached());
    stamps.add(3600.5, kFrame);
    ASSERT_TRUE(stamps.reached());
    EXPECT_DOUBLE_EQ(*stamps.reached(), 3600.5);
    EXPECT_FALSE(stamps.began());
    stamps.add(3600.54, kFrame);
    EXPECT_TRUE(stamps.began());
    EXPECT_DOUBLE_EQ(*stamps.reached(), 3600.54);
}

// moveTo re-places the single packet from 0.5 to 3600.5. Its end keeps the packet length
// (3600.54), and the move marks the stream damaged.
TEST(EncoderStamps, AStreamMovedToBeginElsewhereIsDamage) {
    SteadyStamps single(kFrame, false);
    single.add(0.5, kFrame);
    EXPECT_FALSE(single.damaged());
    single.moveTo(3600.5);
    EXPECT_TRUE(single.damaged());
    EXPECT_NEAR(single.begins(), 3600.5, 1e-9);
    EXPECT_NEAR(single.ends(), 3600.54, 1e-9);
    EXPECT_NEAR(*single.reached(), 3600.5, 1e-9);
}

// A first stamp stands when it is at most kStampJumpSeconds from the begin, with the boundary
// included, and in either direction: -3600 against 0.5 fails.
TEST(EncoderStamps, AFirstStampStandsNearItsStreamsBegin) {
    EXPECT_TRUE(standsAtBegin(0.3, 0.0));
    EXPECT_TRUE(standsAtBegin(kStampJumpSeconds, 0.0));
    EXPECT_FALSE(standsAtBegin(kStampJumpSeconds + 0.01, 0.0));
    EXPECT_FALSE(standsAtBegin(-3600, 0.5));
}

}  // namespace
}  // namespace asapi
