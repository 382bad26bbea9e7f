/*
 * Turns the way a job ended into what the window and the desktop show: which rows change status
 * and to what, the message box, the row a failed one-pass run is blamed on, the notice for a
 * person elsewhere, and the request to turn the computer off. The functions keep no state of their
 * own; callers pass the phase, the cause and the encoder's reason, and act on the plans they get
 * back.
 */
#include "engine/JobEnding.h"

#include "base/Program.h"
#include "base/RowStatus.h"
#include "platform/Paths.h"

#include <QCoreApplication>

namespace engine {

int OnePassFailedRow(const QStringList &rowFiles, int readingRow, const QString &reason) {
    // A row counts as named when the reason holds its full path in single quotes, or its bare file
    // name between "error: " and ": ".
    const auto named = [&](int row) {
        // A copy's refusal leads with the clip's name alone: "asapi: error: b.mp4: ...".
        return reason.contains(QLatin1Char('\'') + rowFiles.at(row) + QLatin1Char('\'')) ||
               reason.contains(QStringLiteral("error: ") +
                               platform::ExtractFileName(rowFiles.at(row)) + QStringLiteral(": "));
    };
    // The row being read wins when it is named, so a reason naming several files blames it;
    // otherwise the first named row in list order is chosen.
    if (readingRow >= 0 && readingRow < rowFiles.size() && named(readingRow))
        return readingRow;
    for (int row = 0; row < rowFiles.size(); ++row) {
        if (named(row))
            return row;
    }
    // No row is named: readingRow comes back as passed, even when it is -1.
    return readingRow;
}

EarlyEnding PlanEarlyEnding(Phase phase,
                            EndCause cause,
                            const QString &rowFile,
                            const QString &reason) {
    using Icon = platform::Dialogs::Icon;
    using Rows = EarlyEnding::Rows;
    // A conversion touches only the row being converted; a joining covers every row.
    const Rows rows = phase == Phase::Converting ? Rows::Current : Rows::All;
    EarlyEnding ending;
    switch (cause) {
        case EndCause::Stopped:
            ending.rows = rows;
            ending.status = status::Stop;
            ending.deleteIntermediates = true;
            ending.caption = QCoreApplication::translate("JobEnding", "Cancel");
            ending.text =
                phase == Phase::Converting
                    ? QCoreApplication::translate("JobEnding", "The Coversion is canceled.")
                    : QCoreApplication::translate("JobEnding", "The Joining is canceled.");
            ending.icon = Icon::Information;
            ending.idle = phase == Phase::Joining;
            break;
        case EndCause::Failed:
            ending.rows = rows;
            ending.status = status::Error;
            ending.deleteIntermediates = true;
            ending.caption = QCoreApplication::translate("JobEnding", "Error");
            // Example: a joining with rowFile 'b.mp4' and reason R reads "The joining failed while
            // reading 'b.mp4':", then a newline and R.
            ending.text =
                (phase == Phase::Converting
                     ? QCoreApplication::translate("JobEnding", "The conversion of '%1' failed:")
                           .arg(rowFile)
                 : rowFile.isEmpty()
                     ? QCoreApplication::translate("JobEnding", "The joining failed:")
                     : QCoreApplication::translate("JobEnding",
                                                   "The joining failed while reading '%1':")
                           .arg(rowFile)) +
                QLatin1Char('\n') + reason;
            ending.icon = Icon::Critical;
            break;
        // NotStarted and NoTempFolder leave rows at None and deleteIntermediates false, so no row
        // status changes and nothing is deleted.
        case EndCause::NotStarted:
            ending.caption = kProgramName;
            ending.text = QCoreApplication::translate("JobEnding", "Error. Please re-install %1")
                              .arg(kProgramName);
            break;
        case EndCause::NoTempFolder:
            ending.caption = QCoreApplication::translate("JobEnding", "Error");
            ending.text = reason;
            ending.icon = Icon::Critical;
            break;
    }
    return ending;
}

JobEnd EndOfCause(EndCause cause) {
    // NotStarted and NoTempFolder count as failures here too.
    return cause == EndCause::Stopped ? JobEnd::Stopped : JobEnd::Failed;
}

EndNotice NoticeOfEnd(JobEnd end, const QString &detail) {
    switch (end) {
        case JobEnd::Completed:
            return {QCoreApplication::translate("JobEnding", "Joining complete"), detail};
        case JobEnd::Failed:
            return {QCoreApplication::translate("JobEnding", "Joining failed"), detail};
        case JobEnd::Stopped:
            // Stopped falls through to a fixed notice, and its detail is not used.
            break;
    }
    return {QCoreApplication::translate("JobEnding", "Joining stopped"),
            QCoreApplication::translate("JobEnding", "The output file was not written.")};
}

void TurnOffComputer(platform::Power &power, platform::Answer<void> answered) {
    // The two answers come in sequence: powerOff is asked for only from inside canPowerOff's
    // answer, and only on an exact "yes". Any other word becomes a refusal that names it.
    power.canPowerOff([&power, answered](const Result<QString> &answer) {
        if (!answer) {
            answered(Failure{answer.error()});
            return;
        }
        // "challenge" would need a password, and nobody may be there to type it.
        if (*answer != QLatin1String("yes")) {
            answered(
                Failure{QCoreApplication::translate(
                            "JobEnding",
                            "The system answers \"%1\" when asked whether it may be turned off.")
                            .arg(*answer)});
            return;
        }
        // powerOff's own answer goes straight to answered.
        power.powerOff(answered);
    });
}

// The caption, then the fixed sentence with the reason on its own line.
TurnOffMessage TurnOffFailedMessage(const QString &reason) {
    return {QCoreApplication::translate("JobEnding", "Turn Off"),
            QCoreApplication::translate("JobEnding", "The computer could not be turned off.") +
                QLatin1Char('\n') + reason};
}

}  // namespace engine
