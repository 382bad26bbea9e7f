#include "engine/Job.h"

#include "base/RowStatus.h"
#include "engine/CommandLines.h"
#include "engine/Files.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QtGlobal>

#include <vector>

namespace engine {

namespace {

using Icon = platform::Dialogs::Icon;
using Button = platform::Dialogs::Button;
using Buttons = platform::Dialogs::Buttons;

}  // namespace

Job::Job(JobView &view, EncoderProcessFactory processes)
    : m_view(view),
      m_processes(std::move(processes)),
      m_clock([this] { return m_totalBar; },
              [this](const QString &elapsed, const QString &remaining) {
                  m_view.setClockTexts(elapsed, remaining);
              }),
      m_pump(&platform::pumpMessages) {}

bool Job::Start(const JobInputs &inputs) {
    if (m_active)
        return false;
    const Result<StartGo, StartRefusal> check =
        CheckStart({m_view.rowCount(), inputs.outputFile, inputs.outputExt, inputs.overwrite});
    const StartCheckState &state =
        check ? static_cast<const StartCheckState &>(*check) : check.error();
    if (state.focusTaskList)
        m_view.focusTaskList();
    if (state.outputFile != inputs.outputFile)
        m_view.setOutputFileText(state.outputFile);
    auto focus = [this](Focus target) {
        if (target == Focus::OutputFile)
            m_view.focusOutputFile();
        else if (target == Focus::TaskList)
            m_view.focusTaskList();
    };
    if (!check) {
        const StartMessage &refusal = check.error().message;
        message(refusal.caption, refusal.text, refusal.icon);
        focus(refusal.focusAfter);
        return false;
    }
    if (const std::optional<StartMessage> &question = check->question) {
        if (platform::dialogs().message(m_view.dialogOwner(), question->caption, question->text,
                                        question->icon, Buttons::YesNo,
                                        Button::Yes) != Button::Yes) {
            focus(question->focusAfter);
            return false;
        }
    }
    // Whether the folders can take the job's files is known before anything is converted; after
    // the question, so that a No leaves even the temp folder as it was.
    std::vector<double> lengths;
    for (int row = 0; row < m_view.rowCount(); ++row)
        lengths.push_back(rowLength(row));
    if (const Result<void, StartMessage> folders =
            CheckFolders({state.outputFile, inputs.tempFolder, inputs.defaultTempFolder,
                          EstimateSpace(lengths, inputs.output, inputs.onePass)});
        !folders) {
        message(folders.error().caption, folders.error().text, folders.error().icon);
        focus(folders.error().focusAfter);
        return false;
    }

    m_inputs = inputs;
    m_inputs.outputFile = state.outputFile;
    m_active = true;
    m_closeAfter = false;
    struct Inactive {
        bool &active;
        ~Inactive() { active = false; }
    } inactive{m_active};

    m_view.DisableTaskControls();
    m_desktop.keepAwake();
    m_jobId = NewJobId();
    m_work.reset();
    m_target.clear();
    const QStringList options = profiles::RenderOutputOptions(m_inputs.output);
    if (m_inputs.onePass) {
        if (const Result<void, StepEnd> joined = JoinSources(options); !joined)
            endEarly(Phase::Joining, joined.error());
    } else if (const Result<void, StepEnd> converted = ConvertFiles(m_inputs.output.conversionSize);
               !converted) {
        endEarly(Phase::Converting, converted.error());
    } else if (const Result<void, StepEnd> joined = JoinFiles(options); !joined) {
        endEarly(Phase::Joining, joined.error());
    }
    // However the job ended, its work folder goes with it, and the machine may sleep again.
    removeWorkFolder();
    m_work.reset();
    m_desktop.letSleep();
    m_desktop.showProgress(std::nullopt);
    // While the system is asked whether it may turn off, the window stays as the countdown left
    // it: the answer closes it, or gives it back (turnOffAnswered).
    if (!m_desktop.turningOff())
        m_view.EnableTaskControls();

    m_active = false;
    if (m_closeAfter) {
        m_closeAfter = false;
        m_view.closeWindow();
    }
    return true;
}

void Job::Stop() {
    if (FJobState != jsRunning)
        return;
    FJobState = jsStopRequested;
    StopEncoder();
}

bool Job::RequestClose() {
    if (!m_active)
        return true;
    m_closeAfter = true;
    Stop();
    return false;
}

void Job::beginProgress(const QString &title) {
    m_view.setProcessTitle(title);
    m_view.setConvertingFileVisible(true);
    m_view.setConvertingFile(QString());
    m_view.setClockTexts(QString(), QString());
    setCurrentBar(0);
    setTotalBar(0);
    m_view.showProgressArea(true);
    FJobState = jsRunning;
    m_clock.start();
}

double Job::rowLength(int row) const {
    return m_view.rowLengthSeconds(row).value_or(0);
}

Result<void, Job::StepEnd> Job::ConvertFiles(const profiles::FrameSize &frameSize) {
    beginProgress(QStringLiteral("Prepare (Converting):"));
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

        const EncoderCommand command = ConversionCommand(input, m_work->intermediateFile(row),
                                                         frameSize.text, m_inputs.evenLoudness);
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
        done += length;
        m_view.setRowStatus(row, status::WaitingForJoining);
        if (row != rows - 1)
            setCurrentBar(0);
    }
    return {};
}

Result<void, Job::StepEnd> Job::JoinFiles(const QStringList &options) {
    m_view.setProcessTitle(QStringLiteral("Final Step: Joining all files..."));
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
        RunEncoder(JoiningCommand(inputs, partial->path(), options, m_inputs.evenLoudness), reader,
                   [&](const QString &positionText) {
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
    beginProgress(QStringLiteral("Joining in one pass:"));

    // Nothing is written into it, but it is this job's mark in the temp folder as in two phases,
    // and the leftovers of programs that are gone go now as they would then.
    if (const Result<void, StepEnd> made = MakeWorkFolder(); !made)
        return made;

    QStringList sources;
    std::vector<double> lengths;
    const int rows = m_view.rowCount();
    for (int row = 0; row < rows; ++row) {
        sources.append(m_view.rowFile(row));
        lengths.push_back(rowLength(row));
    }
    pump();
    if (FJobState == jsStopRequested)
        return Failure{StepEnd{EndCause::Stopped, -1, {}, {}}};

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
    const RunOutcome run =
        RunEncoder(OnePassCommand(sources, partial->path(), options, m_inputs.evenLoudness), reader,
                   [&](const QString &positionText) {
                       current = JoiningPosition(current, PositionSeconds(positionText));
                       const OnePassPlace place = OnePassProgress(current, lengths);
                       reach(place.row);
                       apply(place.bars);
                   });
    const Result<void, StepEnd> finished = FinishOutput(*partial, run, reading);
    if (finished || finished.error().cause != EndCause::Failed)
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
    // The partial file was made empty: a run that wrote nothing into it has no output.
    if (end == RunEnd::Completed && !platform::files::hasContent(partial.path())) {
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
        return Failure{StepEnd{EndCause::Failed, row, reason, note}};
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

void Job::StopEncoder() {
    if (m_running)
        m_running->kill();
}

void Job::CompletionActions() {
    m_desktop.tellEnd(JobEnd::Completed, m_target);
    if (m_inputs.turnOff) {
        // Awake through the countdown: a machine that has idled for an hour would otherwise go to
        // sleep the moment the lock goes, and never turn off.
        const bool ranOut = m_view.countDownToPowerOff();
        m_desktop.letSleep();
        if (ranOut) {
            // The system's answer decides how the job ends; the job does not wait for it.
            m_desktop.turnOff([this](const Result<void> &off) { turnOffAnswered(off); });
            return;
        }
        // Cancelled: the computer and the program stay, and the job ends as a completed one.
        FJobState = jsIdle;
        m_view.showProgressArea(false);
        return;
    }
    m_desktop.letSleep();
    if (m_inputs.exitProgram) {
        m_closeAfter = true;
        return;
    }
    message(QStringLiteral("Complete"), QStringLiteral("The joining is completed successfully."),
            Icon::Information);
    if (m_inputs.openFolder)
        platform::shell().open(platform::ExtractFileDir(m_inputs.outputFile));
    FJobState = jsIdle;
    m_view.showProgressArea(false);
}

void Job::turnOffAnswered(const Result<void> &off) {
    if (off) {
        // The window closes once no job is active: at the end of Start when it is still running.
        if (m_active)
            m_closeAfter = true;
        else
            m_view.closeWindow();
        return;
    }
    const TurnOffMessage failed = TurnOffFailedMessage(off.error());
    message(failed.caption, failed.text, Icon::Warning);
    // The computer stays on anyway: the program stays too, and the job ends as a completed one.
    FJobState = jsIdle;
    m_view.showProgressArea(false);
    // Start has returned meanwhile and left the controls to this answer.
    if (!m_active)
        m_view.EnableTaskControls();
}

void Job::endEarly(Phase phase, const StepEnd &end) {
    m_clock.stop();
    // The user reads the program's own words for an encoder that cannot start; why it could not
    // is for the log.
    if (end.cause == EndCause::NotStarted)
        qWarning("%s", qUtf8Printable(end.reason));
    const QString rowFile = end.row >= 0 ? m_view.rowFile(end.row) : QString();
    const EarlyEnding ending = PlanEarlyEnding(phase, end.cause, rowFile, end.reason);
    const QString text =
        end.note.isEmpty() ? ending.text : ending.text + QLatin1Char('\n') + end.note;
    // Before the message, which waits for a person who may be gone for hours.
    m_desktop.letSleep();
    m_desktop.tellEnd(EndOfCause(end.cause), text);
    switch (ending.rows) {
        case EarlyEnding::Rows::None:
            break;
        case EarlyEnding::Rows::Current:
            m_view.setRowStatus(end.row, ending.status);
            break;
        case EarlyEnding::Rows::All:
            for (int row = 0, rows = m_view.rowCount(); row < rows; ++row)
                m_view.setRowStatus(row, ending.status);
            break;
    }
    if (ending.deleteIntermediates)
        removeWorkFolder();
    message(ending.caption, text, ending.icon);
    m_view.showProgressArea(false);
    if (ending.idle)
        FJobState = jsIdle;
}

void Job::removeWorkFolder() {
    // A leftover in the temp folder harms nobody and nothing the user could do would change it:
    // it is logged rather than shown. The next job in that folder tries again.
    if (!m_work)
        return;
    if (const Result<void> removed = m_work->remove(); !removed)
        qWarning("%s", qUtf8Printable(removed.error()));
}

void Job::removeLeftovers(const QString &tempFolder) {
    // What a program that is gone left behind; logged like a work folder that cannot be deleted.
    for (const Result<void> &removed :
         {RemoveLeftoverWorkFolders(tempFolder),
          RemoveLeftoverPartials(platform::ExtractFileDir(m_inputs.outputFile))}) {
        if (!removed)
            qWarning("%s", qUtf8Printable(removed.error()));
    }
}

void Job::setCurrentBar(int position) {
    m_view.setCurrentProgress(position, PercentText(position));
}

void Job::setTotalBar(int position) {
    m_totalBar = position;
    m_view.setTotalProgress(position, PercentText(position));
    m_desktop.showProgress(position);
}

void Job::apply(const BarUpdate &update) {
    if (update.current)
        setCurrentBar(*update.current);
    // The total bar never goes back: a run that reports more than its row's length, or a joining
    // that starts below where the conversions ended, would otherwise pull it back.
    if (update.total && *update.total >= m_totalBar)
        setTotalBar(*update.total);
}

void Job::pump() {
    if (m_pump)
        m_pump();
}

void Job::message(const QString &caption, const QString &text, platform::Dialogs::Icon icon) {
    platform::dialogs().message(m_view.dialogOwner(), caption, text, icon, Buttons::Ok, Button::Ok);
}

}  // namespace engine
