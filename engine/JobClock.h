#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace engine {

// The remaining seconds estimated from the elapsed ones and the total bar's position: the
// elapsed time extended in proportion to the bar. At 0 % the earlier estimate stands.
int RemainingSeconds(int elapsed, int totalPercent, int previous);

// The job clock: counts its own one-second ticks, so ticks that fall due while the window is
// busy are not made up for.
class JobClock final : public QObject {
public:
    // totalPercent gives the total bar's position at each tick; shown receives the clock texts.
    JobClock(std::function<int()> totalPercent,
             std::function<void(const QString &elapsed, const QString &remaining)> shown);

    void start();  // counters to 0, then ticking
    void stop();   // counters and texts keep their values
    bool running() const { return m_timer.isActive(); }

    // One tick; the timer calls it, tests may too.
    void timerTimeTimer();

    int FElapsed = 0;
    int FRemaining = 0;

private:
    QTimer m_timer;
    std::function<int()> m_totalPercent;
    std::function<void(const QString &, const QString &)> m_shown;
};

}  // namespace engine
