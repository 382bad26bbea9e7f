#include "DesktopStandIns.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <algorithm>

DesktopStandIns::DesktopStandIns(const QString &busAddress, const Options &options) {
    QStringList arguments{busAddress, QStringLiteral("--can-power-off"), options.canPowerOff,
                          QStringLiteral("--capabilities"), options.capabilities.join(',')};
    if (!options.login1)
        arguments.append(QStringLiteral("--no-login1"));
    if (!options.screenSaver)
        arguments.append(QStringLiteral("--no-screensaver"));
    if (!options.notifications)
        arguments.append(QStringLiteral("--no-notifications"));
    if (options.refusePowerOff)
        arguments.append(QStringLiteral("--refuse-power-off"));
    if (!options.hold.isEmpty())
        arguments << QStringLiteral("--hold") << options.hold.join(',');
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(SPLICORA_DESKTOP_STANDINS), arguments);
    // If the program never starts, m_ready stays false and ready() reports it.
    if (!m_process.waitForStarted(5000))
        return;
    // Waits until a whole first line is in, or five seconds pass with nothing new.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
    }
    // An exit before the ready line, such as a usage error or a bus failure, leaves m_ready false.
    m_ready = m_process.readLine().contains("\"ready\"");
}

DesktopStandIns::~DesktopStandIns() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void DesktopStandIns::read() const {
    // Zero-timeout waits pull in what is already waiting without blocking.
    while (m_process.waitForReadyRead(0)) {
    }
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QJsonObject line = QJsonDocument::fromJson(m_pending.left(end)).object();
        // Drops the line and its newline; a line that is not JSON parses to an empty object and
        // matches no branch.
        m_pending.remove(0, end + 1);
        if (line.contains(QLatin1String("member"))) {
            m_calls.push_back({line["service"].toString(), line["member"].toString(),
                               line["arguments"].toArray().toVariantList(), line["lock"].toString(),
                               line["held"].toBool()});
        } else if (line.contains(QLatin1String("signal"))) {
            m_updates.push_back(
                {line["appUri"].toString(), line["properties"].toObject().toVariantMap()});
        } else if (line.contains(QLatin1String("released"))) {
            m_released.push_back(line["released"].toInt());
        } else if (line.contains(QLatin1String("answered"))) {
            ++m_answered;
        }
    }
}

std::vector<DesktopStandIns::Call> DesktopStandIns::calls() const {
    read();
    return m_calls;
}

QStringList DesktopStandIns::members(const QString &service) const {
    QStringList result;
    for (const Call &call : calls()) {
        if (call.service == service)
            result.append(call.member);
    }
    return result;
}

std::vector<DesktopStandIns::LauncherUpdate> DesktopStandIns::launcherUpdates() const {
    read();
    return m_updates;
}

int DesktopStandIns::locks() const {
    int count = 0;
    for (const Call &call : calls())
        count += call.lock.isEmpty() ? 0 : 1;
    return count;
}

int DesktopStandIns::programCopies(int i) const {
    QString lock;
    for (const Call &call : calls()) {
        // Counts down only through calls that carry a lock, so i indexes the locks, not all calls:
        // i=1 takes the second Inhibit.
        if (!call.lock.isEmpty() && i-- == 0)
            lock = call.lock;
    }
    // An index past the last lock counts as no copies.
    if (lock.isEmpty())
        return 0;
    int copies = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget().section(QLatin1Char('/'), -1) == lock)
            ++copies;
    }
    return copies;
}

bool DesktopStandIns::programCopiesSettleAt(int i, int count) const {
    QElapsedTimer clock;
    clock.start();
    // Polls every millisecond for up to two seconds.
    while (programCopies(i) != count) {
        if (clock.hasExpired(2000))
            return false;
        QThread::msleep(1);
    }
    return true;
}

bool DesktopStandIns::released(int i) const {
    read();
    return std::find(m_released.begin(), m_released.end(), i) != m_released.end();
}

bool DesktopStandIns::answerHeld() {
    read();
    // Counts the answered lines before writing, so an earlier answer cannot be taken for this one.
    const int before = m_answered;
    m_process.write("answer\n");
    if (!m_process.waitForBytesWritten(5000))
        return false;
    // Unlike the settle wait, this one handles events, so the program under test takes in the
    // answers.
    return waitFor([&] {
        read();
        return m_answered > before;
    });
}

bool DesktopStandIns::waitFor(const std::function<bool()> &done, int milliseconds) {
    return QTest::qWaitFor(done, milliseconds);
}
