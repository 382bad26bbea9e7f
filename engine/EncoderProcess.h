#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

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
    // False, with the reason in errorText(), when the encoder cannot be started.
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
    virtual Read read(char *buffer, std::size_t maxBytes, int timeoutMs, std::size_t *count) = 0;
    // Ends the encoder at once; no effect when it has ended.
    virtual void kill() = 0;
    // The exit status; -1 when a signal ended it; nothing when there is no process to wait for.
    virtual std::optional<int> wait() = 0;
    virtual QString errorText() const = 0;
};

using EncoderProcessFactory = std::function<std::unique_ptr<EncoderProcess>()>;

// The real child process.
class ChildEncoderProcess final : public EncoderProcess {
public:
    ChildEncoderProcess();
    ~ChildEncoderProcess() override;
    bool start(const QString &program, const QStringList &arguments) override;
    Read read(char *buffer, std::size_t maxBytes, int timeoutMs, std::size_t *count) override;
    void kill() override;
    std::optional<int> wait() override;
    QString errorText() const override;

private:
    std::unique_ptr<platform::Process> m_process;
};

EncoderProcessFactory ChildEncoderProcesses();

}  // namespace engine
