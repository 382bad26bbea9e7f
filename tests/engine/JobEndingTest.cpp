// What a job does when it ends before its output is complete, for each cause in each phase.
#include "engine/JobEnding.h"

#include "../common/QtPrinters.h"
#include "base/RowStatus.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using engine::EndCause;
using engine::Phase;
using Rows = engine::EarlyEnding::Rows;
using Icon = platform::Dialogs::Icon;

// One row of the table below: the phase, the cause and the row's file handed to PlanEarlyEnding,
// and the fields the returned EarlyEnding must carry. Those fields are which rows it marks and
// their status, whether intermediates go, the message's caption, text and icon, and whether the
// job ends idle.
struct EndingCase {
    const char *name;
    Phase phase;
    EndCause cause;
    Rows rows;
    QString status;
    bool deleteIntermediates;
    QString caption;
    QString text;
    Icon icon;
    bool idle;
    // The converted row's file, or the source a one-pass joining was reading; none for a joining
    // of intermediates.
    QString rowFile = QString();
};

// Printing only the name makes gtest's parameter listing and failure output show which case
// failed, instead of a byte dump of the struct.
std::ostream &operator<<(std::ostream &os, const EndingCase &c) {
    return os << c.name;
}

class JobEndingTest : public testing::TestWithParam<EndingCase> {};

// Every case passes the same reason, "the reason", so the expected texts show where
// PlanEarlyEnding places it: after a colon and a newline for a failure, as the whole text when
// there is no temp folder, and nowhere for a stop or an encoder that never started.
TEST_P(JobEndingTest, DecidesRowsFilesAndMessage) {
    const EndingCase &c = GetParam();
    const engine::EarlyEnding ending =
        engine::PlanEarlyEnding(c.phase, c.cause, c.rowFile, "the reason");
    EXPECT_EQ(ending.rows, c.rows);
    EXPECT_EQ(ending.status, c.status);
    EXPECT_EQ(ending.deleteIntermediates, c.deleteIntermediates);
    EXPECT_EQ(ending.caption, c.caption);
    EXPECT_EQ(ending.text, c.text);
    EXPECT_EQ(ending.icon, c.icon);
    EXPECT_EQ(ending.idle, c.idle);
}

// Read across the table, a stop or a failure marks the current row while converting and all rows
// while joining, and deletes the intermediates. NotStarted and NoTempFolder mark no row, set no
// status and keep them. Only a stop while converting leaves the job not idle.
const EndingCase kEndingCases[] = {
    {"stopped converting", Phase::Converting, EndCause::Stopped, Rows::Current, status::Stop, true,
     "Cancel", "The Coversion is canceled.", Icon::Information, false, "/v/clip one.mp4"},
    {"stopped joining", Phase::Joining, EndCause::Stopped, Rows::All, status::Stop, true, "Cancel",
     "The Joining is canceled.", Icon::Information, true},
    {"a conversion failed", Phase::Converting, EndCause::Failed, Rows::Current, status::Error, true,
     "Error", "The conversion of '/v/clip one.mp4' failed:\nthe reason", Icon::Critical, true,
     "/v/clip one.mp4"},
    {"the joining failed", Phase::Joining, EndCause::Failed, Rows::All, status::Error, true,
     "Error", "The joining failed:\nthe reason", Icon::Critical, true},
    {"a one-pass joining failed while reading a source", Phase::Joining, EndCause::Failed,
     Rows::All, status::Error, true, "Error",
     "The joining failed while reading '/v/clip one.mp4':\nthe reason", Icon::Critical, true,
     "/v/clip one.mp4"},
    {"no encoder to convert with", Phase::Converting, EndCause::NotStarted, Rows::None, "", false,
     "Splicora", "Error. Please re-install Splicora", Icon::None, true, "/v/clip one.mp4"},
    {"no encoder to join with", Phase::Joining, EndCause::NotStarted, Rows::None, "", false,
     "Splicora", "Error. Please re-install Splicora", Icon::None, true},
    {"no temp folder", Phase::Converting, EndCause::NoTempFolder, Rows::None, "", false, "Error",
     "the reason", Icon::Critical, true, "/v/clip one.mp4"},
    {"no temp folder for one pass", Phase::Joining, EndCause::NoTempFolder, Rows::None, "", false,
     "Error", "the reason", Icon::Critical, true},
};

INSTANTIATE_TEST_SUITE_P(Table, JobEndingTest, testing::ValuesIn(kEndingCases));

// files holds /v/a.mp4 twice, at 0 and 2; reading is the row the run was on, and blamed is the row
// expected. A quoted whole path names its row, preferring reading among duplicates and otherwise
// the first. A bare file name followed by a colon right after "error: " names its row the same
// way. Anything else falls back to reading; an empty reason with reading -1 gives -1.
TEST(OnePassFailedRow, TheNamedInputElseThePositionsRow) {
    const QStringList files{"/v/a.mp4", "/v/b.mov", "/v/a.mp4", "/v/c d.avi"};
    const struct {
        const char *reason;
        int reading;
        int blamed;
    } cases[] = {
        {"asapi: error: cannot write: File too large", 1, 1},
        {"asapi: error: cannot open '/v/c d.avi': Invalid data", 0, 3},
        {"asapi: error: cannot read '/v/b.mov': I/O error", 3, 1},
        // The same file twice in the list: the one being read, else the first.
        {"asapi: error: cannot read '/v/a.mp4': I/O error", 2, 2},
        {"asapi: error: cannot read '/v/a.mp4': I/O error", 1, 0},
        // A name only in part, or unquoted, is no name.
        {"asapi: error: cannot open '/v/c': No such file", 1, 1},
        {"asapi: error: /v/b.mov is broken", 0, 0},
        // A copy's refusal names the clip that differs by its name alone.
        {"asapi: error: b.mov: 1280x720 against 1920x1080 of a.mp4", 0, 1},
        {"asapi: error: c d.avi: its first picture is no key frame", 0, 3},
        {"asapi: error: a.mp4: frame rate 25 against 30 of a.mp4", 2, 2},
        {"asapi: error: b.mov is broken", 0, 0},
        {"", -1, -1},
    };
    for (const auto &c : cases) {
        // Every case checks with the same line, so SCOPED_TRACE adds the reason to any failure in
        // this pass of the loop.
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(engine::OnePassFailedRow(files, c.reading, QString::fromUtf8(c.reason)),
                  c.blamed);
    }
}

}  // namespace
