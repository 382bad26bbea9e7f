#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <vector>

// Stand-ins for the desktop's services on a private bus (PrivateBus.h), served by a program of
// their own (DesktopStandInsMain.cpp), as the real services are. Each records what it is asked
// and answers as the test chose:
// - org.freedesktop.login1: Manager.Inhibit hands out the write end of a fresh pipe;
//   CanPowerOff gives the chosen answer; PowerOff is recorded, or refused;
// - org.freedesktop.ScreenSaver: Inhibit gives cookies from 1001 on; UnInhibit is recorded;
// - org.freedesktop.Notifications: GetCapabilities and Notify;
// - com.canonical.Unity.LauncherEntry: its Update signals are heard and recorded.
// A method call is recorded before it is answered: once the program's call returns, it is here.
// A service that is held hangs: it records each call and answers none until answerHeld().
class DesktopStandIns {
public:
    struct Options {
        bool login1 = true;
        bool screenSaver = true;
        bool notifications = true;
        QString canPowerOff = QStringLiteral("yes");
        bool refusePowerOff = false;
        QStringList capabilities = {QStringLiteral("body")};
        QStringList hold = {};  // the services ("org.freedesktop.login1", ...) that hang
    };

    struct Call {
        QString service;  // the name asked: "org.freedesktop.login1", ...
        QString member;   // "Inhibit", ...
        QVariantList arguments;
        QString lock;       // for Inhibit: the pipe, as /proc names each of its descriptors
        bool held = false;  // recorded, and not answered until answerHeld()
    };

    struct LauncherUpdate {
        QString appUri;
        QVariantMap properties;
    };

    DesktopStandIns(const QString &busAddress, const Options &options);
    ~DesktopStandIns();
    DesktopStandIns(const DesktopStandIns &) = delete;
    DesktopStandIns &operator=(const DesktopStandIns &) = delete;

    // Whether every chosen name is owned on the bus.
    bool ready() const { return m_ready; }

    std::vector<Call> calls() const;
    // The members asked of service, in order.
    QStringList members(const QString &service) const;
    std::vector<LauncherUpdate> launcherUpdates() const;

    // The inhibitor locks that logind handed out, in order.
    int locks() const;
    // The copies of lock i that this process, the program, holds open. The stand-ins and the
    // bus are other processes: their copies never count.
    int programCopies(int i) const;
    // Whether the program's copies of lock i come to count within a moment. Right after the
    // reply, Qt's D-Bus thread still holds the copies that carried it for a few milliseconds;
    // the wait handles no events, so that it changes nothing in a job that is running.
    bool programCopiesSettleAt(int i, int count) const;
    // Whether lock i has ended: no copy of it is open anywhere any more.
    bool released(int i) const;

    // Answers every call held so far, as it would have been answered at once, and waits until
    // the answers have gone out; the calls that these answers lead to are held again.
    bool answerHeld();

    // Handles the test thread's events until done() or the time is up.
    static bool waitFor(const std::function<bool()> &done, int milliseconds = 5000);

private:
    // Takes in what the stand-ins have written so far.
    void read() const;

    mutable QProcess m_process;
    mutable QByteArray m_pending;
    mutable std::vector<Call> m_calls;
    mutable std::vector<LauncherUpdate> m_updates;
    mutable std::vector<int> m_released;
    mutable int m_answered = 0;  // the "answered" lines so far
    bool m_ready = false;
};
