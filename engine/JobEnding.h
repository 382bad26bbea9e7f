#pragma once

#include "engine/EncoderRun.h"
#include "platform/Dialogs.h"

#include <QString>

// What a job does when it ends before its output is complete, decided in one place for both
// phases.
namespace engine {

enum class Phase { Converting, Joining };

enum class EndCause {
    Stopped,       // Stop was pressed
    Failed,        // a step failed; the reason says why
    NotStarted,    // the encoder could not be started
    NoTempFolder,  // no temp folder could be had; the reason is the file system's
};

struct EarlyEnding {
    enum class Rows { None, Current, All };
    Rows rows = Rows::None;  // whose status changes
    QString status;          // to what
    bool deleteIntermediates = false;
    QString caption;
    QString text;
    platform::Dialogs::Icon icon = platform::Dialogs::Icon::None;
    // A stopped conversion leaves the job state at "stop requested" until the next Start; every
    // other ending makes it idle.
    bool idle = true;
};

// rowFile is the input of the row being converted (unused in the joining); reason is the last
// line of the encoder's output or the file system's reason.
EarlyEnding PlanEarlyEnding(Phase phase,
                            EndCause cause,
                            const QString &rowFile,
                            const QString &reason);

}  // namespace engine
