#pragma once

#include <QString>

#include <memory>

namespace platform {

class Dialogs;
class Storage;
class Power;
class SleepInhibitor;
class Notifier;
class TaskbarEntry;

// Opening files, folders and web addresses with the desktop's associated program. The result is
// never examined: a target that cannot be opened is the desktop's business.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void open(const QString &pathOrUrl) = 0;
};

// The services of the OS that the windows use. The program installs the real ones at start-up;
// tests install fakes that never wait for a person, open anything or power anything off.
struct Services {
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<Shell> shell;
    std::shared_ptr<Power> power;
    std::shared_ptr<Storage> storage;
    // The desktop around a job (platform/Desktop.h).
    std::shared_ptr<SleepInhibitor> inhibitor;
    std::shared_ptr<Notifier> notifier;
    std::shared_ptr<TaskbarEntry> taskbar;
};

void install(Services services);
Dialogs &dialogs();
Shell &shell();
Power &power();
Storage &storage();
SleepInhibitor &inhibitor();
Notifier &notifier();
TaskbarEntry &taskbar();

// The real services: Qt's dialogs and desktop services, systemd-logind and the session's
// services over D-Bus (platform/DesktopBus.h), and the file systems' own free space.
Services realServices();

// Makes the libraries that take file names as text (libmediainfo) read them as UTF-8, which is
// what the desktop's file names are, whatever the locale says: under "C" such a library cannot
// convert a name with an "ü" in it. Only the character set changes; nothing changes when it is
// UTF-8 already. The program calls it once at its start.
void UseUtf8Names();

// Lets the window system handle the events that are waiting, from inside a long handler.
void pumpMessages();

// Whether mouse and keys are handled now, or wait until the handler has returned.
enum class UserInput { Handle, Defer };
void handleEvents(UserInput input);

}  // namespace platform
