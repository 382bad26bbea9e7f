#pragma once

#include <QString>

// The texts of a task list row's status column. The job sets them as it goes; adding a video
// sets OK.
namespace status {
inline const QString OK = QStringLiteral("OK");
inline const QString Converting = QStringLiteral("Converting");
inline const QString WaitingForJoining = QStringLiteral("Waiting for joining");
inline const QString Joining = QStringLiteral("Joining");
inline const QString Complete = QStringLiteral("Complete");
inline const QString Stop = QStringLiteral("Stop");
// The row whose encoder run failed.
inline const QString Error = QStringLiteral("Error");
}  // namespace status
