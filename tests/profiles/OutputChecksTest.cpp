/*
 * Tests profiles::CheckOutputFields, which checks the dialog's typed fields in a fixed order and
 * reports only the first that fails: row 1 the video bitrate, 2 the manual width, 3 the manual
 * height, 4 the sample rate, 5 the audio bitrate, 6 an MP2 audio bitrate above 128. Each
 * parameterized case starts from valid(), applies its edit and compares the failure's row and
 * focus, with row 0 meaning the fields pass. MessagesOfEveryRow then walks rows 1 to 6 and
 * compares each message and caption.
 */
#include "profiles/OutputChecks.h"

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using profiles::CheckFocus;
using profiles::OutputFields;

// Passes every check. The other fields keep their defaults, which leave the size on the list, so
// width and height go unchecked until an edit switches to manual size.
OutputFields valid() {
    OutputFields f;
    f.vbitrate = "1200";
    f.acodecText = "AC3";
    f.abitrate = "192";
    f.srate = "48000";
    return f;
}

struct CheckCase {
    const char *name;
    std::function<void(OutputFields &)> edit;
    int row;  // 0: passes
    CheckFocus focus;
};

std::ostream &operator<<(std::ostream &os, const CheckCase &c) {
    return os << c.name;
}

class CheckOutputFieldsTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckOutputFieldsTest, RefusesTheFirstFaultyField) {
    OutputFields fields = valid();
    GetParam().edit(fields);
    const auto checked = profiles::CheckOutputFields(fields);
    // The message after EXPECT_TRUE is streamed only when the expectation fails, so error() is
    // read only on a refused result.
    if (GetParam().row == 0) {
        EXPECT_TRUE(checked) << "refused at row " << checked.error().row;
        return;
    }
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().row, GetParam().row);
    EXPECT_EQ(checked.error().focus, GetParam().focus);
    // Only the MP2 cap, row 6, carries a corrected audio bitrate; every other refusal leaves it
    // null.
    EXPECT_EQ(checked.error().correctedAbitrate.isNull(), GetParam().row != 6);
}

// The lambda copies the two pointers, which is enough because every caller passes string literals.
auto manual(const char *width, const char *height) {
    return [=](OutputFields &f) {
        f.selectSize = false;
        f.manualSize = true;
        f.width = width;
        f.height = height;
    };
}

// Cases named Before or FirstOfAll break several fields at once to pin the order: the lowest
// broken row is reported. A negative video bitrate and a zero sample rate pass, so these checks
// want a whole number, not a range.
const CheckCase kCheckCases[] = {
    {"AllValid", [](OutputFields &) {}, 0, CheckFocus::Vbitrate},
    {"NegativeVideoBitrate", [](OutputFields &f) { f.vbitrate = "-5"; }, 0, CheckFocus::Vbitrate},
    {"ZeroSampleRate", [](OutputFields &f) { f.srate = "0"; }, 0, CheckFocus::Vbitrate},
    {"ListSizeIgnoresEmptyWidthAndHeight",
     [](OutputFields &f) {
         // With the list size selected, an empty width and a height that is no number are not
         // looked at.
         f.width = "";
         f.height = "x";
     },
     0, CheckFocus::Vbitrate},
    {"ManualSizeValid", manual("720", "576"), 0, CheckFocus::Vbitrate},
    {"VideoBitrateEmpty", [](OutputFields &f) { f.vbitrate = ""; }, 1, CheckFocus::Vbitrate},
    {"VideoBitrateWithUnit", [](OutputFields &f) { f.vbitrate = "800k"; }, 1, CheckFocus::Vbitrate},
    {"VideoBitrateFirstOfAll",
     [](OutputFields &f) {
         // Every later field is broken too, yet row 1 is reported because the video bitrate is
         // checked first.
         f.vbitrate = "x";
         manual("", "")(f);
         f.srate = "";
         f.abitrate = "";
     },
     1, CheckFocus::Vbitrate},
    {"ManualWidthEmpty", manual("", "576"), 2, CheckFocus::Width},
    {"ManualWidthBeforeHeight", manual("a", "b"), 2, CheckFocus::Width},
    {"ManualHeightEmpty", manual("720", ""), 3, CheckFocus::Height},
    {"ManualHeightBeforeSampleRate",
     [](OutputFields &f) {
         // The blank makes the height no whole number, and it is reported ahead of the empty
         // sample rate.
         manual("720", "5 76")(f);
         f.srate = "";
     },
     3, CheckFocus::Height},
    {"SampleRateWithBlank", [](OutputFields &f) { f.srate = "44 100"; }, 4, CheckFocus::Srate},
    {"SampleRateBeforeAudioBitrate",
     [](OutputFields &f) {
         f.srate = "";
         f.abitrate = "";
     },
     4, CheckFocus::Srate},
    {"AudioBitrateEmpty", [](OutputFields &f) { f.abitrate = ""; }, 5, CheckFocus::Abitrate},
    {"AudioBitrateCheckedForMp3Too",
     [](OutputFields &f) {
         f.acodecText = "MP3";
         f.abitrate = "";
     },
     5, CheckFocus::Abitrate},
    {"Mp2AudioBitrateNotANumber",
     [](OutputFields &f) {
         // For MP2, a text that is no number fails at row 5, before the cap is considered.
         f.acodecText = "MP2";
         f.abitrate = "high";
     },
     5, CheckFocus::Abitrate},
    {"Mp2Above128",
     [](OutputFields &f) {
         // 129 is one above the cap, so row 6.
         f.acodecText = "MP2";
         f.abitrate = "129";
     },
     6, CheckFocus::Abitrate},
    {"Mp2At128",
     [](OutputFields &f) {
         // The cap is inclusive.
         f.acodecText = "MP2";
         f.abitrate = "128";
     },
     0, CheckFocus::Vbitrate},
    {"Mp2InLowerCaseAbove128",
     [](OutputFields &f) {
         // The codec text is matched with case, so lower-case mp2 is not capped.
         f.acodecText = "mp2";
         f.abitrate = "384";
     },
     0, CheckFocus::Vbitrate},
};

INSTANTIATE_TEST_SUITE_P(Profile,
                         CheckOutputFieldsTest,
                         ::testing::ValuesIn(kCheckCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Rows are listed in order, so the counter bumped inside SCOPED_TRACE is each edit's expected row
// and also names it in a failure.
TEST(CheckOutputFields, MessagesOfEveryRow) {
    struct Row {
        std::function<void(OutputFields &)> edit;
        const char *text;
        const char *caption;
    };
    const Row rows[] = {
        {[](OutputFields &f) { f.vbitrate = ""; }, "The video bitrate is invalid.",
         "Invalid Video Bitrate"},
        {manual("", "1"), "The output width is invalid.", "Invalid Width"},
        {manual("1", ""), "The output height is invalid.", "Invalid Height"},
        {[](OutputFields &f) { f.srate = ""; }, "The sample rate is invalid.",
         "Invalid Sample Rate"},
        {[](OutputFields &f) { f.abitrate = ""; }, "The Audio bitrate is invalid.",
         "Invalid Audio Bitrate"},
        {[](OutputFields &f) {
             f.acodecText = "MP2";
             f.abitrate = "256";
         },
         "The maximum value of audio bitrate for MP2 codec is 128", "Invalid Audio Bitrate"},
    };
    int row = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(++row);
        OutputFields fields = valid();
        r.edit(fields);
        const auto checked = profiles::CheckOutputFields(fields);
        ASSERT_FALSE(checked);
        const profiles::CheckFailure &failure = checked.error();
        EXPECT_EQ(failure.row, row);
        EXPECT_EQ(failure.text, QString::fromUtf8(r.text));
        EXPECT_EQ(failure.caption, QString::fromUtf8(r.caption));
        // The corrected value is the cap itself, whatever was typed above it.
        if (row == 6) {
            EXPECT_EQ(failure.correctedAbitrate, "128");
        }
    }
}

}  // namespace
