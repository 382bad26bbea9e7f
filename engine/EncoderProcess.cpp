/*
 * Adapts a platform::Process to the EncoderProcess interface: each call forwards to the process
 * the object owns from its construction, and read turns the platform's read outcome into the
 * encoder's own enum, passing failures through unchanged. ChildEncoderProcesses returns a factory
 * that makes a new child for each call.
 */
#include "engine/EncoderProcess.h"

#include "platform/Process.h"

namespace engine {

ChildEncoderProcess::ChildEncoderProcess() : m_process(std::make_unique<platform::Process>()) {}

ChildEncoderProcess::~ChildEncoderProcess() = default;

Result<void> ChildEncoderProcess::start(const QString &program, const QStringList &arguments) {
    return m_process->start(program, arguments);
}

Result<EncoderProcess::Read> ChildEncoderProcess::read(char *buffer,
                                                       std::size_t maxBytes,
                                                       int timeoutMs,
                                                       std::size_t *count) {
    const Result<platform::Process::Read> read =
        m_process->read(buffer, maxBytes, timeoutMs, count);
    if (!read)
        return Failure{read.error()};
    switch (*read) {
        case platform::Process::Read::Data:
            return Read::Data;
        case platform::Process::Read::Timeout:
            return Read::Timeout;
        case platform::Process::Read::Ended:
            // Ended leaves the switch for the return below, so every path of the function returns
            // a value.
            break;
    }
    return Read::Ended;
}

void ChildEncoderProcess::kill() {
    m_process->kill();
}

Result<int> ChildEncoderProcess::wait() {
    return m_process->wait();
}

EncoderProcessFactory ChildEncoderProcesses() {
    return [] { return std::make_unique<ChildEncoderProcess>(); };
}

}  // namespace engine
