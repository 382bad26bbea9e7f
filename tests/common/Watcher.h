#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Runs a check every few milliseconds while the window handles its events (a job pumping them,
// or an add in progress), until it says it is done: how a test presses Stop, Cancel or closes
// the window in the middle of what it started.
class Watcher {
public:
    explicit Watcher(std::function<bool()> step) : m_step(std::move(step)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_step()) {
                m_fired = true;
                m_timer.stop();
            }
        });
        m_timer.start(2);
    }
    bool fired() const { return m_fired; }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
    bool m_fired = false;
};
