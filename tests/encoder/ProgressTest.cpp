// When the encoder prints its next progress line: asked after every frame, the answer paces the
// lines that move the joiner's bars.
#include "encoder/Progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>

namespace asapi {
namespace {

using std::chrono::milliseconds;

struct DueCase {
    const char *name;
    std::optional<milliseconds> sinceLastLine;
    bool due;
};

std::ostream &operator<<(std::ostream &os, const DueCase &c) {
    return os << c.name;
}

const DueCase kDue[] = {
    {"the first line at once", std::nullopt, true},
    {"not again right after a line", milliseconds(0), false},
    {"not before 200 ms of work", milliseconds(199), false},
    {"after 200 ms", milliseconds(200), true},
    {"after a slow frame", milliseconds(5000), true},
};

class ProgressLine : public ::testing::TestWithParam<DueCase> {};

TEST_P(ProgressLine, IsDueAboutEvery200Milliseconds) {
    const DueCase &c = GetParam();
    std::optional<std::chrono::steady_clock::duration> since;
    if (c.sinceLastLine)
        since = *c.sinceLastLine;
    EXPECT_EQ(progressLineDue(since), c.due);
}

INSTANTIATE_TEST_SUITE_P(EncoderProgress, ProgressLine, ::testing::ValuesIn(kDue));

}  // namespace
}  // namespace asapi
