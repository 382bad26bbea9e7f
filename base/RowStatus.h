#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of a task list row's status column. The job sets them as it goes; adding a video
// sets OK. They are English here, as the job and its tests know them; the list shows them in the
// user's language (shown).
namespace status {
inline const QString OK = QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "OK"));
inline const QString Converting = QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Converting"));
inline const QString WaitingForJoining =
    QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Waiting for joining"));
inline const QString Joining = QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Joining"));
inline const QString Complete = QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Complete"));
inline const QString Stop = QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Stop"));
// The row whose encoder run failed.
inline const QString Error = QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Error"));

// A status as the list shows it.
inline QString shown(const QString &status) {
    return QCoreApplication::translate("RowStatus", status.toUtf8().constData());
}
}  // namespace status
