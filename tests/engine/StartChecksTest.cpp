/*
 * Tests the checks that run before a join job starts. A parameterized suite gives CheckStart a row
 * count, an output text whose "@" becomes a temporary folder holding an empty taken.avi, the
 * profile extension ".avi" and an overwrite policy. It sorts each result into refused, ask or
 * proceed, then compares the message and the state that comes back. Further tests cover a relative
 * output with an explicit current folder and the extension folding of WithOutputExt. A second
 * suite covers CheckFolders, with free space set per root on a fake platform and a check of every
 * entry the checks leave behind.
 */
#include "engine/StartChecks.h"

#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "../common/WorkingFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::CheckStart;
using engine::Focus;
using engine::OverwritePolicy;
// RunInOrder derives this from the result: an error means Refused, a value carrying a question
// means Ask, and a value without one means Proceed.
enum class Outcome { Refused, Ask, Proceed };
using Icon = platform::Dialogs::Icon;

// The output file's text, with "@" standing for an existing folder that holds "taken.avi".
struct CheckCase {
    const char *name;
    // Fewer than 2 rows is refused before the path is looked at, so a missing folder with 0 rows
    // still gets the row-count message.
    int rows;
    QString output;
    // This only matters when the file exists: Ask yields a question, while Overwrite and Rename
    // both proceed and leave the output text unchanged.
    OverwritePolicy overwrite;
    Outcome outcome;
    QString caption;
    QString text;
    Focus focusAfter;
    // In these cases this is false only for the two row-count refusals.
    bool focusTaskList;
    // This is the output text after the checks, with the profile's extension appended when needed;
    // for example, "@/movie.mpg" becomes "@/movie.mpg.avi".
    QString outputAfter;
};

// Lets gtest print a failing case by its name instead of its bytes.
std::ostream &operator<<(std::ostream &os, const CheckCase &c) {
    return os << c.name;
}

// This is compared verbatim, including the "\n\r" in the middle.
const QString kAsk =
    "The output file is existent. Do you want to continue and overwrite it? \n\r"
    "Click \"No\" to specify another output filename.";
const QString kNoPath = "The output path does not exist. Please specify another one.";

class StartChecks : public testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The empty file gives the existing-file cases something to find; it is closed when
        // `taken` leaves scope.
        QFile taken(m_dir.filePath("taken.avi"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    QString resolve(const QString &text) const {
        QString resolved = text;
        // This replaces every "@", and it is applied to both the input and the expected output, so
        // "" stays "".
        return resolved.replace("@", m_dir.path());
    }
    // The folder and its contents are removed with the fixture, so each case starts without files
    // from another.
    QTemporaryDir m_dir;
};

TEST_P(StartChecks, RunInOrder) {
    const CheckCase &c = GetParam();
    // Gives the rows, the output text, the profile extension and the policy; the current folder is
    // left at its default here, unlike in the relative test.
    const auto result = CheckStart({c.rows, resolve(c.output), ".avi", c.overwrite});
    const engine::StartCheckState &state =
        result ? static_cast<const engine::StartCheckState &>(*result) : result.error();
    const std::optional<engine::StartMessage> message =
        result ? result->question : std::optional(result.error().message);
    // For example, "existing file with Ask" gives a value with a question set, so the outcome is
    // Ask.
    const Outcome outcome = !result ? Outcome::Refused : message ? Outcome::Ask : Outcome::Proceed;
    EXPECT_EQ(outcome, c.outcome);
    // A proceed case has no message, so it is compared against a default StartMessage; its cases
    // expect an empty caption and text, Icon::None and Focus::None.
    const engine::StartMessage shown = message.value_or(engine::StartMessage{});
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.text, c.text);
    // The icon comes from the expected outcome, not from the case: a question shows Question and a
    // refusal shows Information.
    const Icon icon = c.outcome == Outcome::Proceed ? Icon::None
                      : c.outcome == Outcome::Ask   ? Icon::Question
                                                    : Icon::Information;
    EXPECT_EQ(shown.icon, icon);
    EXPECT_EQ(shown.focusAfter, c.focusAfter);
    EXPECT_EQ(state.focusTaskList, c.focusTaskList);
    EXPECT_EQ(state.outputFile, resolve(c.outputAfter));
}

// An upper-case extension matches the profile's, "@/taken" gets ".avi" appended before the
// existence check and so asks, and an empty text is refused as a missing path.
const CheckCase kCheckCases[] = {
    {"one row", 1, "@/movie.avi", OverwritePolicy::Ask, Outcome::Refused, "Add More Videos",
     "Please add at least 2 videos to the task for joining.", Focus::None, false, "@/movie.avi"},
    {"no rows and no folder: the row count comes first", 0, "nowhere/movie.avi",
     OverwritePolicy::Ask, Outcome::Refused, "Add More Videos",
     "Please add at least 2 videos to the task for joining.", Focus::None, false,
     "nowhere/movie.avi"},
    {"bare file name", 2, "movie.avi", OverwritePolicy::Ask, Outcome::Refused,
     "Output path does not exist", kNoPath, Focus::OutputFile, true, "movie.avi"},
    {"missing folder", 2, "@/missing/movie.avi", OverwritePolicy::Ask, Outcome::Refused,
     "Output path does not exist", kNoPath, Focus::OutputFile, true, "@/missing/movie.avi"},
    {"a file where the folder should be", 2, "@/taken.avi/movie.avi", OverwritePolicy::Ask,
     Outcome::Refused, "Output path does not exist", kNoPath, Focus::OutputFile, true,
     "@/taken.avi/movie.avi"},
    {"folder without file name", 3, "@/", OverwritePolicy::Ask, Outcome::Refused,
     "Icorrect Filename", "Please specify the output file.", Focus::OutputFile, true, "@/"},
    {"empty text", 2, "", OverwritePolicy::Ask, Outcome::Refused, "Output path does not exist",
     kNoPath, Focus::OutputFile, true, ""},
    {"all well", 2, "@/movie.avi", OverwritePolicy::Ask, Outcome::Proceed, "", "", Focus::None,
     true, "@/movie.avi"},
    {"upper-case extension passes", 2, "@/movie.AVI", OverwritePolicy::Ask, Outcome::Proceed, "",
     "", Focus::None, true, "@/movie.AVI"},
    {"other extension gets the profile's", 2, "@/movie.mpg", OverwritePolicy::Ask, Outcome::Proceed,
     "", "", Focus::None, true, "@/movie.mpg.avi"},
    {"no extension gets the profile's", 2, "@/movie", OverwritePolicy::Ask, Outcome::Proceed, "",
     "", Focus::None, true, "@/movie.avi"},
    {"existing file with Ask", 2, "@/taken.avi", OverwritePolicy::Ask, Outcome::Ask, "File Exists",
     kAsk, Focus::OutputFile, true, "@/taken.avi"},
    {"extension appended before looking for the file", 2, "@/taken", OverwritePolicy::Ask,
     Outcome::Ask, "File Exists", kAsk, Focus::OutputFile, true, "@/taken.avi"},
    {"existing file with Overwrite", 2, "@/taken.avi", OverwritePolicy::Overwrite, Outcome::Proceed,
     "", "", Focus::None, true, "@/taken.avi"},
    {"existing file with Rename", 2, "@/taken.avi", OverwritePolicy::Rename, Outcome::Proceed, "",
     "", Focus::None, true, "@/taken.avi"},
};

// Creates one RunInOrder test for each case in the table.
INSTANTIATE_TEST_SUITE_P(Cases, StartChecks, testing::ValuesIn(kCheckCases));

// A relative output is taken from the folder the program was started in and goes on in full, so
// that a folder named like an option reaches the encoder as a path; a bare name stays refused.
TEST(StartChecksRelative, ARelativeOutputGoesOnInFullFromTheCurrentFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder whose name starts with "-" must still reach the result as part of a path.
    ASSERT_TRUE(QDir(dir.path()).mkdir("-x"));
    const WorkingFolder started(dir.path());
    // "-x/./-movie" comes back as dir/-x/-movie.avi: it is joined to the current folder, "./" is
    // dropped and ".avi" is appended.
    engine::StartCheckInput input{2, "-x/./-movie", ".avi", OverwritePolicy::Overwrite};
    input.currentFolder = dir.path();
    const auto result = CheckStart(input);
    ASSERT_TRUE(result) << result.error().message.text.toStdString();
    EXPECT_EQ(result->outputFile, dir.path() + "/-x/-movie.avi");
    // The same input with a bare file name is refused even under Overwrite, and the output text
    // stays as it was typed.
    input.outputFile = "-movie.avi";
    const auto bare = CheckStart(input);
    ASSERT_FALSE(bare);
    EXPECT_EQ(bare.error().message.text, kNoPath);
    EXPECT_EQ(bare.error().outputFile, "-movie.avi");
}

TEST(OutputExtension, IsComparedWithOnlyAToZFolded) {
    struct Case {
        QString text, ext, result;
    };
    // Only A to Z fold, so "ÄVI" against ".ävi" gets the extension appended. A dot in a folder
    // name ("/o.d") is not an extension, only the last extension counts ("movie.tar.avi" is kept),
    // and a trailing dot gives "movie..avi".
    const Case cases[] = {
        {"/o/movie.avi", ".avi", "/o/movie.avi"},
        {"/o/movie.AVI", ".avi", "/o/movie.AVI"},
        {"/o/movie.Avi", ".AVI", "/o/movie.Avi"},
        {"/o/movie.mpg", ".avi", "/o/movie.mpg.avi"},
        {"/o/movie", ".avi", "/o/movie.avi"},
        {"/o.d/movie", ".avi", "/o.d/movie.avi"},
        {"/o/movie.tar.avi", ".avi", "/o/movie.tar.avi"},
        {"/o/movie.", ".avi", "/o/movie..avi"},
        {"/o/film.ÄVI", ".ävi", "/o/film.ÄVI.ävi"},
        {"/o/movie.WebM", ".webm", "/o/movie.WebM"},
        {"/o/movie.mkv", ".webm", "/o/movie.mkv.webm"},
        {"/o/movie.webm", ".mkv", "/o/movie.webm.mkv"},
        {"/o/movie", ".mkv", "/o/movie.mkv"},
    };
    for (const Case &c : cases) {
        // Labels any failure with the input text that caused it.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(engine::WithOutputExt(c.text, c.ext), c.result);
    }
}

// --- The folders at Start
// -------------------------------------------------------------------------

constexpr qint64 kMB = 1024 * 1024;

// "@" stands for a fresh folder that holds the folders "out" and "temp", the application folder
// "app/" and the regular file "file".
struct FolderCase {
    const char *name;
    QString output;
    QString tempSetting;
    engine::SpaceNeeds needs;  // temp, output
    // Free space given by the platform's storage: root, megabytes.
    std::vector<std::pair<QString, qint64>> free;
    bool refused;
    QString caption;
    QString text;  // the refusal's text, or its start when it ends in "*"
    Focus focusAfter;
    QStringList stays = {};  // what the checks leave: a temp folder made as the job makes it
    // CheckFolders receives this as the fallback folder; "the fallback temp folder is measured"
    // leaves the setting empty and expects "@/app/temp/" to be made and measured.
    QString defaultTempFolder = "@/app/temp/";
};

std::ostream &operator<<(std::ostream &os, const FolderCase &c) {
    return os << c.name;
}

const QString kNoSpace = "Not enough free space";
const QString kNoOutput = "Output folder cannot be written";
const QString kNoTemp = "Temp folder cannot be written";

class FolderChecks : public testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *folder : {"out", "temp", "app"})
            ASSERT_TRUE(QDir(m_dir.path()).mkdir(folder));
        // A regular file lets a case ask for a folder under it, which cannot be made ("Not a
        // directory").
        QFile file(m_dir.filePath("file"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString resolve(const QString &text) const {
        QString resolved = text;
        return resolved.replace("@", m_dir.path());
    }
    // Every file and folder under the test's folder besides the ones it began with.
    QStringList leftBehind() const {
        QStringList found;
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next().mid(m_dir.path().size() + 1);
            if (!QStringList{"out", "temp", "app", "file"}.contains(entry))
                found.append(entry);
        }
        return found;
    }
    QTemporaryDir m_dir;
    fake::Platform m_platform;
};

TEST_P(FolderChecks, RefuseWhatTheJobCouldNotWrite) {
    const FolderCase &c = GetParam();
    for (const auto &[root, megabytes] : c.free)
        m_platform.storage->setFree(resolve(root), megabytes * kMB);
    const auto result = engine::CheckFolders(
        {resolve(c.output), resolve(c.tempSetting), resolve(c.defaultTempFolder), c.needs});
    EXPECT_EQ(!result, c.refused);
    if (!result) {
        const engine::StartMessage &m = result.error();
        EXPECT_EQ(m.caption, c.caption);
        const QString text = resolve(c.text);
        // A trailing "*" makes the comparison a prefix match, because the reason after the colon
        // is not fixed by the test.
        if (text.endsWith('*'))
            EXPECT_TRUE(m.text.startsWith(text.chopped(1))) << m.text.toStdString();
        else
            EXPECT_EQ(m.text, text);
        EXPECT_EQ(m.icon, Icon::Warning);
        EXPECT_EQ(m.focusAfter, c.focusAfter);
    }
    // This is checked for passes and refusals alike, so a refusal must not leave anything behind
    // either.
    EXPECT_EQ(leftBehind(), c.stays) << "the checks write nothing else that stays";
}

const engine::SpaceNeeds kSmall{1 * kMB, 1 * kMB};

// Needs are compared with free space per disk. 200+200 MB needed against 300 MB shared is refused
// and names both folders, while 400 MB shared passes, so exact equality is enough. A need of 100
// MB plus 1 byte is shown as 101 MB against 100 MB free. Refusals on the output side focus the
// output file; refusals on the temp side focus nothing.
const FolderCase kFolderCases[] = {
    {"all well", "@/out/movie.avi", "@/temp", kSmall, {}, false, "", "", Focus::None},
    {"the output folder takes no file: /proc",
     "/proc/movie.avi",
     "@/temp",
     kSmall,
     {},
     true,
     kNoOutput,
     "Unable to create a file in /proc/: *",
     Focus::OutputFile},
    {"the temp folder takes no file: /proc",
     "@/out/movie.avi",
     "/proc",
     kSmall,
     {},
     true,
     kNoTemp,
     "Unable to create a file in /proc/: *",
     Focus::None},
    {"the temp folder cannot be made",
     "@/out/movie.avi",
     "@/file/temp",
     kSmall,
     {},
     true,
     kNoTemp,
     "Unable to create the folder @/file/temp/: Not a directory\nPlease choose another temp "
     "folder in the Settings.",
     Focus::None,
     {},
     "@/file/temp/"},
    {"the output folder is too small",
     "@/out/movie.avi",
     "@/temp",
     {10 * kMB, 300 * kMB},
     {{"@/out", 120}, {"@/temp", 1000}},
     true,
     kNoSpace,
     "The output folder @/out/ has 120 MB free; the job needs about 300 MB.",
     Focus::OutputFile},
    {"the temp folder is too small",
     "@/out/movie.avi",
     "@/temp",
     {480 * kMB, 10 * kMB},
     {{"@/out", 1000}, {"@/temp", 120}},
     true,
     kNoSpace,
     "The temp folder @/temp/ has 120 MB free; the job needs about 480 MB.",
     Focus::None},
    {"each fits alone, not both on one disk",
     "@/out/movie.avi",
     "@/temp",
     {200 * kMB, 200 * kMB},
     {{"@", 300}},
     true,
     kNoSpace,
     "The output folder @/out/ and the temp folder @/temp/ share one disk, which has 300 MB free; "
     "the job needs about 400 MB.",
     Focus::OutputFile},
    {"both fit on one disk",
     "@/out/movie.avi",
     "@/temp",
     {200 * kMB, 200 * kMB},
     {{"@", 400}},
     false,
     "",
     "",
     Focus::None},
    {"exactly enough on two disks",
     "@/out/movie.avi",
     "@/temp",
     {200 * kMB, 100 * kMB},
     {{"@/out", 100}, {"@/temp", 200}},
     false,
     "",
     "",
     Focus::None},
    {"needs are shown rounded up, free space down",
     "@/out/movie.avi",
     "@/temp",
     {10 * kMB, 100 * kMB + 1},
     {{"@/out", 100}, {"@/temp", 100}},
     true,
     kNoSpace,
     "The output folder @/out/ has 100 MB free; the job needs about 101 MB.",
     Focus::OutputFile},
    {"a missing temp folder is made, as the job makes it",
     "@/out/movie.avi",
     "@/temp/job",
     kSmall,
     {},
     false,
     "",
     "",
     Focus::None,
     {"temp/job"}},
    {"the fallback temp folder is measured",
     "@/out/movie.avi",
     "",
     {300 * kMB, 10 * kMB},
     {{"@/out", 1000}, {"@/temp", 1000}, {"@/app", 120}},
     true,
     kNoSpace,
     "The temp folder @/app/temp/ has 120 MB free; the job needs about 300 MB.",
     Focus::None,
     {"app/temp"}},
};

// Creates one RefuseWhatTheJobCouldNotWrite test for each folder case.
INSTANTIATE_TEST_SUITE_P(Cases, FolderChecks, testing::ValuesIn(kFolderCases));

}  // namespace
