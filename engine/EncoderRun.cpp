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

RunOutcome RunEncoder(EncoderProcess &process,
                      const QString &program,
                      const QStringList &arguments,
                      PositionReader &reader,
                      int readTimeoutMs,
                      const RunHooks &hooks) {
    RunOutcome outcome;
    if (!process.start(program, arguments)) {
        outcome.end = RunEnd::NotStarted;
        return outcome;
    }
    QString output;
    char buffer[kChunkSize + 2];
    for (;;) {
        call(hooks.pump);
        std::size_t count = 0;
        const EncoderProcess::Read read = process.read(buffer, kChunkSize, readTimeoutMs, &count);
        if (read == EncoderProcess::Read::Timeout)
            continue;
        if (read == EncoderProcess::Read::Ended)
            break;
        const QString chunk = ChunkText(buffer, count);
        if (hooks.chunk)
            hooks.chunk(chunk);
        output += chunk;
        if (output.size() > 2 * kKeptOutput)
            output = output.right(kKeptOutput);
        const QString positionText = reader.take(chunk);
        if (hooks.parse)
            hooks.parse(positionText);
    }
    process.kill();
    const Result<int> status = process.wait();

    outcome.lastLine = LastNonEmptyLine(output);
    if (hooks.stopRequested && hooks.stopRequested())
        outcome.end = RunEnd::Stopped;
    else if (!status || *status != 0)
        outcome.end = RunEnd::Failed;
    else
        outcome.end = RunEnd::Completed;
    return outcome;
}

}  // namespace engine
