#pragma once

#include "base/Result.h"
#include "engine/EncoderRun.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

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

// rowFile is the input of the row being converted, or in the joining the source a one-pass run was
// reading (empty for a joining of intermediates); reason is the last line of the encoder's output
// or the file system's reason.
// The row a failed one-pass run is blamed on: the row whose file the encoder's reason names in
// quotes (it names the file it could not open or read, and it opens every input before it writes
// anything) or, in a copy's refusal, by its name alone after "error: ", the row being read when
// several are named and it is one of them; else the row whose span held the last position.
int OnePassFailedRow(const QStringList &rowFiles, int readingRow, const QString &reason);

EarlyEnding PlanEarlyEnding(Phase phase,
                            EndCause cause,
                            const QString &rowFile,
                            const QString &reason);

// How a job ended, for the word to a person who is not looking at the window.
enum class JobEnd { Completed, Failed, Stopped };

JobEnd EndOfCause(EndCause cause);

struct EndNotice {
    QString summary;
    QString body;
};

// detail is the output file of a completed job and the message of a failed one.
EndNotice NoticeOfEnd(JobEnd end, const QString &detail);

// Turns the computer off when the system says this program may. answered gets nothing when the
// computer is being turned off; otherwise, or when the system refuses, the reason. Nothing waits
// for the system: answered comes when its answers do (platform::Answer), and power must last
// until then, as an installed service does.
void TurnOffComputer(platform::Power &power, platform::Answer<void> answered);

// The message shown when the computer could not be turned off; reason is TurnOffComputer's.
struct TurnOffMessage {
    QString caption;
    QString text;
};
TurnOffMessage TurnOffFailedMessage(const QString &reason);

}  // namespace engine
