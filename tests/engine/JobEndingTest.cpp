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
};

std::ostream &operator<<(std::ostream &os, const EndingCase &c) {
    return os << c.name;
}

class JobEndingTest : public testing::TestWithParam<EndingCase> {};

TEST_P(JobEndingTest, DecidesRowsFilesAndMessage) {
    const EndingCase &c = GetParam();
    const engine::EarlyEnding ending =
        engine::PlanEarlyEnding(c.phase, c.cause, "/v/clip one.mp4", "the reason");
    EXPECT_EQ(ending.rows, c.rows);
    EXPECT_EQ(ending.status, c.status);
    EXPECT_EQ(ending.deleteIntermediates, c.deleteIntermediates);
    EXPECT_EQ(ending.caption, c.caption);
    EXPECT_EQ(ending.text, c.text);
    EXPECT_EQ(ending.icon, c.icon);
    EXPECT_EQ(ending.idle, c.idle);
}

const EndingCase kEndingCases[] = {
    {"stopped converting", Phase::Converting, EndCause::Stopped, Rows::Current, status::Stop, true,
     "Cancel", "The Coversion is canceled.", Icon::Information, false},
    {"stopped joining", Phase::Joining, EndCause::Stopped, Rows::All, status::Stop, true, "Cancel",
     "The Joining is canceled.", Icon::Information, true},
    {"a conversion failed", Phase::Converting, EndCause::Failed, Rows::Current, status::Error, true,
     "Error", "The conversion of '/v/clip one.mp4' failed:\nthe reason", Icon::Critical, true},
    {"the joining failed", Phase::Joining, EndCause::Failed, Rows::All, status::Error, true,
     "Error", "The joining failed:\nthe reason", Icon::Critical, true},
    {"no encoder to convert with", Phase::Converting, EndCause::NotStarted, Rows::None, "", false,
     "Splicora", "Error. Please re-install Splicora", Icon::None, true},
    {"no encoder to join with", Phase::Joining, EndCause::NotStarted, Rows::None, "", false,
     "Splicora", "Error. Please re-install Splicora", Icon::None, true},
    {"no temp folder", Phase::Converting, EndCause::NoTempFolder, Rows::None, "", false, "Error",
     "the reason", Icon::Critical, true},
};

INSTANTIATE_TEST_SUITE_P(Table, JobEndingTest, testing::ValuesIn(kEndingCases));

}  // namespace
