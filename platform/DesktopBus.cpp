#include "platform/DesktopBus.h"

#include "base/Program.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QStringList>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

// Each answer is awaited this long at most: the window waits for it.
constexpr int kCallTimeoutMs = 3000;

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kLauncherEntry = QStringLiteral("com.canonical.Unity.LauncherEntry");

struct Target {
    QString service;
    QString path;
    QString interface;
};

// The reply to a method call, or why there is none, named after who was asked.
Result<QDBusMessage> call(const QDBusConnection &bus,
                          const Target &target,
                          const QString &member,
                          const QVariantList &arguments,
                          const QString &who) {
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        return Failure{why.isEmpty() ? QStringLiteral("%1 cannot be asked: no bus").arg(who)
                                     : QStringLiteral("%1 cannot be asked: %2").arg(who, why)};
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(target.service, target.path, target.interface, member);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QString reason =
            reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return Failure{QStringLiteral("%1 did not do %2: %3").arg(who, member, reason)};
    }
    return reply;
}

QVariant firstArgument(const QDBusMessage &reply) {
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments().constFirst();
}

const Target kLogind{kLogindService, kLogindPath, kLogindManager};
const QString kLogindName = QStringLiteral("systemd-logind");
const QString kScreenSaverName = QStringLiteral("The screen saver");
const QString kNotificationsName = QStringLiteral("The notification server");

// logind keeps the lock while any copy of the descriptor it returned is open.
class LogindGuard final : public SleepGuard {
public:
    explicit LogindGuard(int fd) : m_fd(fd) {}
    ~LogindGuard() override { ::close(m_fd); }

private:
    int m_fd;
};

// The screen saver keeps the lock until told the cookie again, or the connection ends.
class ScreenSaverGuard final : public SleepGuard {
public:
    ScreenSaverGuard(std::function<QDBusConnection()> bus, uint cookie)
        : m_bus(std::move(bus)), m_cookie(cookie) {}
    ~ScreenSaverGuard() override {
        const Result<QDBusMessage> done =
            call(m_bus(), {kScreenSaver, kScreenSaverPath, kScreenSaver},
                 QStringLiteral("UnInhibit"), {m_cookie}, kScreenSaverName);
        // The screen saver forgets the lock when the program ends anyway.
        if (!done)
            qWarning("%s", qUtf8Printable(done.error()));
    }

private:
    std::function<QDBusConnection()> m_bus;
    uint m_cookie;
};

class BusInhibitor final : public SleepInhibitor {
public:
    explicit BusInhibitor(Buses buses) : m_buses(std::move(buses)) {}

    Result<std::unique_ptr<SleepGuard>> inhibit(const QString &who, const QString &why) override {
        Result<std::unique_ptr<SleepGuard>> logind = byLogind(who, why);
        if (logind)
            return std::move(logind).value();
        const Result<QDBusMessage> reply =
            call(m_buses.session(), {kScreenSaver, kScreenSaverPath, kScreenSaver},
                 QStringLiteral("Inhibit"), {who, why}, kScreenSaverName);
        if (!reply)
            return Failure{logind.error() + QStringLiteral("; ") + reply.error()};
        bool ok = false;
        const uint cookie = firstArgument(*reply).toUInt(&ok);
        if (!ok) {
            return Failure{logind.error() + QStringLiteral("; ") + kScreenSaverName +
                           QStringLiteral(" gave no cookie")};
        }
        return std::unique_ptr<SleepGuard>(
            std::make_unique<ScreenSaverGuard>(m_buses.session, cookie));
    }

private:
    Result<std::unique_ptr<SleepGuard>> byLogind(const QString &who, const QString &why) {
        const Result<QDBusMessage> reply =
            call(m_buses.system(), kLogind, QStringLiteral("Inhibit"),
                 {QStringLiteral("sleep:idle"), who, why, QStringLiteral("block")}, kLogindName);
        if (!reply)
            return Failure{reply.error()};
        const auto descriptor = qvariant_cast<QDBusUnixFileDescriptor>(firstArgument(*reply));
        if (!descriptor.isValid())
            return Failure{kLogindName + QStringLiteral(" gave no lock descriptor")};
        // A copy of our own that no encoder started meanwhile inherits; the reply's goes with it.
        const int fd = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            return Failure{kLogindName + QStringLiteral(" lock descriptor cannot be kept")};
        return std::unique_ptr<SleepGuard>(std::make_unique<LogindGuard>(fd));
    }

    Buses m_buses;
};

class BusNotifier final : public Notifier {
public:
    explicit BusNotifier(std::function<QDBusConnection()> session)
        : m_session(std::move(session)) {}

    Result<void> notify(const QString &summary, const QString &body) override {
        const QDBusConnection bus = m_session();
        const Target server{kNotifications, kNotificationsPath, kNotifications};
        const Result<QDBusMessage> capabilities =
            call(bus, server, QStringLiteral("GetCapabilities"), {}, kNotificationsName);
        if (!capabilities)
            return Failure{capabilities.error()};
        // A server that reads markup would take "<" and "&" in a file name for tags.
        const bool markup =
            firstArgument(*capabilities).toStringList().contains(QStringLiteral("body-markup"));
        const QVariantList arguments = {
            kProgramName,
            uint(0),     // replaces no earlier notification
            kAppId,  // the program's icon
            summary,
            markup ? body.toHtmlEscaped() : body,
            QStringList(),  // no actions
            QVariantMap{{QStringLiteral("desktop-entry"), kAppId}},
            int(-1),  // the server decides how long it shows
        };
        const Result<QDBusMessage> sent =
            call(bus, server, QStringLiteral("Notify"), arguments, kNotificationsName);
        if (!sent)
            return Failure{sent.error()};
        return {};
    }

private:
    std::function<QDBusConnection()> m_session;
};

class LauncherEntry final : public TaskbarEntry {
public:
    explicit LauncherEntry(std::function<QDBusConnection()> session)
        : m_session(std::move(session)) {}

    void showProgress(std::optional<double> fraction) override {
        QVariantMap properties{{QStringLiteral("progress-visible"), fraction.has_value()}};
        if (fraction)
            properties.insert(QStringLiteral("progress"), std::clamp(*fraction, 0.0, 1.0));
        QString id = kAppId;
        id.replace(QLatin1Char('.'), QLatin1Char('_'));
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/") + id,
                                       kLauncherEntry, QStringLiteral("Update"));
        signal << QStringLiteral("application://%1.desktop").arg(kAppId) << properties;
        // A signal for whoever listens: with nobody there, nothing is lost.
        m_session().send(signal);
    }

private:
    std::function<QDBusConnection()> m_session;
};

class LogindPower final : public Power {
public:
    explicit LogindPower(std::function<QDBusConnection()> system) : m_system(std::move(system)) {}

    Result<QString> canPowerOff() override {
        const Result<QDBusMessage> reply =
            call(m_system(), kLogind, QStringLiteral("CanPowerOff"), {}, kLogindName);
        if (!reply)
            return Failure{reply.error()};
        return firstArgument(*reply).toString();
    }

    Result<void> powerOff() override {
        // Not interactive: nobody may be there to type a password.
        const Result<QDBusMessage> reply =
            call(m_system(), kLogind, QStringLiteral("PowerOff"), {false}, kLogindName);
        if (!reply)
            return Failure{reply.error()};
        return {};
    }

private:
    std::function<QDBusConnection()> m_system;
};

}  // namespace

Buses userBuses() {
    return Buses{[] { return QDBusConnection::systemBus(); },
                 [] { return QDBusConnection::sessionBus(); }};
}

DesktopServices busServices(Buses buses) {
    return DesktopServices{std::make_shared<BusInhibitor>(buses),
                           std::make_shared<BusNotifier>(buses.session),
                           std::make_shared<LauncherEntry>(buses.session),
                           std::make_shared<LogindPower>(buses.system)};
}

}  // namespace platform
