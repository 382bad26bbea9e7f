// The steps of a job: the conversion of every row, the joining of the intermediates or, in one
// pass, of the sources, and what a joining run's output becomes. Job.cpp holds the job's course
// around them: Start's checks, Stop, the completion actions and the ending of a job that ends
// early.
#include "engine/Job.h"

#include "base/RowStatus.h"
#include "engine/CommandLines.h"
#include "engine/Files.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QCoreApplication>

#include <vector>

namespace engine {

double Job::rowLength(int row) const {
    return m_view.rowLengthSeconds(row).value_or(0);
}

QStringList Job::rowCut(int row) const {
    const std::optional<ClipTrim> trim = m_view.rowTrim(row);
    return trim ? TrimArguments(*trim) : QStringList();
}

std::optional<Job::StepEnd> Job::rowChanged(int row, bool missingCounts) const {
    const std::optional<platform::files::FileStamp> added = m_view.rowStamp(row);
    if (!added)
        return std::nullopt;
    const std::optional<platform::files::FileStamp> now =
        platform::files::fileStamp(m_view.rowFile(row));
    if (now ? *now == *added : !missingCounts)
        return std::nullopt;
    return StepEnd{EndCause::Failed,
                   row,
                   QCoreApplication::translate(
                       "JobSteps",
                       "The file changed after it was added to the list. Add it again to join "
                       "it as it is now."),
                   {}};
}

Result<void, Job::StepEnd> Job::ConvertFiles(const profiles::OutputOptions &output) {
    beginProgress(QCoreApplication::translate("JobSteps", "Prepare (Converting):"));
    double done = 0;
    double total = 0;

    const int rows = m_view.rowCount();
    for (int row = 0; row < rows; ++row)
        total += rowLength(row);

    if (const Result<void, StepEnd> made = MakeWorkFolder(); !made)
        return made;

    PositionReader reader;
    for (int row = 0; row < rows; ++row) {
        pump();
        // A Stop pressed while no encoder ran starts no further run.
        if (FJobState == jsStopRequested)
            return Failure{StepEnd{EndCause::Stopped, row, {}, {}}};
        double current = 0;
        const QString input = m_view.rowFile(row);
        const double length = rowLength(row);
        m_view.setRowStatus(row, status::Converting);
        m_view.setConvertingFile(platform::ExtractFileName(input));
        if (const std::optional<StepEnd> changed = rowChanged(row, false))
            return Failure{*changed};

        const EncoderCommand command =
            ConversionCommand(input, m_work->intermediateFile(row), output.conversionSize.text,
                              output.frameRate, m_inputs.evenLoudness, rowCut(row));
        const RunOutcome run = RunEncoder(command, reader, [&](const QString &positionText) {
            pump();
            if (const std::optional<double> seconds = PositionSeconds(positionText))
                current = *seconds;
            apply(ConversionBars(current, length, done, total));
        });
        switch (run.end) {
            case RunEnd::NotStarted:
                return Failure{StepEnd{EndCause::NotStarted, row, run.reason, {}}};
            case RunEnd::Stopped:
                return Failure{StepEnd{EndCause::Stopped, row, {}, {}}};
            case RunEnd::Failed:
                return Failure{StepEnd{EndCause::Failed, row, run.failureText(), {}}};
            case RunEnd::Completed:
                break;
        }
        // Read to its end, but perhaps not the clip that was added: cut short as it was read.
        if (const std::optional<StepEnd> changed = rowChanged(row, true))
            return Failure{*changed};
        done += length;
        m_view.setRowStatus(row, status::WaitingForJoining);
        if (row != rows - 1)
            setCurrentBar(0);
    }
    return {};
}

Result<void, Job::StepEnd> Job::JoinFiles(const QStringList &options) {
    m_view.setProcessTitle(
        QCoreApplication::translate("JobSteps", "Final Step: Joining all files..."));
    m_view.setConvertingFileVisible(false);
    m_view.showProgressArea(true);
    FJobState = jsRunning;

    double total = 0;
    QStringList inputs;
    const int rows = m_view.rowCount();
    for (int row = 0; row < rows; ++row) {
        pump();
        if (FJobState == jsStopRequested)
            return Failure{StepEnd{EndCause::Stopped, -1, {}, {}}};
        m_view.setRowStatus(row, status::Joining);
        total += rowLength(row);
        inputs.append(m_work->intermediateFile(row));
    }

    Result<PartialOutput, StepEnd> partial = CreatePartialOutput();
    if (!partial)
        return Failure{partial.error()};

    double current = 0;
    PositionReader reader;
    const RunOutcome run =
        RunEncoder(JoiningCommand(inputs, partial->path(), options, m_inputs.evenLoudness,
                                  m_inputs.fadeJoints),
                   reader, [&](const QString &positionText) {
                       current = JoiningPosition(current, PositionSeconds(positionText));
                       apply(JoiningBars(current, total));
                   });
    return FinishOutput(*partial, run, -1);
}

Result<PartialOutput, Job::StepEnd> Job::CreatePartialOutput() {
    m_target = OutputTarget(m_inputs.outputFile, m_inputs.outputExt, m_inputs.overwrite);
    // An earlier file keeps its name, untouched, until a complete result takes it over.
    Result<PartialOutput> partial = PartialOutput::create(m_target, m_jobId);
    if (!partial)
        return Failure{StepEnd{EndCause::Failed, -1, partial.error(), {}}};
    return std::move(*partial);
}

Result<void, Job::StepEnd> Job::JoinSources(const QStringList &options) {
    const bool copy = m_inputs.output.copy;
    beginProgress(copy ? QCoreApplication::translate("JobSteps", "Joining as they are:")
                       : QCoreApplication::translate("JobSteps", "Joining in one pass:"));

    // Nothing is written into it, but it is this job's mark in the temp folder as in two phases,
    // and the leftovers of programs that are gone go now as they would then.
    if (const Result<void, StepEnd> made = MakeWorkFolder(); !made)
        return made;

    QStringList sources;
    std::vector<QStringList> cuts;
    std::vector<double> lengths;
    const int rows = m_view.rowCount();
    for (int row = 0; row < rows; ++row) {
        sources.append(m_view.rowFile(row));
        cuts.push_back(rowCut(row));
        lengths.push_back(rowLength(row));
    }
    pump();
    if (FJobState == jsStopRequested)
        return Failure{StepEnd{EndCause::Stopped, -1, {}, {}}};
    for (int row = 0; row < rows; ++row) {
        if (const std::optional<StepEnd> changed = rowChanged(row, false))
            return Failure{*changed};
    }

    Result<PartialOutput, StepEnd> partial = CreatePartialOutput();
    if (!partial)
        return Failure{partial.error()};

    // Rows are marked as the run reaches them and stay marked until the output is complete: what
    // was read of them is in no file of its own.
    int reading = -1;
    const auto reach = [&](int row) {
        if (row <= reading)
            return;
        for (int next = reading + 1; next <= row; ++next)
            m_view.setRowStatus(next, status::Joining);
        reading = row;
        m_view.setConvertingFile(platform::ExtractFileName(m_view.rowFile(row)));
    };
    reach(rows > 0 ? 0 : -1);
    double current = 0;
    PositionReader reader;
    const EncoderCommand command =
        copy ? CopyCommand(sources, partial->path(), options, cuts)
             : OnePassCommand(sources, partial->path(), options, m_inputs.output.frameRate,
                              m_inputs.evenLoudness, cuts, m_inputs.fadeJoints);
    const RunOutcome run = RunEncoder(command, reader, [&](const QString &positionText) {
        current = JoiningPosition(current, PositionSeconds(positionText));
        const OnePassPlace place = OnePassProgress(current, lengths);
        reach(place.row);
        apply(place.bars);
    });
    // Read to their ends, but perhaps not the clips that were added: cut short as they were read.
    for (int row = 0; run.end == RunEnd::Completed && row < rows; ++row) {
        if (std::optional<StepEnd> changed = rowChanged(row, true)) {
            if (const Result<void> discarded = partial->discard(); !discarded)
                changed->note = discarded.error();
            return Failure{*changed};
        }
    }
    const Result<void, StepEnd> finished = FinishOutput(*partial, run, reading);
    // A run that completed into an output that was taken away: no row is to blame.
    if (finished || finished.error().cause != EndCause::Failed ||
        (run.end == RunEnd::Completed && finished.error().row < 0))
        return finished;
    StepEnd failed = finished.error();
    failed.row = OnePassFailedRow(sources, reading, failed.reason);
    return Failure{failed};
}

Result<void, Job::StepEnd> Job::MakeWorkFolder() {
    const Result<QString> temp = PrepareTempFolder(m_inputs.tempFolder, m_inputs.defaultTempFolder);
    if (!temp)
        return Failure{StepEnd{EndCause::NoTempFolder, -1, temp.error(), {}}};
    removeLeftovers(*temp);
    Result<WorkFolder> work = WorkFolder::create(*temp, m_jobId);
    if (!work)
        return Failure{StepEnd{EndCause::NoTempFolder, -1, work.error(), {}}};
    m_work.emplace(std::move(work).value());
    return {};
}

Result<void, Job::StepEnd> Job::FinishOutput(PartialOutput &partial,
                                             const RunOutcome &run,
                                             int row) {
    RunEnd end = run.end;
    QString reason = run.failureText();
    // The partial file was made empty: a run that wrote nothing into it has no output. One that is
    // gone was removed under the run, with its folder or alone: the run wrote into nothing.
    const bool outputGone =
        end == RunEnd::Completed && !platform::files::fileExists(partial.path());
    if (outputGone) {
        end = RunEnd::Failed;
        const QString folder = platform::ExtractFileDir(m_target);
        reason = platform::files::folderExists(folder)
                     ? QCoreApplication::translate(
                           "JobSteps", "'%1' was removed while the output was written into it.")
                           .arg(partial.path())
                     : QCoreApplication::translate(
                           "JobSteps",
                           "The folder '%1' of the output file was removed during the "
                           "job.")
                           .arg(folder);
    } else if (end == RunEnd::Completed && !platform::files::hasContent(partial.path())) {
        end = RunEnd::Failed;
    } else if (end == RunEnd::Completed) {
        if (const Result<void> committed = partial.commit(); !committed) {
            end = RunEnd::Failed;
            reason = committed.error();
        }
    }

    if (end != RunEnd::Completed) {
        const Result<void> discarded = partial.discard();
        const QString note = discarded ? QString() : discarded.error();
        switch (end) {
            case RunEnd::NotStarted:
                return Failure{StepEnd{EndCause::NotStarted, -1, run.reason, note}};
            case RunEnd::Stopped:
                return Failure{StepEnd{EndCause::Stopped, -1, {}, note}};
            case RunEnd::Failed:
            case RunEnd::Completed:
                break;
        }
        // An output taken away under a completed run is no row's fault.
        return Failure{StepEnd{EndCause::Failed, outputGone ? -1 : row, reason, note}};
    }

    setCurrentBar(100);
    setTotalBar(100);
    m_clock.stop();
    for (int row = 0, rows = m_view.rowCount(); row < rows; ++row) {
        pump();
        m_view.setRowStatus(row, status::Complete);
    }
    removeWorkFolder();
    CompletionActions();
    return {};
}

RunOutcome Job::RunEncoder(const EncoderCommand &command,
                           PositionReader &reader,
                           const std::function<void(const QString &)> &parse) {
    const std::unique_ptr<EncoderProcess> process = m_processes();
    m_running = process.get();
    const RunOutcome outcome = engine::RunEncoder(
        *process, m_inputs.encoderPath, command.arguments, reader, m_readTimeoutMs,
        {[this] { pump(); }, [this](const QString &chunk) { m_view.setLatestChunk(chunk); }, parse,
         [this] { return FJobState == jsStopRequested; }});
    m_running = nullptr;
    return outcome;
}

}  // namespace engine
