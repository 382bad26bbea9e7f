#include "engine/Job.h"

#include "engine/Files.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QCoreApplication>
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
        CheckStart({m_view.rowCount(), inputs.outputFile, inputs.outputExt, inputs.overwrite,
                    inputs.output.copy, inputs.clips, inputs.currentFolder});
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
    std::vector<qint64> sizes;
    for (const CopyClip &clip : inputs.clips)
        sizes.push_back(clip.facts && clip.facts->fileSize ? *clip.facts->fileSize : 0);
    const bool oneRun = inputs.onePass || inputs.output.copy;
    if (const Result<void, StartMessage> folders =
            CheckFolders({state.outputFile, inputs.tempFolder, inputs.defaultTempFolder,
                          EstimateSpace(lengths, inputs.output, oneRun, sizes)});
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
    if (oneRun) {
        if (const Result<void, StepEnd> joined = JoinSources(options); !joined)
            endEarly(Phase::Joining, joined.error());
    } else if (const Result<void, StepEnd> converted = ConvertFiles(m_inputs.output); !converted) {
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
    message(QCoreApplication::translate("Job", "Complete"),
            QCoreApplication::translate("Job", "The joining is completed successfully."),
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
