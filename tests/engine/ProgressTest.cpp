/*
 * Pins the progress helpers that turn raw encoder output into window updates. The helpers cut a
 * chunk at its first zero byte, pull the text between "Pos:" and the next "s" and keep it across
 * chunks, and read that text as seconds with a dot only. They then turn seconds into current and
 * total bar positions for conversion, joining and one-pass runs. Bars are expected to round half
 * to even and clamp to 0..100, with std::nullopt where a bar must not move. Each table suite pairs
 * a case struct, a name printer for gtest and an instantiation over a const array.
 */
#include "engine/Progress.h"

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using namespace engine;

// The given length bounds the text as well as the zero byte: "abcdef" with 3 gives "abc", and a
// leading zero gives nothing even though bytes follow it.
TEST(ChunkText, IsCutAtTheFirstZeroByte) {
    const char bytes[] = {'P', 'o', 's', ':', '\0', '1', '2', 's'};
    EXPECT_EQ(ChunkText(bytes, sizeof bytes), "Pos:");
    EXPECT_EQ(ChunkText("Pos: 1.5s", 9), "Pos: 1.5s");
    EXPECT_EQ(ChunkText("\0abc", 4), "");
    EXPECT_EQ(ChunkText("abcdef", 3), "abc");
}

// Our encoder prints no banner: the first chunk of a run is a position like any other.
TEST(PositionReader, TheFirstChunkCounts) {
    PositionReader reader;
    // The expected text keeps the blanks between "Pos:" and the number, so anything reading it as
    // a number must accept leading blanks.
    EXPECT_EQ(reader.take("Pos:   0.5s   15f (  2%)\r"), "   0.5");
    EXPECT_EQ(reader.positionText(), "   0.5");
}

// One reader scenario: before seeds the reader as "Pos:" + before + "s" unless it is null, then
// chunk is taken and after is what both take and positionText must return.
struct ChunkCase {
    const char *name;
    QString before;  // the position text that earlier chunks left
    QString chunk;
    QString after;
};

// Printing only the name lets gtest label a failing parameter by it instead of dumping the whole
// struct.
std::ostream &operator<<(std::ostream &os, const ChunkCase &c) {
    return os << c.name;
}

class ParsedChunk : public testing::TestWithParam<ChunkCase> {};

TEST_P(ParsedChunk, SetsThePositionText) {
    const ChunkCase &c = GetParam();
    PositionReader reader;
    // Only a null QString, written {} in the table, skips seeding; an empty one would still feed
    // "Pos:s".
    if (!c.before.isNull())
        reader.take("Pos:" + c.before + "s");
    EXPECT_EQ(reader.take(c.chunk), c.after);
    EXPECT_EQ(reader.positionText(), c.after);
}

// The text ends at the first "s" of any word, so "Pos: 7 frames" gives " 7 frame"; "Pos: 5.0" has
// no "s" and clears " 4.0" rather than keeping it.
const ChunkCase kChunkCases[] = {
    {"encoder line", {}, "Pos:  12.3s    369f ( 41%)  30.00fps\r", "  12.3"},
    {"twice Pos: takes the first", {}, "Pos: 1.0s 30f\rPos: 2.0s 60f\r", " 1.0"},
    {"no s after Pos: gives empty", " 4.0", "Pos: 5.0", ""},
    {"no Pos: keeps the old text", " 4.0", "A-V: 0.000 [0:0]\r\n", " 4.0"},
    {"letter case matters", " 4.0", "pos: 9.0s", " 4.0"},
    {"the s of another word ends it", {}, "Pos: 7 frames", " 7 frame"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParsedChunk, testing::ValuesIn(kChunkCases));

// A chunk without "Pos:" returns the text left by the previous chunk, so the reader holds state
// between calls.
TEST(PositionReader, APositionTextIsCarriedIntoTheNextRun) {
    PositionReader reader;
    reader.take("Pos: 8.5s");
    EXPECT_EQ(reader.take("no position here"), " 8.5");
}

struct NumberCase {
    const char *name;
    QString text;
    // std::nullopt where the text must be rejected.
    std::optional<double> seconds;
};

std::ostream &operator<<(std::ostream &os, const NumberCase &c) {
    return os << c.name;
}

class PositionNumber : public testing::TestWithParam<NumberCase> {};

// The encoder prints a dot in every locale; the test program runs again under a comma locale.
TEST_P(PositionNumber, IsReadWithADot) {
    const NumberCase &c = GetParam();
    EXPECT_EQ(PositionSeconds(c.text), c.seconds);
}

// The cases accept blanks around the number, a leading minus and a dot at either end, and reject a
// comma, an exponent, blanks only, trailing words and a second dot.
const NumberCase kNumberCases[] = {
    {"point", "  12.3", 12.3},
    {"blanks on both sides", " 7.5 ", 7.5},
    {"whole", "42", 42.0},
    {"point first", ".5", 0.5},
    {"point last", "3.", 3.0},
    {"comma", "12,5", std::nullopt},
    {"group separator", "1,234.5", std::nullopt},
    {"exponent", "1e3", std::nullopt},
    {"empty", "", std::nullopt},
    {"blanks only", "   ", std::nullopt},
    {"text", " 7 frame", std::nullopt},
    {"two separators", "1.2.3", std::nullopt},
    {"negative", "-1.5", -1.5},
};

INSTANTIATE_TEST_SUITE_P(Cases, PositionNumber, testing::ValuesIn(kNumberCases));

// current and rowLength are seconds into the row and its length, done is the seconds of finished
// rows, total the seconds of all rows; a nullopt bar means that bar is left unchanged. Joining
// cases read only current and total.
struct BarCase {
    const char *name;
    double current, rowLength, done, total;
    std::optional<int> currentBar, totalBar;
};

std::ostream &operator<<(std::ostream &os, const BarCase &c) {
    return os << c.name;
}

class ConversionProgress : public testing::TestWithParam<BarCase> {};

TEST_P(ConversionProgress, RoundsHalfToEvenAndClamps) {
    const BarCase &c = GetParam();
    const BarUpdate update = ConversionBars(c.current, c.rowLength, c.done, c.total);
    EXPECT_EQ(update.current, c.currentBar);
    EXPECT_EQ(update.total, c.totalBar);
}

// During conversion the current bar is current / rowLength * 100 and the total bar only covers
// 0..50: (done + current) / total * 50, so (6 + 2) / 10 * 50 = 40. The last case divides to
// infinity, which yields no position.
const BarCase kConversionBars[] = {
    {"half way through the first of two", 5, 10, 0, 20, 50, 12},  // total 12.5 -> 12
    {"exact half goes down to even", 0.125, 1, 0, 1, 12, 6},      // 12.5 -> 12, 6.25 -> 6
    {"exact half goes up to even", 0.375, 1, 0, 2, 38, 9},        // 37.5 -> 38, 9.375 -> 9
    {"row length 0 leaves the current bar", 3, 0, 0, 10, std::nullopt, 15},
    {"total 0 leaves the total bar", 3, 6, 0, 0, 50, std::nullopt},
    {"unknown length -1 shows 0", 3, -1, 0, 10, 0, 15},
    {"past the end stays at 100", 25, 10, 0, 10, 100, 100},
    {"done rows count in the total", 2, 4, 6, 10, 50, 40},
    {"too large to round is ignored", 1e300, 1e-300, 0, 1e-300, std::nullopt, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConversionProgress, testing::ValuesIn(kConversionBars));

// Rounding happens before clamping to 0..100: 2.5 goes to 2, 99.5 to 100, -7 to 0; NaN and
// infinity give no position at all.
TEST(BarPosition, RoundsHalfToEven) {
    const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},     {49.5, 50},
                                            {-0.4, 0},  {-7, 0},    {100.4, 100}, {100.5, 100},
                                            {101, 100}, {99.5, 100}};
    for (const auto &[value, position] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(BarPosition(value), position);
    }
    EXPECT_EQ(BarPosition(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(BarPosition(std::numeric_limits<double>::infinity()), std::nullopt);
}

class JoiningProgress : public testing::TestWithParam<BarCase> {};

// While joining, the current bar is current / total * 100 and the total bar is 50 plus the rounded
// half of that, capped at 100.
TEST_P(JoiningProgress, RunsTheTotalBarFrom50To100) {
    const BarCase &c = GetParam();
    const BarUpdate update = JoiningBars(c.current, c.total);
    EXPECT_EQ(update.current, c.currentBar);
    EXPECT_EQ(update.total, c.totalBar);
}

// For 0.5 of 20: 2.5 rounds to 2 for the current bar, 1.25 rounds to 1, and 50 is added after that
// rounding to give 51.
const BarCase kJoiningBars[] = {
    {"start", 0, 0, 0, 10, 0, 50},
    {"half", 5, 0, 0, 10, 50, 75},
    {"end", 10, 0, 0, 10, 100, 100},
    {"fifty added after rounding", 0.5, 0, 0, 20, 2, 51},              // 2.5 -> 2, 1.25 -> 1, + 50
    {"half of an odd percent rounds to even", 0.25, 0, 0, 10, 2, 51},  // 1.25 -> 1
    {"past the end", 30, 0, 0, 10, 100, 100},
    {"total 0 moves nothing", 3, 0, 0, 0, std::nullopt, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, JoiningProgress, testing::ValuesIn(kJoiningBars));

struct OnePassCase {
    const char *name;
    // Seconds across all rows laid end to end.
    double position;
    std::vector<double> lengths;
    // -1 when there are no rows.
    int row;
    std::optional<int> currentBar, totalBar;
};

std::ostream &operator<<(std::ostream &os, const OnePassCase &c) {
    return os << c.name;
}

class OnePassProgressTest : public testing::TestWithParam<OnePassCase> {};

TEST_P(OnePassProgressTest, FindsTheRowAndItsShare) {
    const OnePassCase &c = GetParam();
    const engine::OnePassPlace place = engine::OnePassProgress(c.position, c.lengths);
    EXPECT_EQ(place.row, c.row);
    EXPECT_EQ(place.bars.current, c.currentBar);
    EXPECT_EQ(place.bars.total, c.totalBar);
}

const OnePassCase kOnePassCases[] = {
    {"start", 0, {10, 20, 10}, 0, 0, 0},
    {"inside the first", 5, {10, 20, 10}, 0, 50, 12},  // 12.5 to even
    {"a span's end is the next one's start", 10, {10, 20, 10}, 1, 0, 25},
    {"inside the second", 25, {10, 20, 10}, 1, 75, 62},
    {"near the end of the second", 28, {10, 20, 10}, 1, 90, 70},
    {"the end", 40, {10, 20, 10}, 2, 100, 100},
    {"past the end", 55, {10, 20, 10}, 2, 100, 100},
    {"before the start", -3, {10, 20, 10}, 0, 0, 0},
    {"a row of no length is passed over", 10, {10, 0, 20}, 2, 0, 33},
    {"an unknown length spans nothing", 12, {10, -1, 20}, 2, 10, 40},
    {"a last row of no length has no current bar", 10, {10, 0}, 1, std::nullopt, 100},
    {"no length at all", 3, {0, 0}, 1, std::nullopt, std::nullopt},
    {"no rows", 3, {}, -1, std::nullopt, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, OnePassProgressTest, testing::ValuesIn(kOnePassCases));

// JoiningPosition keeps the larger of the current and the reported position and ignores a missing
// report, so 2.0 after 3.0 and -1.0 after 3.5 change nothing.
TEST(JoiningPosition, NeverGoesBack) {
    struct Step {
        std::optional<double> reported;
        double current;
    };
    const Step steps[] = {{1.0, 1.0}, {3.0, 3.0}, {2.0, 3.0}, {std::nullopt, 3.0},
                          {3.0, 3.0}, {3.5, 3.5}, {-1.0, 3.5}};
    double current = 0;
    for (const Step &step : steps) {
        current = JoiningPosition(current, step.reported);
        EXPECT_EQ(current, step.current);
    }
}

TEST(PercentText, IsTheNumberAndAPercentSign) {
    EXPECT_EQ(PercentText(0), "0%");
    EXPECT_EQ(PercentText(100), "100%");
}

// Lines split at both \r and \n, and lines of blanks are skipped, so progress chunks before an
// error line drop out; input with no text gives "".
TEST(LastNonEmptyLine, CutsAtCarriageReturnsAndLineFeeds) {
    const std::pair<QString, QString> cases[] = {
        {"asapi: error: cannot open 'x.avi'\n", "asapi: error: cannot open 'x.avi'"},
        {"Pos: 1.0s\rPos: 2.0s\r\nasapi: error: disk full\r\n\r\n", "asapi: error: disk full"},
        {"one\rtwo", "two"},
        {"only line", "only line"},
        {"last\n   \n\r", "last"},
        {"", ""},
        {"\r\n\n", ""},
    };
    for (const auto &[output, line] : cases) {
        SCOPED_TRACE(output.toStdString());
        EXPECT_EQ(LastNonEmptyLine(output), line);
    }
}

}  // namespace
