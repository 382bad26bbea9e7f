/*
 * Runs one encoder process to its end and decides how it ended. RunEncoder starts the process,
 * then loops: it pumps events, reads one chunk with a bounded wait, hands the chunk to the chunk
 * hook, keeps a tail of the text, and passes the reader's position text to the parse hook. Once
 * the output ends or cannot be read, it kills and then waits. A Stop request outranks a read
 * failure, which outranks a wait failure, which outranks the exit status.
 */
#include "engine/EncoderRun.h"

#include "engine/Progress.h"

namespace engine {

namespace {

// Enough of the encoder's output to hold its last line when it fails.
constexpr qsizetype kKeptOutput = 16384;

void call(const std::function<void()> &hook) {
    if (hook)
        hook();
}

}  // namespace

// Either part stands alone when the other is empty; both empty give an empty text.
QString RunOutcome::failureText() const {
    if (reason.isEmpty())
        return lastLine;
    if (lastLine.isEmpty())
        return reason;
    return lastLine + QLatin1Char('\n') + reason;
}

RunOutcome RunEncoder(EncoderProcess &process,
                      const QString &program,
                      const QStringList &arguments,
                      PositionReader &reader,
                      int readTimeoutMs,
                      const RunHooks &hooks) {
    RunOutcome outcome;
    if (const Result<void> started = process.start(program, arguments); !started) {
        outcome.end = RunEnd::NotStarted;
        outcome.reason = started.error();
        return outcome;
    }
    QString output;
    QString unread;  // why the output could not be read to its end
    char buffer[kChunkSize + 2];
    for (;;) {
        call(hooks.pump);
        std::size_t count = 0;
        const Result<EncoderProcess::Read> read =
            process.read(buffer, kChunkSize, readTimeoutMs, &count);
        if (!read) {
            unread = read.error();
            break;
        }
        // A timeout only goes back to pumping events; the loop ends only on Ended or a read
        // failure.
        if (*read == EncoderProcess::Read::Timeout)
            continue;
        if (*read == EncoderProcess::Read::Ended)
            break;
        const QString chunk = ChunkText(buffer, count);
        if (hooks.chunk)
            hooks.chunk(chunk);
        output += chunk;
        // The kept text grows to 2 * kKeptOutput before it is cut to its last kKeptOutput
        // characters, so the cut happens once per kKeptOutput of new output: at 32769 characters
        // it drops to 16384.
        if (output.size() > 2 * kKeptOutput)
            output = output.right(kKeptOutput);
        const QString positionText = reader.take(chunk);
        if (hooks.parse)
            hooks.parse(positionText);
    }
    process.kill();
    const Result<int> status = process.wait();

    outcome.lastLine = LastNonEmptyLine(output);
    if (hooks.stopRequested && hooks.stopRequested()) {
        outcome.end = RunEnd::Stopped;
    } else if (!unread.isEmpty()) {
        // Killed above: its status says nothing of its own.
        outcome.end = RunEnd::Failed;
        outcome.reason = unread;
    } else if (!status) {
        outcome.end = RunEnd::Failed;
        outcome.reason = status.error();
    } else {
        outcome.end = *status == 0 ? RunEnd::Completed : RunEnd::Failed;
    }
    return outcome;
}

}  // namespace engine
