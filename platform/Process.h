#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <cstddef>

namespace platform {

// A child process whose standard output and standard error arrive merged through one pipe. The
// arguments go to it as a list: no shell, no splitting, so a path with blanks or quotes stays one
// argument. Its standard input is empty, or a channel that write() feeds.
class Process {
public:
    enum class Read { Data, Timeout, Ended };
    enum class Input { Empty, Written };

    Process() = default;
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // Fails when the pipe or the process cannot be made; the reason names the program.
    Result<void> start(const QString &program,
                       const QStringList &arguments,
                       Input input = Input::Empty);

    // Writes all the bytes to the child's standard input (started with Input::Written). A child
    // that has gone fails it, and does not end the program.
    Result<void> write(const char *bytes, std::size_t size);

    // Reads at most maxBytes into buffer (count says how many came), waiting at most timeoutMs
    // for something to arrive. Ended once the child and everything it started have closed the
    // pipe; a failure when the pipe cannot be read, after which it is closed.
    Result<Read> read(char *buffer, std::size_t maxBytes, int timeoutMs, std::size_t *count);

    // Ends the child at once (SIGKILL). No effect when it has already ended.
    void kill();

    // Waits for the child and gives its exit status; a failure, naming the program, when a
    // signal ended it or no child was started.
    Result<int> wait();

    bool running() const { return m_pid > 0 && !m_reaped; }

private:
    void closePipe();
    // Waits for the child once; the errno of a wait that failed, else 0.
    int reap();

    QString m_program;  // as the failures name it
    pid_t m_pid = -1;
    int m_readFd = -1;
    int m_writeFd = -1;
    bool m_reaped = false;
    int m_status = 0;
};

// Gives the calling thread a lower priority than the window's, for work in the background that
// must not take the processor from the window while both want it. Nothing changes where the
// system does not allow it; the work only goes on at the same priority.
void LowerThreadPriority();

}  // namespace platform
