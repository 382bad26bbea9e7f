/*
 * Checks the command-line helpers without any window. SplitLines cuts a list file's text at CR, LF
 * or CRLF. EntriesFromArguments reads a first .tmp argument through a given reader as a list of
 * entries, or else keeps the arguments as they are. AbsoluteEntries resolves relative entries
 * against a folder, and RequestOf tells a lone help or version switch apart from files. The reader
 * is passed in, so fileHolding can hand back fixed bytes and record each path it is asked for, and
 * no file is touched.
 */
#include "app/CommandLine.h"

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One table row: name labels the instance, text is read as UTF-8, and lines is the exact list
// expected back.
struct LinesCase {
    const char *name;
    const char *text;
    QStringList lines;
};
// Prints only the name, so a failing case is reported by its label rather than by its raw text.
std::ostream &operator<<(std::ostream &os, const LinesCase &c) {
    return os << c.name;
}

class SplitLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLinesTest, SplitsAtEveryKindOfLineEnd) {
    EXPECT_EQ(SplitLines(QString::fromUtf8(GetParam().text)), GetParam().lines);
}

// A line end at the very end adds no empty last line, yet an empty line in the middle stays. So
// "a\r\rb" gives three lines while "a\r\nb" gives two, and empty text gives no lines at all rather
// than one empty line.
const LinesCase kLinesCases[] = {
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"Lf", "a\nb\n", {"a", "b"}},
    {"Cr", "a\rb\r", {"a", "b"}},
    {"LastLineWithoutEnd", "a\nb", {"a", "b"}},
    {"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    {"EmptyLinesKept", "a\n\nb\n", {"a", "", "b"}},
    {"BlanksKept", " a \n", {" a "}},
    {"CrCrIsTwoLines", "a\r\rb", {"a", "", "b"}},
    {"Empty", "", {}},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         SplitLinesTest,
                         ::testing::ValuesIn(kLinesCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The reader logs every path it is asked for into read and returns the same bytes whatever the
// path. Only the pointer is captured, so read must outlive the returned reader.
ReadFile fileHolding(const QByteArray &bytes, QStringList *read) {
    return [bytes, read](const QString &path) -> Result<QByteArray> {
        read->append(path);
        return bytes;
    };
}

TEST(EntriesFromArguments, PlainArgumentsAreEntriesInOrder) {
    QStringList read;
    const auto result =
        EntriesFromArguments({"/v/b.avi", "/v/a.avi", "/v/list.tmp"}, fileHolding("x", &read));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (QStringList{"/v/b.avi", "/v/a.avi", "/v/list.tmp"}));
    EXPECT_TRUE(read.isEmpty());  // a .tmp file after the first argument is no list
}

// The empty middle line of "\r\n\r\n" comes through as an empty entry, and the second argument is
// dropped once the first is a list: only the list file is read.
TEST(EntriesFromArguments, AFirstTmpArgumentInAnyCaseIsAListFile) {
    for (const char *first : {"/v/list.tmp", "/v/LIST.TMP", "/v/List.Tmp"}) {
        SCOPED_TRACE(first);
        QStringList read;
        const auto result = EntriesFromArguments({first, "/v/ignored.avi"},
                                                 fileHolding("/v/a.avi\r\n\r\n/v/é.mpg", &read));
        EXPECT_EQ(read, QStringList{first});
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, (QStringList{"/v/a.avi", "", "/v/é.mpg"}));
    }
}

// The reader's failure message is passed on as the error unchanged, and the later plain argument
// is not used in its place.
TEST(EntriesFromArguments, AnUnreadableListFileGivesNoEntries) {
    const auto result = EntriesFromArguments(
        {"/v/list.tmp", "/v/a.avi"}, [](const QString &) -> Result<QByteArray> {
            return Failure{QStringLiteral("No such file or directory")};
        });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), QStringLiteral("No such file or directory"));
}

// Relative entries are taken from the folder the command line was typed in, so that none can
// reach the encoder looking like an option; full paths and empty lines stay as they are.
TEST(AbsoluteEntries, TakesRelativeEntriesFromTheFolder) {
    const struct {
        const char *entry;
        const char *absolute;
    } cases[] = {
        {"-dash.mp4", "/home/me/clips/-dash.mp4"},
        {"--help", "/home/me/clips/--help"},
        {"sub/it's.mp4", "/home/me/clips/sub/it's.mp4"},
        {"./a.avi", "/home/me/clips/a.avi"},
        {"../b.avi", "/home/me/b.avi"},
        {"/v/c.mpg", "/v/c.mpg"},
        {":intro.mp4", "/home/me/clips/:intro.mp4"},  // no resource of Qt's
        {":/x/../d.mp4", "/home/me/clips/:/d.mp4"},
        {"", ""},
    };
    // Each entry is resolved on its own. "./" and "../" are folded away, and a leading colon is
    // kept as part of a plain name, so ":/x/../d.mp4" becomes the folder plus ":/d.mp4".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(AbsoluteEntries({QString::fromUtf8(c.entry)}, "/home/me/clips"),
                  QStringList{QString::fromUtf8(c.absolute)});
    }
}

// "--help" and "--version" alone are questions; with anything else, or spelt as a path, they are
// files for the list, as they always were.
TEST(RequestOf, OnlyALoneSwitchIsAQuestion) {
    const struct {
        QStringList arguments;
        CommandLineRequest request;
    } cases[] = {
        {{}, CommandLineRequest::Window},
        {{"--help"}, CommandLineRequest::Help},
        {{"-h"}, CommandLineRequest::Help},
        {{"--version"}, CommandLineRequest::Version},
        {{"./--help"}, CommandLineRequest::Window},
        {{"/v/a.avi", "--help"}, CommandLineRequest::Window},
        {{"--help", "--version"}, CommandLineRequest::Window},
        {{"--Help"}, CommandLineRequest::Window},
    };
    // Only the exact lowercase switch given alone counts. Two switches, a path form or another
    // letter case all open the window and leave the arguments as files.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(RequestOf(c.arguments), c.request);
    }
    EXPECT_TRUE(HelpText("splicora").startsWith("Usage: splicora [VIDEO | FOLDER]...\n"));
    EXPECT_TRUE(HelpText("splicora").contains("./--help"));
    EXPECT_EQ(VersionText(), "Splicora 2.0\n");
}

// An empty argument list gives an empty success, not an error.
TEST(EntriesFromArguments, NoArgumentsNoEntries) {
    QStringList read;
    const auto result = EntriesFromArguments({}, fileHolding("", &read));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isEmpty());
}

}  // namespace
