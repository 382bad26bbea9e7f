/*
 * Checks that ProfileIndexToSelect keeps a stored index only when it lies in 0 to count-1, and
 * gives -1 for any other, even with no profiles.
 */
#include "app/StartRules.h"

#include <gtest/gtest.h>

namespace {

TEST(StartRulesTest, StoredProfileIndexOutsideTheListSelectsNothing) {
    const struct {
        int stored;
        int count;
        int selected;
    } cases[] = {
        {0, 5, 0},   {4, 5, 4},  {5, 5, -1}, {7, 5, -1}, {-1, 5, -1},
        {-7, 5, -1}, {0, 0, -1}, {0, 1, 0},  {1, 1, -1},
    };
    for (const auto &c : cases) {
        // Labels a failure with its case, such as 5 of 5.
        SCOPED_TRACE(::testing::Message() << c.stored << " of " << c.count);
        EXPECT_EQ(ProfileIndexToSelect(c.stored, c.count), c.selected);
    }
}

}  // namespace
