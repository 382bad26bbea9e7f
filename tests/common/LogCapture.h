#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects what the program writes to its log (qWarning and the like) while it lives; the log
// it replaces is back once it goes. One at a time, on the test's thread.
class LogCapture {
public:
    LogCapture() {
        s_lines = QStringList();
        m_previous = qInstallMessageHandler(&LogCapture::collect);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const { return s_lines; }

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &text) {
        s_lines.append(text);
    }

    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
