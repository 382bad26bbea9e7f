#pragma once

#include "platform/Desktop.h"

#include <QDBusConnection>

#include <chrono>
#include <functional>
#include <memory>

// The desktop services over D-Bus: systemd-logind on the system bus for the sleep lock and
// power-off; the session's screen saver, notification server and taskbar on the session bus.
namespace platform {

// Where each service is asked. The program uses the user's two buses; a test points both at a
// private bus that serves stand-ins.
struct Buses {
    std::function<QDBusConnection()> system;
    std::function<QDBusConnection()> session;
    // An answer that has not come by then is taken for a failure: the screen saver is asked in
    // logind's stead, and power-off says why the computer stays on. Nobody waits for it.
    std::chrono::milliseconds answerTimeout{3000};
};

Buses userBuses();

struct DesktopServices {
    std::shared_ptr<SleepInhibitor> inhibitor;
    std::shared_ptr<Notifier> notifier;
    std::shared_ptr<TaskbarEntry> taskbar;
    std::shared_ptr<Power> power;
};

// The services on buses, every call asynchronous (QDBusPendingCallWatcher):
// - the sleep lock is logind's Inhibit ("sleep:idle", mode "block"), held as the descriptor it
//   returns; where logind cannot be reached, the screen saver's Inhibit, undone by UnInhibit;
// - notifications go to org.freedesktop.Notifications, GetCapabilities then Notify;
// - the taskbar entry is told through com.canonical.Unity.LauncherEntry;
// - power-off asks logind's CanPowerOff, then PowerOff without a password prompt.
DesktopServices busServices(Buses buses);

}  // namespace platform
