#include "platform/DesktopBus.h"

#include "base/Program.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace platform {

Q_LOGGING_CATEGORY(lcDesktop, "splicora.desktop", QtWarningMsg)

namespace {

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

const Target kLogind{kLogindService, kLogindPath, kLogindManager};
const Target kScreenSaverTarget{kScreenSaver, kScreenSaverPath, kScreenSaver};
const Target kNotificationServer{kNotifications, kNotificationsPath, kNotifications};
const QString kLogindName = QStringLiteral("systemd-logind");
// Who was asked, as a failure names it; the power-off's failures are shown to the user, so the
// names and the failures' words are translated where a failure is put into words (named).
const QString kScreenSaverName =
    QStringLiteral(QT_TRANSLATE_NOOP("DesktopBus", "The screen saver"));
const QString kNotificationsName =
    QStringLiteral(QT_TRANSLATE_NOOP("DesktopBus", "The notification server"));

QString named(const QString &who) {
    return QCoreApplication::translate("DesktopBus", who.toUtf8().constData());
}

// The reply to a method call, or why there is none, named after who was asked.
using Reply = std::function<void(const Result<QDBusMessage> &)>;

// Where one call's answer arrives. Qt hands it the reply as a queued call once it is in, and drops
// the reply right after, so that no copy of a descriptor in it outlives the answer. It hangs on
// its service: once the service is gone, the answer goes nowhere.
class PendingAnswer final : public QObject {
    Q_OBJECT
public:
    PendingAnswer(QObject *service,
                  QString who,
                  QString member,
                  std::chrono::milliseconds timeout,
                  Reply answered)
        : QObject(service),
          m_who(std::move(who)),
          m_member(std::move(member)),
          m_timeout(timeout),
          m_answered(std::move(answered)) {}

public slots:
    void replied(const QDBusMessage &reply) { end(reply); }
    void failed(const QDBusError &error) {
        const bool silent =
            error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout;
        const QString reason =
            silent ? QCoreApplication::translate("DesktopBus", "no answer within %1 seconds")
                         .arg(m_timeout.count() / 1000.0)
            : error.message().isEmpty() ? error.name()
                                        : error.message();
        end(Failure{QCoreApplication::translate("DesktopBus", "%1 did not do %2: %3")
                        .arg(named(m_who), m_member, reason)});
    }

private:
    void end(const Result<QDBusMessage> &result) {
        // What the answer leads to may open a message box and its event loop meanwhile.
        const Reply answered = std::move(m_answered);
        deleteLater();
        answered(result);
    }

    QString m_who;
    QString m_member;
    std::chrono::milliseconds m_timeout;
    Reply m_answered;
};

// Sends a method call and returns at once; answered gets the reply on this thread when it comes.
// Without a bus to send it on, the answer is the failure, before this returns.
void ask(const QDBusConnection &bus,
         std::chrono::milliseconds timeout,
         QObject *service,
         const Target &target,
         const QString &member,
         const QVariantList &arguments,
         const QString &who,
         Reply answered) {
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        answered(Failure{
            why.isEmpty() ? QCoreApplication::translate("DesktopBus", "%1 cannot be asked: no bus")
                                .arg(named(who))
                          : QCoreApplication::translate("DesktopBus", "%1 cannot be asked: %2")
                                .arg(named(who), why)});
        return;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(target.service, target.path, target.interface, member);
    message.setArguments(arguments);
    auto *pending = new PendingAnswer(service, who, member, timeout, std::move(answered));
    if (!bus.callWithCallback(message, pending, SLOT(replied(QDBusMessage)),
                              SLOT(failed(QDBusError)), static_cast<int>(timeout.count()))) {
        pending->failed(bus.lastError());
    }
}

QVariant firstArgument(const QDBusMessage &reply) {
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments().constFirst();
}

Result<void> nothingOf(const Result<QDBusMessage> &reply) {
    if (!reply)
        return Failure{reply.error()};
    return {};
}

// What a guard and the answers to its request share.
struct LockRequest {
    bool wanted = true;  // while the guard lives
    Answer<void> taken;
    std::function<void()> release;  // once the lock has come

    void tell(const Result<void> &outcome) {
        if (const Answer<void> told = std::exchange(taken, nullptr))
            told(outcome);
        else if (!outcome)
            qCInfo(lcDesktop, "%s", qUtf8Printable(outcome.error()));
    }
    // A lock that comes for a guard that is gone is let go at once: no lock outlives its job.
    void keep(std::function<void()> letGo) {
        if (!wanted) {
            letGo();
            return;
        }
        release = std::move(letGo);
        tell({});
    }
};

class BusGuard final : public SleepGuard {
public:
    explicit BusGuard(std::shared_ptr<LockRequest> request) : m_request(std::move(request)) {}
    ~BusGuard() override {
        m_request->wanted = false;
        m_request->taken = nullptr;
        if (const std::function<void()> release = std::exchange(m_request->release, nullptr))
            release();
    }

private:
    std::shared_ptr<LockRequest> m_request;
};

// logind keeps the lock while any copy of the descriptor it returned is open. The program keeps
// a copy of its own that closes on exec, so that no encoder started meanwhile holds it; the
// reply's copy goes with the reply.
Result<int> keptDescriptor(const QDBusMessage &reply) {
    const auto descriptor = qvariant_cast<QDBusUnixFileDescriptor>(firstArgument(reply));
    if (!descriptor.isValid())
        return Failure{kLogindName + QStringLiteral(" gave no lock descriptor")};
    const int fd = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return Failure{kLogindName + QStringLiteral(" lock descriptor cannot be kept")};
    return fd;
}

class BusInhibitor final : public SleepInhibitor {
public:
    explicit BusInhibitor(Buses buses) : m_buses(std::move(buses)) {}

    std::unique_ptr<SleepGuard> inhibit(const QString &who,
                                        const QString &why,
                                        Answer<void> taken) override {
        auto request = std::make_shared<LockRequest>();
        request->taken = std::move(taken);
        auto guard = std::make_unique<BusGuard>(request);
        ask(m_buses.system(), m_buses.answerTimeout, &m_answers, kLogind, QStringLiteral("Inhibit"),
            {QStringLiteral("sleep:idle"), who, why, QStringLiteral("block")}, kLogindName,
            [this, request, who, why](const Result<QDBusMessage> &reply) {
                const Result<int> lock =
                    reply ? keptDescriptor(*reply) : Result<int>(Failure{reply.error()});
                if (lock) {
                    request->keep([fd = *lock] { ::close(fd); });
                    return;
                }
                // Without the job there is nothing to ask the screen saver for.
                if (!request->wanted) {
                    request->tell(Failure{lock.error()});
                    return;
                }
                byScreenSaver(request, who, why, lock.error());
            });
        return guard;
    }

private:
    void byScreenSaver(const std::shared_ptr<LockRequest> &request,
                       const QString &who,
                       const QString &why,
                       const QString &logindFailure) {
        ask(m_buses.session(), m_buses.answerTimeout, &m_answers, kScreenSaverTarget,
            QStringLiteral("Inhibit"), {who, why}, kScreenSaverName,
            [this, request, logindFailure](const Result<QDBusMessage> &reply) {
                if (!reply) {
                    request->tell(Failure{logindFailure + QStringLiteral("; ") + reply.error()});
                    return;
                }
                bool ok = false;
                const uint cookie = firstArgument(*reply).toUInt(&ok);
                if (!ok) {
                    request->tell(Failure{logindFailure + QStringLiteral("; ") + kScreenSaverName +
                                          QStringLiteral(" gave no cookie")});
                    return;
                }
                request->keep(unInhibit(cookie));
            });
    }

    // The screen saver keeps the lock until told the cookie again, or the connection ends.
    std::function<void()> unInhibit(uint cookie) {
        return [session = m_buses.session, timeout = m_buses.answerTimeout,
                answers = QPointer<QObject>(&m_answers), cookie] {
            ask(session(), timeout, answers.data(), kScreenSaverTarget, QStringLiteral("UnInhibit"),
                {cookie}, kScreenSaverName, [](const Result<QDBusMessage> &done) {
                    // The screen saver forgets the lock when the program ends anyway.
                    if (!done)
                        qWarning("%s", qUtf8Printable(done.error()));
                });
        };
    }

    Buses m_buses;
    QObject m_answers;
};

class BusNotifier final : public Notifier {
public:
    explicit BusNotifier(Buses buses) : m_buses(std::move(buses)) {}

    void notify(const QString &summary, const QString &body, Answer<void> sent) override {
        ask(m_buses.session(), m_buses.answerTimeout, &m_answers, kNotificationServer,
            QStringLiteral("GetCapabilities"), {}, kNotificationsName,
            [this, summary, body, sent](const Result<QDBusMessage> &capabilities) {
                if (!capabilities) {
                    sent(Failure{capabilities.error()});
                    return;
                }
                // A server that reads markup would take "<" and "&" in a file name for tags.
                const bool markup = firstArgument(*capabilities)
                                        .toStringList()
                                        .contains(QStringLiteral("body-markup"));
                const QVariantList arguments = {
                    kProgramName,
                    uint(0),  // replaces no earlier notification
                    kAppId,   // the program's icon
                    summary,
                    markup ? body.toHtmlEscaped() : body,
                    QStringList(),  // no actions
                    QVariantMap{{QStringLiteral("desktop-entry"), kAppId}},
                    int(-1),  // the server decides how long it shows
                };
                ask(m_buses.session(), m_buses.answerTimeout, &m_answers, kNotificationServer,
                    QStringLiteral("Notify"), arguments, kNotificationsName,
                    [sent](const Result<QDBusMessage> &done) { sent(nothingOf(done)); });
            });
    }

private:
    Buses m_buses;
    QObject m_answers;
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
        // A signal for whoever listens: with nobody there, nothing is lost, and nothing waits.
        m_session().send(signal);
    }

private:
    std::function<QDBusConnection()> m_session;
};

class LogindPower final : public Power {
public:
    explicit LogindPower(Buses buses) : m_buses(std::move(buses)) {}

    void canPowerOff(Answer<QString> answered) override {
        ask(m_buses.system(), m_buses.answerTimeout, &m_answers, kLogind,
            QStringLiteral("CanPowerOff"), {}, kLogindName,
            [answered](const Result<QDBusMessage> &reply) {
                if (!reply)
                    answered(Failure{reply.error()});
                else
                    answered(firstArgument(*reply).toString());
            });
    }

    void powerOff(Answer<void> answered) override {
        // Not interactive: nobody may be there to type a password.
        ask(m_buses.system(), m_buses.answerTimeout, &m_answers, kLogind,
            QStringLiteral("PowerOff"), {false}, kLogindName,
            [answered](const Result<QDBusMessage> &reply) { answered(nothingOf(reply)); });
    }

private:
    Buses m_buses;
    QObject m_answers;
};

}  // namespace

Buses userBuses() {
    return Buses{[] { return QDBusConnection::systemBus(); },
                 [] { return QDBusConnection::sessionBus(); }};
}

DesktopServices busServices(Buses buses) {
    return DesktopServices{
        std::make_shared<BusInhibitor>(buses), std::make_shared<BusNotifier>(buses),
        std::make_shared<LauncherEntry>(buses.session), std::make_shared<LogindPower>(buses)};
}

}  // namespace platform

#include "DesktopBus.moc"
