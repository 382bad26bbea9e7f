// -ss and -endpos: which input each cut lands on, the times they read, and their one-line errors.
#include "encoder/Options.h"
#include "encoder/Trim.h"

#include "CommandLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace asapi {
namespace {

// A cut in microseconds: -ss 12.5 gives 12500000. An empty length means the input runs to its end.
struct Cut {
    int64_t start;
    std::optional<int64_t> length;
};

struct TrimLine {
    const char *name;
    const char *line;
    std::vector<std::string> inputs;
    std::vector<Cut> cuts;  // one per input
};

std::ostream &operator<<(std::ostream &os, const TrimLine &p) {
    return os << p.name;
}

// Each -ss and -endpos belongs to the next input on the line. A later -ss before the same input
// replaces the earlier one. -endpos alone leaves the start at 0. Forms such as 0:01:01.5 (61.5 s)
// and .5 are read as times, and -ss 0 is the same as no cut.
const TrimLine kTrimLines[] = {
    {"no cut anywhere", "a.mp4 b.mp4 -o out.avi", {"a.mp4", "b.mp4"}, {{0, {}}, {0, {}}}},
    {"a conversion cut at both ends",
     "-ss 12.5 -endpos 3 a.mp4 -o 0.avi -oac mp3lame -ovc lavc",
     {"a.mp4"},
     {{12500000, 3000000}}},
    {"each input its own cut, the one between uncut",
     "-ss 1 a.mp4 b.mp4 -endpos 00:00:02.250 -ss 0:01:01.5 c.mp4 -o out.mp4",
     {"a.mp4", "b.mp4", "c.mp4"},
     {{1000000, {}}, {0, {}}, {61500000, 2250000}}},
    {"a later -ss before the same input wins, the end alone keeps the start at 0",
     "-ss 5 -ss 7 a.mp4 -endpos .5 b.mp4 -o out.mp4 -ovc copy -oac copy",
     {"a.mp4", "b.mp4"},
     {{7000000, {}}, {0, 500000}}},
    {"hours and minutes, and -ss 0 as no cut",
     "-ss 1:00:00 a.mp4 -ss 0 b.mp4 -o out.avi",
     {"a.mp4", "b.mp4"},
     {{3600000000, {}}, {0, {}}}},
};

class TrimCommandLine : public ::testing::TestWithParam<TrimLine> {};

// The line is split on blanks and parsed. There must be one trim per input, in input order.
TEST_P(TrimCommandLine, CutsTheInputThatFollows) {
    const TrimLine &p = GetParam();
    auto parsed = parseCommandLine(test::splitOnBlanks(p.line));
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed->inputs, p.inputs);
    ASSERT_EQ(parsed->trims.size(), p.cuts.size());
    for (size_t i = 0; i < p.cuts.size(); ++i) {
        SCOPED_TRACE("input " + std::to_string(i));
        EXPECT_EQ(parsed->trims[i].start, p.cuts[i].start);
        EXPECT_EQ(parsed->trims[i].length, p.cuts[i].length);
    }
}

INSTANTIATE_TEST_SUITE_P(EncoderOptions, TrimCommandLine, ::testing::ValuesIn(kTrimLines));

struct BadTrim {
    const char *line;
    const char *message;
};

std::ostream &operator<<(std::ostream &os, const BadTrim &p) {
    return os << p.line;
}

// Each rejected form gives its own exact message. The rejected forms are: a negative time; an
// exponent, comma, second dot or fourth field; a field before a colon with a fraction, or an empty
// last field; minutes or seconds of 60 or more after a colon; an -endpos of zero; a flag with no
// value; and a cut left after the last input.
const BadTrim kBadTrims[] = {
    {"-ss -3 a.mp4 -o b.avi", "invalid -ss '-3': a time cannot be below 0"},
    {"-endpos -0.5 a.mp4 -o b.avi", "invalid -endpos '-0.5': a time cannot be below 0"},
    {"-ss abc a.mp4 -o b.avi", "invalid -ss 'abc': not a time (seconds, or hh:mm:ss.mmm)"},
    {"-ss 1e3 a.mp4 -o b.avi", "invalid -ss '1e3': not a time (seconds, or hh:mm:ss.mmm)"},
    {"-ss 1,5 a.mp4 -o b.avi", "invalid -ss '1,5': not a time (seconds, or hh:mm:ss.mmm)"},
    {"-ss 1.2.3 a.mp4 -o b.avi", "invalid -ss '1.2.3': not a time (seconds, or hh:mm:ss.mmm)"},
    {"-ss 1:2:3:4 a.mp4 -o b.avi", "invalid -ss '1:2:3:4': not a time (seconds, or hh:mm:ss.mmm)"},
    {"-ss 1.5:00 a.mp4 -o b.avi", "invalid -ss '1.5:00': not a time (seconds, or hh:mm:ss.mmm)"},
    {"-ss 1: a.mp4 -o b.avi", "invalid -ss '1:': not a time (seconds, or hh:mm:ss.mmm)"},
    {"-ss 00:61 a.mp4 -o b.avi",
     "invalid -ss '00:61': minutes and seconds after a colon must be below 60"},
    {"-endpos 0 a.mp4 -o b.avi", "invalid -endpos '0': the span must be above 0"},
    {"-endpos 00:00:00.000 a.mp4 -o b.avi",
     "invalid -endpos '00:00:00.000': the span must be above 0"},
    {"a.mp4 -o b.avi -ss", "option '-ss' needs a value"},
    {"a.mp4 -o b.avi -ss 5",
     "'-ss 5' comes after the last input: -ss and -endpos cut the input "
     "that follows them"},
    {"a.mp4 -endpos 2 -o b.avi -ss 1",
     "'-endpos 2' comes after the last input: -ss and -endpos "
     "cut the input that follows them"},
};

class BadTrimLine : public ::testing::TestWithParam<BadTrim> {};

TEST_P(BadTrimLine, FailsWithItsOwnMessage) {
    auto parsed = parseCommandLine(test::splitOnBlanks(GetParam().line));
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(EncoderOptions, BadTrimLine, ::testing::ValuesIn(kBadTrims));

// Stream ends before and after trimmedEnds applies a Trim whose values are in microseconds.
struct EndsCase {
    const char *name;
    StreamEnds ends;
    Trim trim;
    StreamEnds expected;
};

std::ostream &operator<<(std::ostream &os, const EndsCase &p) {
    return os << p.name;
}

// The start is subtracted from each end and the result is capped at the span. For example, a start
// of 3 s with a span of 3 s turns ends of 4 and 8 into 1 and min(5, 3) = 3. A start past an end
// clamps it to 0, a missing stream's -1 is kept, and audioFrameSeconds passes through unchanged.
const EndsCase kEnds[] = {
    {"uncut", {8, 8.02, 0.02}, {}, {8, 8.02, 0.02}},
    {"start only", {8, 8.02, 0.02}, {2500000, {}}, {5.5, 5.52, 0.02}},
    {"span inside both streams", {8, 8.02, 0.02}, {2000000, 3000000}, {3, 3, 0.02}},
    {"span past the pictures' end", {4, 8, 0.02}, {3000000, 3000000}, {1, 3, 0.02}},
    {"start past a stream's end leaves it empty", {4, 8, 0}, {5000000, {}}, {0, 3, 0}},
    {"a missing stream stays missing", {-1, 8, 0}, {1000000, 2000000}, {-1, 2, 0}},
};

class TrimmedEnds : public ::testing::TestWithParam<EndsCase> {};

TEST_P(TrimmedEnds, CountFromTheStartAndStopAtTheSpan) {
    const EndsCase &p = GetParam();
    const StreamEnds got = trimmedEnds(p.ends, p.trim);
    EXPECT_DOUBLE_EQ(got.video, p.expected.video);
    EXPECT_DOUBLE_EQ(got.audio, p.expected.audio);
    EXPECT_DOUBLE_EQ(got.audioFrameSeconds, p.expected.audioFrameSeconds);
}

INSTANTIATE_TEST_SUITE_P(EncoderOptions, TrimmedEnds, ::testing::ValuesIn(kEnds));

}  // namespace
}  // namespace asapi
