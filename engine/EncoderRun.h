#pragma once

#include "engine/EncoderProcess.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace engine {

class PositionReader;

// How one encoder run ended.
enum class RunEnd { Completed, Stopped, Failed, NotStarted };

struct RunOutcome {
    RunEnd end = RunEnd::NotStarted;
    QString lastLine;  // the last line of the encoder's output that is not empty
    // Why the run could not start, or why it ended without an exit status of its own (a signal,
    // an output that could not be read), naming the encoder; empty otherwise.
    QString reason;

    // What a failed run tells the user: the encoder's last words, and below them why it ended
    // where that was no exit status of its own.
    QString failureText() const;
};

// What a run tells the job as it goes, and asks of it.
struct RunHooks {
    std::function<void()> pump;                          // between reads: the window's events
    std::function<void(const QString &chunk)> chunk;     // every chunk as it arrives
    std::function<void(const QString &position)> parse;  // each position the reader gives
    std::function<bool()> stopRequested;                 // Stop was pressed
};

// One run of the encoder: starts process with program and arguments, reads its output a bounded
// wait at a time until the output ends, handling the window's events between reads, then kills
// the process (when still running) before waiting for it, so that no wait blocks and no process
// is left. A run whose output ends after Stop was pressed counts as stopped, whatever its status;
// otherwise only exit status 0 completes it.
RunOutcome RunEncoder(EncoderProcess &process,
                      const QString &program,
                      const QStringList &arguments,
                      PositionReader &reader,
                      int readTimeoutMs,
                      const RunHooks &hooks);

}  // namespace engine
