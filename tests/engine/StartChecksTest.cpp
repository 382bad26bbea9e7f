#include "engine/StartChecks.h"

#include "../common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using engine::CheckStart;
using engine::Focus;
using engine::OverwritePolicy;
enum class Outcome { Refused, Ask, Proceed };
using Icon = platform::Dialogs::Icon;

// The output file's text, with "@" standing for an existing folder that holds "taken.avi".
struct CheckCase {
    const char *name;
    int rows;
    QString output;
    OverwritePolicy overwrite;
    Outcome outcome;
    QString caption;
    QString text;
    Focus focusAfter;
    bool focusTaskList;
    QString outputAfter;
};

std::ostream &operator<<(std::ostream &os, const CheckCase &c) {
    return os << c.name;
}

const QString kAsk =
    "The output file is existent. Do you want to continue and overwrite it? \n\r"
    "Click \"No\" to specify another output filename.";
const QString kNoPath = "The output path does not exist. Please specify another one.";

class StartChecks : public testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QFile taken(m_dir.filePath("taken.avi"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    QString resolve(const QString &text) const {
        QString resolved = text;
        return resolved.replace("@", m_dir.path());
    }
    QTemporaryDir m_dir;
};

TEST_P(StartChecks, RunInOrder) {
    const CheckCase &c = GetParam();
    const auto result = CheckStart({c.rows, resolve(c.output), ".avi", c.overwrite});
    const engine::StartCheckState &state =
        result ? static_cast<const engine::StartCheckState &>(*result) : result.error();
    const std::optional<engine::StartMessage> message =
        result ? result->question : std::optional(result.error().message);
    const Outcome outcome = !result ? Outcome::Refused : message ? Outcome::Ask : Outcome::Proceed;
    EXPECT_EQ(outcome, c.outcome);
    const engine::StartMessage shown = message.value_or(engine::StartMessage{});
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.text, c.text);
    const Icon icon = c.outcome == Outcome::Proceed ? Icon::None
                      : c.outcome == Outcome::Ask   ? Icon::Question
                                                    : Icon::Information;
    EXPECT_EQ(shown.icon, icon);
    EXPECT_EQ(shown.focusAfter, c.focusAfter);
    EXPECT_EQ(state.focusTaskList, c.focusTaskList);
    EXPECT_EQ(state.outputFile, resolve(c.outputAfter));
}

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

INSTANTIATE_TEST_SUITE_P(Cases, StartChecks, testing::ValuesIn(kCheckCases));

TEST(OutputExtension, IsComparedWithOnlyAToZFolded) {
    struct Case {
        QString text, ext, result;
    };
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(engine::WithOutputExt(c.text, c.ext), c.result);
    }
}

}  // namespace
