#pragma once

#include "platform/Desktop.h"

#include <QDBusConnection>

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
};

Buses userBuses();

struct DesktopServices {
    std::shared_ptr<SleepInhibitor> inhibitor;
    std::shared_ptr<Notifier> notifier;
    std::shared_ptr<TaskbarEntry> taskbar;
    std::shared_ptr<Power> power;
};

// The services on buses:
// - the sleep lock is logind's Inhibit ("sleep:idle", mode "block"), held as the descriptor it
//   returns; where logind cannot be reached, the screen saver's Inhibit, undone by UnInhibit;
// - notifications go to org.freedesktop.Notifications;
// - the taskbar entry is told through com.canonical.Unity.LauncherEntry;
// - power-off asks logind's CanPowerOff, then PowerOff without a password prompt.
DesktopServices busServices(Buses buses);

}  // namespace platform
