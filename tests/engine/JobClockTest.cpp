/*
 * Checks the estimate of the seconds left from the seconds elapsed and the total bar's percent,
 * and the clock that counts one second per timerTimeTimer call and shows both as hh:mm:ss.
 */
#include "engine/JobClock.h"

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(RemainingSeconds, ExtendsTheElapsedTimeInProportionToTheTotalBar) {
    struct Case {
        int elapsed, percent, previous, remaining;
    };
    // The remaining time is elapsed × 100 / percent − elapsed, rounded half to even. For example
    // 30 s at 25 % gives 120 − 30 = 90. At 0 % the previous estimate is returned, and at 100 % it
    // is 0.
    const Case cases[] = {
        {30, 25, 0, 90}, {30, 100, 7, 0}, {30, 0, 7, 7},
        {1, 0, 0, 0},    {10, 50, 0, 10}, {1, 3, 0, 32},  // 33.33 - 1 = 32.33
        {2, 80, 0, 0},                                    // 2.5 - 2 = 0.5 goes to the even 0
        {3, 40, 0, 4},                                    // 7.5 - 3 = 4.5 goes to 4
        {5, 40, 0, 8},                                    // 12.5 - 5 = 7.5 goes to 8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " s at " << c.percent << " %");
        EXPECT_EQ(engine::RemainingSeconds(c.elapsed, c.percent, c.previous), c.remaining);
    }
}

TEST(JobClock, ThirtyTicksAtAQuarterShowHalfAMinuteAndOneAndAHalfMore) {
    int percent = 0;
    QStringList shown;
    engine::JobClock clock([&] { return percent; },
                           [&](const QString &elapsed, const QString &remaining) {
                               shown.append(elapsed + " " + remaining);
                           });
    // start() resets both counts to 0, and stop() keeps them for reading afterwards.
    clock.start();
    EXPECT_TRUE(clock.running());
    clock.timerTimeTimer();
    EXPECT_EQ(shown.last(), "00:00:01 00:00:00");  // the bar has not moved yet
    percent = 25;
    for (int tick = 2; tick <= 30; ++tick)
        clock.timerTimeTimer();
    EXPECT_EQ(shown.last(), "00:00:30 00:01:30");
    percent = 0;
    clock.timerTimeTimer();
    EXPECT_EQ(shown.last(), "00:00:31 00:01:30");  // at 0 % the last estimate stands
    clock.stop();
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(clock.FElapsed, 31);
    EXPECT_EQ(clock.FRemaining, 90);
    clock.start();
    EXPECT_EQ(clock.FElapsed, 0);
    EXPECT_EQ(clock.FRemaining, 0);
}

}  // namespace
