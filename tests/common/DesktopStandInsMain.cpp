// Stand-ins for the desktop's services, a program of their own on a private bus, as the real ones
// are. Each call is written to standard output as one line of JSON before it is answered:
//   {"service": "org.freedesktop.login1", "member": "Inhibit", "arguments": [...], "lock": "..."}
// and each heard taskbar update as {"signal": "Update", "appUri": ..., "properties": {...}}.
// "ready" is the first line, once every chosen name is owned.
//
// The services named by --hold record each call ("held": true) and do not answer it: a service
// that hangs. A line "answer" on standard input answers every call held so far, as it would have
// been answered at once, and says {"answered": N}.
//
// Usage: desktop_standins ADDRESS [--no-login1] [--no-screensaver] [--no-notifications]
//        [--can-power-off ANSWER] [--refuse-power-off] [--capabilities A,B,...]
//        [--hold SERVICE,SERVICE,...]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

void print(const QJsonObject &line) {
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QJsonArray argumentsOf(const QDBusMessage &message) {
    QJsonArray arguments;
    for (const QVariant &argument : message.arguments())
        arguments.append(QJsonValue::fromVariant(argument));
    return arguments;
}

struct Options {
    QString canPowerOff;
    bool refusePowerOff = false;
    QStringList capabilities;
};

// The answers of services that hang, until the test asks for them.
struct Held {
    QDBusConnection connection;
    QDBusMessage reply;
};

// One service's object: answers its members; the answer may add to the recorded line. With held,
// the answers wait there instead of going out.
class StandIn final : public QDBusVirtualObject {
public:
    using Answer = std::function<QDBusMessage(const QDBusMessage &, QJsonObject &)>;
    StandIn(QString service, std::vector<Held> *held, Answer answer)
        : m_service(std::move(service)), m_answer(std::move(answer)), m_held(held) {}

    QString introspect(const QString &) const override { return QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
        QJsonObject line{{"service", m_service},
                         {"member", message.member()},
                         {"arguments", argumentsOf(message)}};
        const QDBusMessage reply = m_answer(message, line);
        if (m_held)
            line.insert("held", true);
        // Recorded before the answer, so that the caller finds it once its call returns.
        print(line);
        if (m_held)
            m_held->push_back({connection, reply});
        else
            connection.send(reply);
        return true;
    }

private:
    QString m_service;
    Answer m_answer;
    std::vector<Held> *m_held;
};

// Hands out the write end of a fresh pipe for each Inhibit and watches the read end: it reads
// the end of the pipe once no copy of the write end is left anywhere.
class Locks {
public:
    // The pipe's name as /proc shows each of its descriptors, or nothing.
    QString make(QDBusUnixFileDescriptor *writeEnd) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return QString();
        const int index = static_cast<int>(m_notifiers.size());
        const QString name = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(ends[0]))
                                 .symLinkTarget()
                                 .section(QLatin1Char('/'), -1);
        auto notifier = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, index] {
            QSocketNotifier *n = m_notifiers[static_cast<std::size_t>(index)].get();
            n->setEnabled(false);
            print({{"released", index}});
        });
        m_notifiers.push_back(std::move(notifier));
        // The descriptor keeps a copy for the reply; this one goes.
        *writeEnd = QDBusUnixFileDescriptor(ends[1]);
        ::close(ends[1]);
        return name;
    }

private:
    std::vector<std::unique_ptr<QSocketNotifier>> m_notifiers;
};

class LauncherListener final : public QObject {
    Q_OBJECT
public slots:
    void update(const QString &appUri, const QVariantMap &properties) {
        print({{"signal", "Update"},
               {"appUri", appUri},
               {"properties", QJsonObject::fromVariantMap(properties)}});
    }
};

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument("address", "the bus");
    parser.addOptions({{"no-login1", "no logind"},
                       {"no-screensaver", "no screen saver"},
                       {"no-notifications", "no notification server"},
                       {"can-power-off", "CanPowerOff's answer", "answer", "yes"},
                       {"refuse-power-off", "PowerOff fails"},
                       {"capabilities", "the notification server's", "list", "body"},
                       {"hold", "services that do not answer", "list", ""}});
    parser.process(application);
    if (parser.positionalArguments().size() != 1) {
        std::fputs("usage: desktop_standins ADDRESS [options]\n", stderr);
        return 2;
    }
    Options options{parser.value("can-power-off"), parser.isSet("refuse-power-off"),
                    parser.value("capabilities").split(',', Qt::SkipEmptyParts)};

    QDBusConnection bus =
        QDBusConnection::connectToBus(parser.positionalArguments().at(0), "stand-ins");
    if (!bus.isConnected()) {
        std::fprintf(stderr, "desktop_standins: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }

    const QStringList holding = parser.value("hold").split(',', Qt::SkipEmptyParts);
    std::vector<Held> held;
    const auto heldBy = [&](const QString &service) {
        return holding.contains(service) ? &held : nullptr;
    };

    Locks locks;
    StandIn login1(kLogin1, heldBy(kLogin1), [&](const QDBusMessage &message, QJsonObject &line) {
        if (message.member() == "Inhibit") {
            QDBusUnixFileDescriptor writeEnd;
            const QString lock = locks.make(&writeEnd);
            if (lock.isEmpty())
                return message.createErrorReply(QDBusError::Failed, "no pipe");
            line.insert("lock", lock);
            return message.createReply(QVariant::fromValue(writeEnd));
        }
        if (message.member() == "CanPowerOff")
            return message.createReply(options.canPowerOff);
        if (message.member() == "PowerOff") {
            if (options.refusePowerOff) {
                return message.createErrorReply("org.freedesktop.DBus.Error.AccessDenied",
                                                "Access denied");
            }
            return message.createReply();
        }
        return message.createErrorReply(QDBusError::UnknownMethod, message.member());
    });
    uint nextCookie = 1001;
    StandIn screenSaver(
        kScreenSaver, heldBy(kScreenSaver), [&](const QDBusMessage &message, QJsonObject &) {
            if (message.member() == "Inhibit")
                return message.createReply(nextCookie++);
            if (message.member() == "UnInhibit")
                return message.createReply();
            return message.createErrorReply(QDBusError::UnknownMethod, message.member());
        });
    StandIn notifications(
        kNotifications, heldBy(kNotifications), [&](const QDBusMessage &message, QJsonObject &) {
            if (message.member() == "GetCapabilities")
                return message.createReply(options.capabilities);
            if (message.member() == "Notify")
                return message.createReply(uint(7));
            return message.createErrorReply(QDBusError::UnknownMethod, message.member());
        });
    LauncherListener listener;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input.setEnabled(false);
            return;
        }
        typed.append(buffer, count);
        qsizetype end;
        while ((end = typed.indexOf('\n')) >= 0) {
            const QByteArray command = typed.left(end).trimmed();
            typed.remove(0, end + 1);
            if (command != "answer")
                continue;
            const std::vector<Held> answering = std::exchange(held, {});
            for (const Held &call : answering)
                call.connection.send(call.reply);
            print({{"answered", static_cast<int>(answering.size())}});
        }
    });

    bool ready = true;
    const auto serve = [&](bool wanted, const QString &service, const QString &path,
                           QDBusVirtualObject *object) {
        if (wanted)
            ready =
                ready && bus.registerVirtualObject(path, object) && bus.registerService(service);
    };
    serve(!parser.isSet("no-login1"), kLogin1, "/org/freedesktop/login1", &login1);
    serve(!parser.isSet("no-screensaver"), kScreenSaver, "/org/freedesktop/ScreenSaver",
          &screenSaver);
    serve(!parser.isSet("no-notifications"), kNotifications, "/org/freedesktop/Notifications",
          &notifications);
    ready = ready && bus.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry",
                                 "Update", &listener, SLOT(update(QString, QVariantMap)));
    if (!ready) {
        std::fprintf(stderr, "desktop_standins: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    print({{"ready", true}});
    return application.exec();
}

#include "DesktopStandInsMain.moc"
