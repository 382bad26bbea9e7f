#pragma once

#include "base/Result.h"
#include "engine/JobEnding.h"
#include "engine/JobView.h"
#include "platform/Desktop.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace engine {

// The desktop around a job: the machine kept awake while it runs, its total bar on the taskbar
// entry, the word to a person working elsewhere at its end, and turning the computer off. The
// job asks and goes on at once; nothing here waits for a desktop service (platform/Desktop.h).
class JobDesktop final {
public:
    explicit JobDesktop(JobView &view);
    JobDesktop(const JobDesktop &) = delete;
    JobDesktop &operator=(const JobDesktop &) = delete;

    // From keepAwake to letSleep the machine stays awake, from the moment the lock's answer
    // comes. A lock whose answer comes only after letSleep is let go as it comes.
    void keepAwake();
    void letSleep();
    // The taskbar entry's bar at a position from 0 to 100; nothing hides it. Each position is
    // sent once.
    void showProgress(std::optional<int> position);
    // The bar goes, and a person who is not looking at the window hears how the job ended.
    // detail is the output file of a completed job and the message of a failed one.
    void tellEnd(JobEnd end, const QString &detail);
    // Asks the system to turn the computer off. answered gets nothing when it is being turned
    // off, else the reason; on the window's thread, before this returns or after the job has
    // ended, and never once this is gone.
    void turnOff(std::function<void(const Result<void> &)> answered);
    // Whether turnOff's answer is still to come.
    bool turningOff() const { return m_turningOff; }

private:
    JobView &m_view;
    std::unique_ptr<platform::SleepGuard> m_awake;
    std::optional<int> m_taskbarShows;  // the position on the taskbar entry, while it shows one
    bool m_turningOff = false;
    // Answers that come once this is gone find it expired.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace engine
