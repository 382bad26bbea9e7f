#pragma once

#include "platform/DesktopBus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A D-Bus daemon of the test's own, with its own configuration and socket in a temporary folder:
// the program's desktop services talk to it as to both the system and the session bus, and
// stand-ins (DesktopStandIns.h) serve logind, the screen saver and the notifications on it.
class PrivateBus {
public:
    PrivateBus() {
        static int count = 0;
        m_connectionName = QStringLiteral("splicora-test-bus-%1").arg(++count);
        if (!m_dir.isValid()) {
            ADD_FAILURE() << "no temporary folder for the bus";
            return;
        }
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot write " << config.toStdString();
            return;
        }
        // A session bus without activation: a name nobody owns is answered at once.
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                       "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                       "busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:path=%1</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
                       .arg(m_dir.filePath(QStringLiteral("bus")))
                       .toUtf8());
        file.close();
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--config-file=") + config,
                               QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        // As root it cannot raise its descriptor limit here, and says so on every start.
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000)) {
            ADD_FAILURE() << "dbus-daemon cannot be started: "
                          << m_daemon.errorString().toStdString();
            return;
        }
        // The daemon prints its address once it listens.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty()) {
            ADD_FAILURE() << "dbus-daemon gave no address";
            return;
        }
        const QDBusConnection connection =
            QDBusConnection::connectToBus(m_address, m_connectionName);
        if (!connection.isConnected())
            ADD_FAILURE() << "cannot connect: " << connection.lastError().message().toStdString();
    }

    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(m_connectionName);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool running() const { return !m_address.isEmpty(); }
    const QString &address() const { return m_address; }

    // The program's connection to this bus, standing for both its system and its session bus.
    platform::Buses buses() const {
        const QString name = m_connectionName;
        const auto connection = [name] { return QDBusConnection(name); };
        return {connection, connection};
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
};
