/*
 * Test doubles that let a job run without a real encoder or window. Process implements the encoder
 * process by replaying a list of Steps. Encoder hands out one Process per start through its
 * factory, and View implements the job's view by recording every call. All Processes of one
 * Encoder share its Log, which counts starts, kills, waits and processes dropped without a wait,
 * so a test can check how the job handles its processes. Each Process also writes marker text to
 * the file after "-o" so a test can tell a finished output from a partial one.
 */
#pragma once

// A scripted encoder and a recording window for job tests: the encoder hands out chosen chunks,
// silences, exit statuses and actions (a Stop between two chunks), so that every path of a job
// can be driven without timing luck.

#include "engine/EncoderProcess.h"
#include "engine/JobView.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace scripted {

// Only the field matching kind is read: bytes for Chunk, action for Action, status for Exit.
struct Step {
    // Crash: the encoder dies of a signal; Unreadable: its output cannot be read any further.
    enum class Kind { Chunk, Silence, Action, Exit, Crash, Unreadable };
    Kind kind;
    QByteArray bytes;
    std::function<void()> action;
    int status = 0;
};

// The builders leave the unused fields empty so a script reads as a plain list of calls.
inline Step chunk(const QByteArray &bytes) {
    return {Step::Kind::Chunk, bytes, {}, 0};
}
inline Step silence() {
    return {Step::Kind::Silence, {}, {}, 0};
}
inline Step action(std::function<void()> f) {
    return {Step::Kind::Action, {}, std::move(f), 0};
}
inline Step exitWith(int status) {
    return {Step::Kind::Exit, {}, {}, status};
}
inline Step crash() {
    return {Step::Kind::Crash, {}, {}, 0};
}
inline Step unreadable() {
    return {Step::Kind::Unreadable, {}, {}, 0};
}

// One run of the encoder.
struct EncoderRun {
    std::vector<Step> steps;
    // A failed start writes nothing and does not mark the process started, so no wait is owed for
    // it.
    bool cannotStart = false;
    // Writes "partial" to the file after "-o" when it starts and "+complete" when it exits 0.
    bool writesOutput = true;
};

// A run that prints the given positions and ends with status.
inline EncoderRun runThrough(const std::vector<double> &positions, int status = 0) {
    // Each position gets one decimal, so 2.5 becomes "Pos: 2.5s  30f ( 9%)\r"; the frame and
    // percent text stay the same for every position.
    EncoderRun run;
    for (double p : positions)
        run.steps.push_back(chunk("Pos: " + QByteArray::number(p, 'f', 1) + "s  30f ( 9%)\r"));
    run.steps.push_back(exitWith(status));
    return run;
}

struct Started {
    QString program;
    QStringList arguments;
};

// Process holds this by reference, so an Encoder's Log must outlive every Process it made.
struct Log {
    std::vector<Started> starts;
    int kills = 0;
    int waits = 0;
    int waitsBeforeKill = 0;  // a wait that could block: must stay 0
    int neverWaited = 0;      // processes left behind: must stay 0
};

// Returns a null QString when "-o" is missing or is the last argument.
inline QString outputOf(const QStringList &arguments) {
    const qsizetype at = arguments.indexOf("-o");
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

class Process final : public engine::EncoderProcess {
public:
    Process(EncoderRun run, Log &log) : m_run(std::move(run)), m_log(log) {}
    ~Process() override {
        // A started process destroyed before any wait is counted as left behind.
        if (m_started && !m_waited)
            ++m_log.neverWaited;
    }

    Result<void> start(const QString &program, const QStringList &arguments) override {
        // Failed starts are logged too, so tests can count attempts.
        m_log.starts.push_back({program, arguments});
        if (m_run.cannotStart)
            return Failure{program +
                           QStringLiteral(" cannot be started: No such file or directory")};
        m_program = program;
        m_started = true;
        m_output = outputOf(arguments);
        if (m_run.writesOutput)
            write(QIODevice::WriteOnly, "partial");
        return {};
    }

    // Steps are consumed until one hands the caller something: a chunk returns data, a silence a
    // timeout, an unreadable step a failure. Actions, exits and crashes run and the loop goes on,
    // so an action placed between two chunks runs inside the read that returns the second. The
    // timeout argument is ignored.
    Result<Read> read(char *buffer, std::size_t maxBytes, int, std::size_t *count) override {
        *count = 0;
        while (!m_ended && !m_killed && m_next < m_run.steps.size()) {
            const Step &step = m_run.steps[m_next++];
            switch (step.kind) {
                case Step::Kind::Chunk: {
                    // A chunk longer than maxBytes is cut to fit; the rest of that step is not
                    // handed out later.
                    const std::size_t n = std::min<std::size_t>(maxBytes, step.bytes.size());
                    std::copy_n(step.bytes.constData(), n, buffer);
                    *count = n;
                    return Read::Data;
                }
                case Step::Kind::Silence:
                    return Read::Timeout;
                case Step::Kind::Action:
                    step.action();
                    break;
                case Step::Kind::Exit:
                    m_status = step.status;
                    m_ended = true;
                    // Only a zero status completes the file, so a failing run leaves just
                    // "partial".
                    if (m_status == 0 && m_run.writesOutput)
                        write(QIODevice::Append, "+complete");
                    break;
                case Step::Kind::Crash:
                    m_crashed = true;
                    m_ended = true;
                    break;
                case Step::Kind::Unreadable:
                    return Failure{QStringLiteral("The output of ") + m_program +
                                   QStringLiteral(" cannot be read: Input/output error")};
            }
        }
        // Running out of steps also counts as ended, and a later wait then returns status 0.
        m_ended = true;
        return Read::Ended;
    }

    // A kill always marks the wait that follows as unable to block, but only a still-running
    // process is turned into a signal failure.
    void kill() override {
        ++m_log.kills;
        m_killedBeforeWait = true;
        if (!m_ended)
            m_killed = true;
    }

    // A wait counts as possibly blocking when the process was neither killed nor ended. A kill
    // takes precedence over a crash, and otherwise the scripted status is returned.
    Result<int> wait() override {
        ++m_log.waits;
        if (!m_killedBeforeWait && !m_ended)
            ++m_log.waitsBeforeKill;
        m_waited = true;
        if (m_killed)
            return Failure{m_program + QStringLiteral(" was ended by signal 9 (Killed)")};
        if (m_crashed)
            return Failure{m_program +
                           QStringLiteral(" was ended by signal 11 (Segmentation fault)")};
        return m_status;
    }

private:
    void write(QIODevice::OpenMode mode, const QByteArray &bytes) {
        QFile file(m_output);
        if (file.open(mode))
            file.write(bytes);
    }

    EncoderRun m_run;
    Log &m_log;
    QString m_program;
    QString m_output;
    // Index of the next step to run; steps are never replayed.
    std::size_t m_next = 0;
    bool m_started = false;
    bool m_ended = false;
    bool m_killed = false;
    bool m_crashed = false;
    bool m_killedBeforeWait = false;
    bool m_waited = false;
    int m_status = 0;
};

// Hands out the scripted runs in order; a run that was not scripted ends at once with 0.
struct Encoder {
    std::deque<EncoderRun> runs;
    Log log;

    // The factory captures this, so the Encoder must outlive the factory and every Process it
    // makes.
    engine::EncoderProcessFactory factory() {
        return [this]() -> std::unique_ptr<engine::EncoderProcess> {
            EncoderRun run;
            if (!runs.empty()) {
                run = std::move(runs.front());
                runs.pop_front();
            } else {
                // An unscripted run exits 0 at once and, with writesOutput left on, still writes a
                // complete output file.
                run.steps = {exitWith(0)};
            }
            return std::make_unique<Process>(std::move(run), log);
        };
    }
};

struct Row {
    QString file;
    double length = 0;
    // Each row starts with status "OK" unless the test sets one.
    QString status = "OK";
};

// The window as the job sees it, recording what the job does to it.
class View final : public engine::JobView {
public:
    std::vector<Row> rows;
    // Every status change with its row, in order, while rows keeps only the last one.
    std::vector<std::pair<int, QString>> statusLog;
    QString processTitle;
    bool convertingFileVisible = false;
    QString convertingFile;
    // -1 until the job sets that bar.
    int currentBar = -1, totalBar = -1;
    QString currentLabel, totalLabel;
    // Every bar position the job set, in order.
    std::vector<int> currentBars, totalBars;
    // The "<unset>" text shows whether setClockTexts was ever called.
    QString elapsed = "<unset>", remaining = "<unset>";
    bool progressShown = false;
    // Counts only the calls that show the progress area.
    int progressShows = 0;
    bool controlsEnabled = true;
    int disables = 0, enables = 0;
    QString outputText;
    QStringList focus;
    int closes = 0;
    std::function<void()> onClose;

    QStringList statuses() const {
        QStringList list;
        for (const Row &row : rows)
            list.append(row.status);
        return list;
    }

    int rowCount() const override { return static_cast<int>(rows.size()); }
    QString rowFile(int row) const override { return rows.at(row).file; }
    // Always returns a value, so the job never sees an unknown length from this view.
    std::optional<double> rowLengthSeconds(int row) const override { return rows.at(row).length; }
    // at() throws on a bad row, which fails the test.
    void setRowStatus(int row, const QString &status) override {
        rows.at(row).status = status;
        statusLog.emplace_back(row, status);
    }
    void setProcessTitle(const QString &text) override { processTitle = text; }
    void setConvertingFileVisible(bool visible) override { convertingFileVisible = visible; }
    void setConvertingFile(const QString &name) override { convertingFile = name; }
    void setCurrentProgress(int position, const QString &label) override {
        currentBar = position;
        currentLabel = label;
        currentBars.push_back(position);
    }
    void setTotalProgress(int position, const QString &label) override {
        totalBar = position;
        totalLabel = label;
        totalBars.push_back(position);
    }
    void setClockTexts(const QString &e, const QString &r) override {
        elapsed = e;
        remaining = r;
    }
    void showProgressArea(bool progress) override {
        progressShown = progress;
        progressShows += progress;
    }
    QString latestChunk;
    void setLatestChunk(const QString &chunk) override { latestChunk = chunk; }
    void DisableTaskControls() override {
        controlsEnabled = false;
        ++disables;
    }
    void EnableTaskControls() override {
        controlsEnabled = true;
        ++enables;
    }
    void setOutputFileText(const QString &text) override { outputText = text; }
    void focusTaskList() override { focus.append("list"); }
    void focusOutputFile() override { focus.append("output"); }
    // onClose lets a test act at the moment the job closes the window.
    void closeWindow() override {
        ++closes;
        if (onClose)
            onClose();
    }
    QWidget *dialogOwner() override { return nullptr; }
    bool active = true;
    bool windowActive() const override { return active; }
    // The power-off countdown runs out unless told otherwise.
    bool countdownRunsOut = true;
    int countdowns = 0;
    std::function<void()> onCountdown;
    // Counts the call and runs the hook before answering, so a test can act during the countdown.
    bool countDownToPowerOff() override {
        ++countdowns;
        if (onCountdown)
            onCountdown();
        return countdownRunsOut;
    }
};

}  // namespace scripted
