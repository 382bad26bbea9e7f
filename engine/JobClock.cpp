/*
 * Drives the job's elapsed and remaining clock texts: a one-second QTimer calls timerTimeTimer,
 * which counts a tick, re-estimates the remaining seconds from the caller's total percent and
 * hands both, as time texts, to the shown callback.
 */
#include "engine/JobClock.h"

#include "tasks/TimeText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

int RemainingSeconds(int elapsed, int totalPercent, int previous) {
    if (totalPercent == 0)
        return previous;
    // At 25 % after 30 seconds: 30 / 0.25 - 30 = 90 seconds still to go.
    const double estimate = elapsed / (totalPercent / 100.0) - elapsed;
    if (!std::isfinite(estimate) || std::fabs(estimate) > std::numeric_limits<int>::max())
        return previous;
    return static_cast<int>(RoundHalfEven(estimate));
}

JobClock::JobClock(std::function<int()> totalPercent,
                   std::function<void(const QString &, const QString &)> shown)
    : m_totalPercent(std::move(totalPercent)), m_shown(std::move(shown)) {
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &JobClock::timerTimeTimer);
}

void JobClock::start() {
    FElapsed = 0;
    FRemaining = 0;
    m_timer.start();
}

void JobClock::stop() {
    m_timer.stop();
}

void JobClock::timerTimeTimer() {
    ++FElapsed;
    FRemaining = RemainingSeconds(FElapsed, m_totalPercent(), FRemaining);
    m_shown(SecondsToTimeText(FElapsed), SecondsToTimeText(std::max(FRemaining, 0)));
}

}  // namespace engine
