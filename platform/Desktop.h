#pragma once

#include "base/Result.h"

#include <QString>

#include <memory>
#include <optional>

// What a long job asks of the desktop: that the machine stays awake, that the person hears how
// the job ended, that the taskbar shows how far it has got, and at the end to turn the computer
// off. Each is installed with the other services (platform/Platform.h).
namespace platform {

// Keeps the machine from sleeping while it lives; destroying it lets the machine sleep again.
class SleepGuard {
public:
    virtual ~SleepGuard() = default;
};

class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;
    // who is the program's name, why what it is doing. The failure says why nobody could be
    // asked; the machine may then sleep as it would anyway.
    virtual Result<std::unique_ptr<SleepGuard>> inhibit(const QString &who, const QString &why) = 0;
};

// A message in the desktop's notification area, for a person working in another window.
class Notifier {
public:
    virtual ~Notifier() = default;
    // body is plain text.
    virtual Result<void> notify(const QString &summary, const QString &body) = 0;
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
    virtual Result<QString> canPowerOff() = 0;
    virtual Result<void> powerOff() = 0;
};

}  // namespace platform
