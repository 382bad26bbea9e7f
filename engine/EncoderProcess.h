#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {
class Process;
}

namespace engine {

// One run of the encoder as the job sees it. The job waits for output a bounded time at once,
// so that it can handle the window's events in between, and after every run kills (when still
// running) and then waits, so that no wait blocks and no process is left.
class EncoderProcess {
public:
    enum class Read { Data, Timeout, Ended };

    virtual ~EncoderProcess() = default;
    // Fails when the encoder cannot be started.
    virtual Result<void> start(const QString &program, const QStringList &arguments) = 0;
    // A failure when the output cannot be read; the output has then ended.
    virtual Result<Read> read(char *buffer,
                              std::size_t maxBytes,
                              int timeoutMs,
                              std::size_t *count) = 0;
    // Ends the encoder at once; no effect when it has ended.
    virtual void kill() = 0;
    // The exit status; a failure when a signal ended it or there is no process to wait for.
    virtual Result<int> wait() = 0;
};

using EncoderProcessFactory = std::function<std::unique_ptr<EncoderProcess>()>;

// The real child process.
class ChildEncoderProcess final : public EncoderProcess {
public:
    ChildEncoderProcess();
    ~ChildEncoderProcess() override;
    Result<void> start(const QString &program, const QStringList &arguments) override;
    Result<Read> read(char *buffer,
                      std::size_t maxBytes,
                      int timeoutMs,
                      std::size_t *count) override;
    void kill() override;
    Result<int> wait() override;

private:
    std::unique_ptr<platform::Process> m_process;
};

EncoderProcessFactory ChildEncoderProcesses();

}  // namespace engine
