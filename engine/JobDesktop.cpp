#include "engine/JobDesktop.h"

#include "base/Program.h"
#include "platform/Platform.h"

#include <QCoreApplication>

namespace engine {

namespace {

// Without anybody to ask, the machine sleeps as it would without the program and a person
// elsewhere hears nothing: the job goes on, nothing is shown, and the reason is logged.
void logFailure(const Result<void> &outcome) {
    if (!outcome)
        qCInfo(platform::lcDesktop, "%s", qUtf8Printable(outcome.error()));
}

}  // namespace

JobDesktop::JobDesktop(JobView &view) : m_view(view) {}

void JobDesktop::keepAwake() {
    m_awake = platform::inhibitor().inhibit(
        kProgramName, QCoreApplication::translate("JobDesktop", "Joining videos"), &logFailure);
}

void JobDesktop::letSleep() {
    m_awake.reset();
}

void JobDesktop::showProgress(std::optional<int> position) {
    if (position == m_taskbarShows)
        return;
    m_taskbarShows = position;
    platform::taskbar().showProgress(position ? std::optional<double>(*position / 100.0)
                                              : std::nullopt);
}

void JobDesktop::tellEnd(JobEnd end, const QString &detail) {
    showProgress(std::nullopt);
    if (m_view.windowActive())
        return;
    const EndNotice notice = NoticeOfEnd(end, detail);
    platform::notifier().notify(notice.summary, notice.body, &logFailure);
}

void JobDesktop::turnOff(std::function<void(const Result<void> &)> answered) {
    m_turningOff = true;
    TurnOffComputer(platform::power(), [this, alive = std::weak_ptr<bool>(m_alive),
                                        answered = std::move(answered)](const Result<void> &off) {
        if (alive.expired())
            return;
        m_turningOff = false;
        answered(off);
    });
}

}  // namespace engine
