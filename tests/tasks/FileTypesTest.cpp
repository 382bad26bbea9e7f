/*
 * Tests the fixed lists of output and input extensions and the file-dialog filters built from
 * them. OutputExtensions and InputExtensions give ordered lists. InputMask joins a list into
 * "*.ext;" patterns. OutputFilter and InputFilter turn a list into description and pattern pairs,
 * then JoinedFilter and QtFilter render those pairs for two kinds of dialog. IsSupportedFile
 * matches a path's extension against a list.
 */
#include "tasks/FileTypes.h"

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(FileTypes, ExtensionListsDifferInMpegAndTheNewerInputTypes) {
    // Output has no .mpeg and puts .flv before .mkv; input adds .mpeg, .m4v, .3gp, .mts, .m2ts and
    // .ts, and puts .flv last.
    EXPECT_EQ(OutputExtensions(), (QStringList{".avi", ".mpg", ".mp4", ".wmv", ".mov", ".vob",
                                               ".asf", ".flv", ".mkv", ".webm"}));
    EXPECT_EQ(InputExtensions(),
              (QStringList{".avi", ".mpg", ".mpeg", ".mp4", ".wmv", ".mov", ".vob", ".asf", ".mkv",
                           ".webm", ".m4v", ".3gp", ".mts", ".m2ts", ".ts", ".flv"}));
    // Every pattern ends with a semicolon, the last one included.
    EXPECT_EQ(InputMask(InputExtensions()),
              QStringLiteral("*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;*.mkv;*.webm;*.m4v;*"
                             ".3gp;*.mts;*.m2ts;*.ts;*.flv;"));
}

TEST(FileTypes, OutputFilterHasOnePairPerTypeThenAllFiles) {
    // One pair per extension in list order, with the description taken from the upper-cased
    // extension, then a closing All Files pair.
    const QList<FilterPair> expected{
        {"AVI Files (*.avi)", "*.avi"}, {"MPG Files (*.mpg)", "*.mpg"},
        {"MP4 Files (*.mp4)", "*.mp4"}, {"WMV Files (*.wmv)", "*.wmv"},
        {"MOV Files (*.mov)", "*.mov"}, {"VOB Files (*.vob)", "*.vob"},
        {"ASF Files (*.asf)", "*.asf"}, {"FLV Files (*.flv)", "*.flv"},
        {"MKV Files (*.mkv)", "*.mkv"}, {"WEBM Files (*.webm)", "*.webm"},
        {"All Files (*.*)", "*.*"},
    };
    EXPECT_EQ(OutputFilter(OutputExtensions()), expected);
    // Pairs and their parts are joined by '|' with no separator at the end.
    EXPECT_EQ(JoinedFilter(OutputFilter(OutputExtensions())),
              QStringLiteral("AVI Files (*.avi)|*.avi|MPG Files (*.mpg)|*.mpg|MP4 Files "
                             "(*.mp4)|*.mp4|WMV Files (*.wmv)|*.wmv|MOV Files (*.mov)|*.mov|VOB "
                             "Files (*.vob)|*.vob|ASF Files (*.asf)|*.asf|FLV Files "
                             "(*.flv)|*.flv|MKV Files (*.mkv)|*.mkv|WEBM Files (*.webm)|*.webm|"
                             "All Files (*.*)|*.*"));
}

TEST(FileTypes, InputFilterStartsWithAllSupportFiles) {
    const QList<FilterPair> pairs = InputFilter(InputExtensions());
    // 18 pairs are the All Support Files pair, one for each of the 16 input extensions, and All
    // Files.
    ASSERT_EQ(pairs.size(), 18);
    // No blank before the parenthesis in the first description.
    EXPECT_EQ(pairs.at(0), (FilterPair{"All Support "
                                       "Files(*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;*."
                                       "mkv;*.webm;*.m4v;*.3gp;*.mts;*.m2ts;*.ts;*.flv;)",
                                       "*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;*.mkv;*."
                                       "webm;*.m4v;*.3gp;*.mts;*.m2ts;*.ts;*.flv;"}));
    // Because the combined pair is at index 0, extension i of the list is at index i+1: .mpeg is
    // the third extension, at index 3.
    EXPECT_EQ(pairs.at(3), (FilterPair{"MPEG Files (*.mpeg)", "*.mpeg"}));
    EXPECT_EQ(pairs.at(8), (FilterPair{"ASF Files (*.asf)", "*.asf"}));
    EXPECT_EQ(pairs.at(9), (FilterPair{"MKV Files (*.mkv)", "*.mkv"}));
    EXPECT_EQ(pairs.at(12), (FilterPair{"3GP Files (*.3gp)", "*.3gp"}));
    EXPECT_EQ(pairs.at(14), (FilterPair{"M2TS Files (*.m2ts)", "*.m2ts"}));
    EXPECT_EQ(pairs.at(15), (FilterPair{"TS Files (*.ts)", "*.ts"}));
    EXPECT_EQ(pairs.at(16), (FilterPair{"FLV Files (*.flv)", "*.flv"}));
    EXPECT_EQ(pairs.at(17), (FilterPair{"All Files (*.*)", "*.*"}));
}

TEST(FileTypes, QtFilterListsPatternsSeparatedByBlanks) {
    // QtFilter keeps one entry per pair, so the count stays 18.
    const QStringList filters = QtFilter(InputFilter(InputExtensions()));
    ASSERT_EQ(filters.size(), 18);
    // In the Qt form the semicolons become blanks and the trailing one is dropped, but the missing
    // blank before the parenthesis remains.
    EXPECT_EQ(filters.at(0),
              QStringLiteral("All Support Files(*.avi *.mpg *.mpeg *.mp4 *.wmv *.mov "
                             "*.vob *.asf *.mkv *.webm *.m4v *.3gp *.mts *.m2ts "
                             "*.ts *.flv)"));
    EXPECT_EQ(filters.at(1), QStringLiteral("AVI Files (*.avi)"));
    // The last entry has only the description, with no separate pattern.
    EXPECT_EQ(filters.at(17), QStringLiteral("All Files (*.*)"));
}

struct SupportedCase {
    const char *file;
    bool supported;
};
std::ostream &operator<<(std::ostream &os, const SupportedCase &c) {
    return os << c.file;
}

class IsSupportedFileTest : public ::testing::TestWithParam<SupportedCase> {};

TEST_P(IsSupportedFileTest, ComparesTheLowerCaseExtension) {
    EXPECT_EQ(IsSupportedFile(QString::fromUtf8(GetParam().file), InputExtensions()),
              GetParam().supported);
}

// The extension is what follows the last point of the file name. A point in a folder name does not
// count, a name that is only ".avi" is accepted, an empty extension after a final point is
// refused, and case is folded for A to Z only.
const SupportedCase kSupportedCases[] = {
    {"/v/a.avi", true},      {"/v/A.AVI", true},
    {"/v/b.MPEG", true},     {"/v/c.Mp4", true},
    {"/v/d.flv", true},      {"/v/d.FLV", true},
    {"/v/list.tmp", false},  {"/v/noext", false},
    {"/v.avi/noext", false},  // the point belongs to a folder
    {"/v/a.avi.txt", false}, {"/v/.avi", true},
    {"/v/a.", false},        {"/v/a.AVİ", false},  // only A to Z change case
    {"/v/e.MKV", true},      {"/v/f.webm", true},
    {"/v/g.M4V", true},      {"/v/h.3gp", true},
    {"/v/i.MTS", true},      {"/v/j.m2ts", true},
    {"/v/k.ts", true},       {"/v/l.tsx", false},
    {"/v/m.m2t", false},
};
INSTANTIATE_TEST_SUITE_P(Table, IsSupportedFileTest, ::testing::ValuesIn(kSupportedCases));

}  // namespace
