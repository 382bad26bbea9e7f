#pragma once

#include "base/Result.h"

#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What a long job asks of the desktop: that the machine stays awake, that the person hears how
// the job ended, that the taskbar shows how far it has got, and at the end to turn the computer
// off. Each is installed with the other services (platform/Platform.h).
//
// Nothing here waits for the desktop: a service that hangs, or is not there, must cost the
// window nothing. Each request returns at once and its answer comes later.
namespace platform {

// A desktop without logind, screen saver or notification server is common and nothing to mend:
// why one of them could not be asked is logged here, off unless QT_LOGGING_RULES turns
// "splicora.desktop.info" on.
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)

// How an answer comes back: once, on the thread that asked, when it is in. Where the service can
// tell without asking anybody (no bus at all), or where it answers by itself (a test's fake), it
// comes before the request returns. It never comes once the service is gone.
template <typename T>
using Answer = std::function<void(const Result<T> &)>;

// Keeps the machine from sleeping while it lives; destroying it lets the machine sleep again.
class SleepGuard {
public:
    virtual ~SleepGuard() = default;
};

class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;
    // who is the program's name, why what it is doing. The guard comes at once; the lock comes
    // with the answer. taken hears whether it came, or why nobody could give it (the machine may
    // then sleep as it would anyway), as long as the guard lives. A guard destroyed before the
    // answer takes nothing: the lock that answer brings is let go as soon as it comes.
    virtual std::unique_ptr<SleepGuard> inhibit(const QString &who,
                                                const QString &why,
                                                Answer<void> taken) = 0;
};

// A message in the desktop's notification area, for a person working in another window.
class Notifier {
public:
    virtual ~Notifier() = default;
    // body is plain text. sent hears whether the desktop took it, or why not.
    virtual void notify(const QString &summary, const QString &body, Answer<void> sent) = 0;
};

// The program's entry in the taskbar or dock.
class TaskbarEntry {
public:
    virtual ~TaskbarEntry() = default;
    // A fraction from 0 to 1 shows as a bar on the entry; nothing hides the bar. A desktop that
    // shows no such bar, or none at all, is no failure: the entry is told, whoever listens.
    virtual void showProgress(std::optional<double> fraction) = 0;
};

// Turning the computer off at the end of a job.
class Power {
public:
    virtual ~Power() = default;
    // The system's answer whether this program may turn the computer off now: "yes", "no",
    // "challenge" (only with a password) or "na"; a failure when it cannot be asked.
    virtual void canPowerOff(Answer<QString> answered) = 0;
    virtual void powerOff(Answer<void> answered) = 0;
};

}  // namespace platform
