#pragma once

#include "base/Result.h"
#include "engine/CommandLines.h"
#include "engine/EncoderProcess.h"
#include "engine/EncoderRun.h"
#include "engine/Files.h"
#include "engine/JobClock.h"
#include "engine/JobDesktop.h"
#include "engine/JobEnding.h"
#include "engine/JobView.h"
#include "engine/Progress.h"
#include "engine/StartChecks.h"
#include "profiles/OutputOptions.h"
#include "tasks/CopyCheck.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

enum TJobState { jsIdle = 0, jsRunning = 1, jsStopRequested = 2 };

// Everything a job needs besides the window, read when Start is pressed.
struct JobInputs {
    // The output's options, built when Start is pressed: the conversions' frame size, the
    // joining's options, the room the job needs.
    profiles::OutputOptions output;
    QString tempFolder;         // the temp folder setting, as typed
    QString defaultTempFolder;  // the fallback temp folder, ending in a separator
    QString encoderPath;
    QString outputFile;     // the output file box's text
    QString outputExt;      // "." and the profile's type
    QString currentFolder;  // where a relative output file is taken from
    OverwritePolicy overwrite = OverwritePolicy::Ask;
    bool turnOff = false;  // completion actions, in this order of precedence
    bool exitProgram = false;
    bool openFolder = false;
    // One encoder run reads the rows' files and writes the output: no conversions, no
    // intermediate files.
    bool onePass = false;
    // Every input's sound is measured and given the gain that brings all of them to one loudness.
    bool evenLoudness = false;
    // The joining fades the picture through black and the sound out and in at every joint.
    bool fadeJoints = false;
    // The rows as probing found them, in list order: a copy (output.copy) starts only when they
    // match, and needs room for their own sizes.
    std::vector<CopyClip> clips;
};

// One job at a time: Start's checks, the conversion of every row, the joining, the completion
// action; or, in one pass, a single run that joins the rows' files, then the completion action. A
// copy is such a run too, whatever the one-pass setting.
// Start returns when the job is over; meanwhile the window's events are handled between reads of
// the encoder's output, so Stop, the clock and painting go on.
class Job final {
public:
    explicit Job(JobView &view, EncoderProcessFactory processes = ChildEncoderProcesses());
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // The Start command. False when a check refused (or a job is already active).
    bool Start(const JobInputs &inputs);
    // The Stop command: acts only while a step runs.
    void Stop();
    // The window is asked to close. True when it may close now; otherwise the job is stopped and
    // the window closed (closeWindow) once the job is over, and the close must be ignored.
    bool RequestClose();

    TJobState state() const { return FJobState; }
    bool active() const { return m_active; }
    JobClock &clock() { return m_clock; }

    // For tests: the longest wait for the encoder's output, and what handles the window's
    // events between reads.
    void setReadTimeoutMs(int ms) { m_readTimeoutMs = ms; }
    void setPump(std::function<void()> pump) { m_pump = std::move(pump); }

private:
    // Why a phase ended before its work was done.
    struct StepEnd {
        EndCause cause = EndCause::Failed;
        int row = -1;    // the row being converted, when the conversion ended
        QString reason;  // the encoder's last line or the file system's reason
        QString note;    // what the user must know besides, such as where an earlier output is
    };

    // The steps (JobSteps.cpp). Each gives nothing on success, or why it ended early.
    Result<void, StepEnd> ConvertFiles(const profiles::OutputOptions &output);
    Result<void, StepEnd> JoinFiles(const QStringList &options);
    Result<void, StepEnd> JoinSources(const QStringList &options);
    // A row's play time in seconds; one that is not known counts as none.
    double rowLength(int row) const;
    // What trims the row's clip on a command line: nothing for a clip joined whole.
    QStringList rowCut(int row) const;
    // Why the row's file is not the one the list shows any more: it was written, cut short or
    // replaced since it was added. Before its run a missing file is left to the encoder, which
    // says why it cannot read it (missingCounts false); after the run it counts as a change.
    std::optional<StepEnd> rowChanged(int row, bool missingCounts) const;
    // The temp folder prepared, its leftovers gone and this job's work folder made in it.
    Result<void, StepEnd> MakeWorkFolder();
    // The output's name under the overwrite rules, and the partial file the run writes first.
    Result<PartialOutput, StepEnd> CreatePartialOutput();
    // The joining run in partial has ended: its output takes the target's name, or goes. row is
    // the row a failure names (-1 for none).
    Result<void, StepEnd> FinishOutput(PartialOutput &partial, const RunOutcome &run, int row);
    RunOutcome RunEncoder(const EncoderCommand &command,
                          PositionReader &reader,
                          const std::function<void(const QString &)> &parse);
    void StopEncoder();
    // The progress area as a job's first step shows it: title, empty file name, bars at 0, clock
    // started.
    void beginProgress(const QString &title);
    void CompletionActions();
    // The system's answer to turning the computer off, during Start or after it has returned.
    void turnOffAnswered(const Result<void> &off);

    // The one way out of a job that ends before its output is complete.
    void endEarly(Phase phase, const StepEnd &end);
    void removeWorkFolder();
    void removeLeftovers(const QString &tempFolder);
    void setCurrentBar(int position);
    void setTotalBar(int position);
    void apply(const BarUpdate &update);
    void pump();
    void message(const QString &caption, const QString &text, platform::Dialogs::Icon icon);

    JobView &m_view;
    EncoderProcessFactory m_processes;
    JobClock m_clock;
    TJobState FJobState = jsIdle;
    EncoderProcess *m_running = nullptr;
    JobInputs m_inputs;
    QString m_jobId;
    std::optional<WorkFolder> m_work;  // where this job's intermediates go; none until made
    QString m_target;                  // the output file's name once the joining knows it
    // The machine kept awake, the taskbar's bar, the word at the end, turning the computer off.
    JobDesktop m_desktop{m_view};
    bool m_active = false;
    bool m_closeAfter = false;
    int m_totalBar = 0;
    int m_readTimeoutMs = 50;
    std::function<void()> m_pump;
};

}  // namespace engine
