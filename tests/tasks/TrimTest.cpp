/*
 * Checks the trim dialog's widget-free helpers: reading and writing trim points, deciding what OK
 * keeps, and turning a kept trim into command-line options and a note. Two parameter tables drive
 * point parsing and trim checking. Each row expects either a value or a refusal whose error
 * contains a given text. PointText output is fed back through PointFromText, so the two directions
 * are held to one format.
 */
#include "tasks/Trim.h"

#include "tasks/TimeText.h"

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace {

// Points as the dialog shows them and reads them back.
struct PointCase {
    const char *text;
    std::optional<double> seconds;  // none: refused
};

// Prints only the typed text, so a failing row is named by its input.
std::ostream &operator<<(std::ostream &os, const PointCase &c) {
    return os << '"' << c.text << '"';
}

class PointTexts : public testing::TestWithParam<PointCase> {};

TEST_P(PointTexts, ReadAsSecondsOrRefusedNamingTheText) {
    const PointCase &c = GetParam();
    const Result<double> point = PointFromText(QString::fromUtf8(c.text));
    if (!c.seconds) {
        ASSERT_FALSE(point);
        // Only containment is checked: the refusal must quote the text as typed, whatever its
        // other wording.
        EXPECT_TRUE(point.error().contains(QString::fromUtf8(c.text)));
        return;
    }
    ASSERT_TRUE(point) << point.error().toStdString();
    // A tolerance is needed because decimal texts such as "62.345" have no exact double.
    EXPECT_NEAR(*point, *c.seconds, 1e-9);
}

// Fewer fields are accepted ("12:34.1" is 12 × 60 + 34.1 = 754.1). Hours are unbounded and blanks
// at the ends are ignored. A minutes or seconds field of 60, more than three decimals and a comma
// are all refused.
const PointCase kPointCases[] = {
    {"00:00:00.000", 0},
    {"00:01:02.345", 62.345},
    {"01:00:00.5", 3600.5},
    {"12:34.1", 754.1},
    {"75.5", 75.5},
    {"7", 7},
    {" 00:00:01.000 ", 1},
    {"100:00:00.000", 360000},
    {"00:60:00.000", std::nullopt},
    {"00:00:60.000", std::nullopt},
    {"1:2:3:4", std::nullopt},
    {"00:00:01.2345", std::nullopt},
    {"-1", std::nullopt},
    {"1,5", std::nullopt},
    {"", std::nullopt},
    {"abc", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, PointTexts, testing::ValuesIn(kPointCases));

TEST(PointText, ShowsMillisecondsRoundedHalfToEvenAndReadsBack) {
    EXPECT_EQ(PointText(0), "00:00:00.000");
    EXPECT_EQ(PointText(62.345), "00:01:02.345");
    // 3599.9996 rounds to 3600.000, carrying into the hour.
    EXPECT_EQ(PointText(3599.9996), "01:00:00.000");
    // Half a millisecond goes to the even 0.
    EXPECT_EQ(PointText(0.0005), "00:00:00.000");
    EXPECT_EQ(PointText(-3), "00:00:00.000");
    EXPECT_EQ(PointText(100 * 3600 + 0.25), "100:00:00.250");
    // A length that only a damaged file claims is shown as the longest time.
    EXPECT_EQ(PointText(1e300), "277777777:46:40.000");
    // A huge length and kLongestTime give the same text, so longer times are clamped.
    EXPECT_EQ(PointText(kLongestTime), "277777777:46:40.000");
    for (const double seconds : {0.001, 1.5, 59.999, 3723.042}) {
        const Result<double> back = PointFromText(PointText(seconds));
        ASSERT_TRUE(back);
        EXPECT_NEAR(*back, seconds, 1e-9);
    }
}

// What the dialog's OK keeps, or why it refuses.
struct CheckCase {
    const char *name;
    double length, start, end, frame;
    std::optional<ClipTrim> kept;  // none: refused
    const char *reasonHas = "";
};

std::ostream &operator<<(std::ostream &os, const CheckCase &c) {
    return os << c.name;
}

class TrimChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(TrimChecks, KeepThePointsOrRefuseWithAReason) {
    const CheckCase &c = GetParam();
    const Result<ClipTrim> trim = CheckTrim(c.length, c.start, c.end, c.frame);
    if (!c.kept) {
        ASSERT_FALSE(trim);
        EXPECT_TRUE(trim.error().contains(QString::fromUtf8(c.reasonHas))) << trim.error().toStdString();
        return;
    }
    ASSERT_TRUE(trim) << trim.error().toStdString();
    EXPECT_EQ(*trim, *c.kept);
}

// Points outside the clip are clamped into it. A span of exactly one frame is kept. At 30 fps,
// 2.033 − 2 = 0.033 is a little under 1/30 yet still kept, so the check allows for a frame typed
// to the millisecond.
const CheckCase kCheckCases[] = {
    {"both ends cut", 60, 1.5, 9, 1.0 / 30, ClipTrim{60, 1.5, 9}},
    {"the whole clip", 60, 0, 60, 1.0 / 30, ClipTrim{60, 0, 60}},
    {"exactly one frame", 10, 2, 2.04, 0.04, ClipTrim{10, 2, 2.04}},
    {"one frame typed to the millisecond", 10, 2, 2.033, 1.0 / 30, ClipTrim{10, 2, 2.033}},
    {"points beyond the clip come into it", 10, -1, 12, 0.04, ClipTrim{10, 0, 10}},
    {"end before start", 60, 9, 1.5, 1.0 / 30, std::nullopt,
     "The end point (00:00:01.500) comes before the start point (00:00:09.000)"},
    {"the same point", 60, 5, 5, 1.0 / 30, std::nullopt, "less than one frame (0.033 s)"},
    {"less than a frame", 60, 5, 5.02, 0.04, std::nullopt, "less than one frame (0.040 s)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrimChecks, testing::ValuesIn(kCheckCases));

TEST(ClipTrim, CutsAnEndOnlyWhereAPointLeavesIt) {
    EXPECT_FALSE((ClipTrim{60, 0, 60}.cuts()));
    // Points less than half a millisecond from an end do not count as cuts; 0.001 does.
    EXPECT_FALSE((ClipTrim{60, 0.0004, 59.9996}.cuts()));
    EXPECT_TRUE((ClipTrim{60, 0.001, 60}.cutsStart()));
    EXPECT_FALSE((ClipTrim{60, 0.001, 60}.cutsEnd()));
    EXPECT_TRUE((ClipTrim{60, 0, 59.99}.cutsEnd()));
    EXPECT_DOUBLE_EQ((ClipTrim{60, 1.5, 9}.span()), 7.5);
}

TEST(TrimArguments, StartAndKeptLengthInSecondsWithADotInEveryLocale) {
    const QLocale before;
    // German writes decimals with a comma, and the options must still use a dot. The default
    // locale is restored right after so the later checks run unchanged.
    QLocale::setDefault(QLocale(QLocale::German));
    // -endpos carries the kept length (9 − 1.5 = 7.5), not the end point. An uncut end adds no
    // option.
    EXPECT_EQ(TrimArguments(ClipTrim{60, 1.5, 9}),
              QStringList({"-ss", "1.500", "-endpos", "7.500"}));
    QLocale::setDefault(before);
    EXPECT_EQ(TrimArguments(ClipTrim{60, 0, 30.25}), QStringList({"-endpos", "30.250"}));
    EXPECT_EQ(TrimArguments(ClipTrim{60, 42, 60}), QStringList({"-ss", "42.000"}));
    EXPECT_EQ(TrimArguments(ClipTrim{60, 0, 60}), QStringList());
}

TEST(TrimNote, GivesThePointsAndForACopyTheKeyFrame) {
    const ClipTrim trim{60, 1.5, 9};
    const QString note = TrimNote(trim, false);
    // The kept span is shown to tenths and the clip length without a fraction.
    EXPECT_EQ(note, "Trimmed: from 00:00:01.500 to 00:00:09.000, 00:00:07.5 kept of 00:01:00.");
    EXPECT_EQ(TrimNote(trim, true),
              note + "\nKept as it is, it starts at the key frame at or before the start point.");
    // The third argument puts the key frame's time into the copy's line.
    EXPECT_EQ(TrimNote(trim, true, 1.0),
              note + "\nKept as it is, it starts at the key frame at 00:00:01.000, at or before "
                     "the start point.");
    // A copy cut at its end only starts where the clip does.
    EXPECT_EQ(TrimNote(ClipTrim{60, 0, 9}, true).count('\n'), 0);
}

TEST(FrameDuration, OfTheRateOrOfThirtyWhenItIsNotKnown) {
    // The duration is 1/rate; a rate of 0 or NaN falls back to 30 frames a second.
    EXPECT_DOUBLE_EQ(FrameDuration(25), 0.04);
    EXPECT_DOUBLE_EQ(FrameDuration(0), 1.0 / 30);
    EXPECT_DOUBLE_EQ(FrameDuration(std::nan("")), 1.0 / 30);
}

}  // namespace
