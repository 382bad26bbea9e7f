/*
 * Runs a child through posix_spawn with its standard output and standard error duplicated onto the
 * write end of one pipe, and its standard input either /dev/null or one end of a socket pair; the
 * parent keeps the pipe's read end and the socket's other end. read() polls and reads that pipe,
 * write() sends to the socket, and wait() reaps the child once and turns its status into an exit
 * code or a failure naming the signal. start() and the destructor both kill, close and reap
 * whatever ran before, so one object can run children one after another, and a child still running
 * when the object goes is killed.
 */
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

// Handed to posix_spawn so the child inherits the program's whole environment.
extern char **environ;

namespace platform {

namespace {

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString signalText(int signal) {
    return QString::fromLocal8Bit(::strsignal(signal));
}

}  // namespace

Process::~Process() {
    kill();
    closePipe();
    reap();
}

Result<void> Process::start(const QString &program, const QStringList &arguments, Input input) {
    kill();
    closePipe();
    reap();
    // Reset before anything can fail: a failed start leaves running() false and wait() failing
    // with "no process was started".
    m_pid = -1;
    m_reaped = false;
    m_program = QDir::toNativeSeparators(program);

    int fds[2];
    // O_CLOEXEC keeps these ends out of other programs; in the child, dup2 onto 0, 1 and 2 clears
    // the flag on the copies, so only the copies survive exec.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return Failure{QCoreApplication::translate(
                           "Process", "%1 cannot be started: no pipe for its output: %2")
                           .arg(m_program, errnoText(errno))};
    // A socket rather than a pipe for what the child reads: a write to a child that has gone
    // then fails with MSG_NOSIGNAL instead of raising SIGPIPE in the window.
    int inputFds[2] = {-1, -1};
    if (input == Input::Written &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputFds) != 0) {
        // Saved at once, because the close calls below may change errno.
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return Failure{QCoreApplication::translate(
                           "Process", "%1 cannot be started: no channel for its input: %2")
                           .arg(m_program, errnoText(error))};
    }

    // The program path is encoded as a file name, the arguments in the local 8-bit encoding;
    // argv[0] is the path as given.
    const QByteArray programBytes = QFile::encodeName(program);
    std::vector<QByteArray> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back(programBytes);
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    // Built only after storage is complete, so each pointer stays inside a byte array that
    // outlives posix_spawn.
    std::vector<char *> argv;
    for (QByteArray &bytes : storage)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams go to the same pipe end, which merges them in the order the child writes.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    if (input == Input::Written)
        posix_spawn_file_actions_adddup2(&actions, inputFds[1], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, hence errnoText(result)
    // below.
    const int result =
        ::posix_spawn(&pid, programBytes.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (inputFds[1] >= 0)
        ::close(inputFds[1]);
    if (result != 0) {
        ::close(fds[0]);
        if (inputFds[0] >= 0)
            ::close(inputFds[0]);
        return Failure{QCoreApplication::translate("Process", "%1 cannot be started: %2")
                           .arg(m_program, errnoText(result))};
    }
    m_pid = pid;
    m_readFd = fds[0];
    m_writeFd = inputFds[0];
    return {};
}

Result<void> Process::write(const char *bytes, std::size_t size) {
    const auto failed = [this](int error) {
        return Failure{QCoreApplication::translate("Process", "%1 cannot be written to: %2")
                           .arg(m_program, errnoText(error))};
    };
    // No channel: started with Input::Empty, not started, or closed after the output ended.
    if (m_writeFd < 0)
        return failed(EPIPE);
    while (size > 0) {
        // send may take only part of the bytes; the loop advances past what went. The socket
        // blocks, so this waits while the child's side is full.
        const ssize_t sent = ::send(m_writeFd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return failed(errno);
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return {};
}

Result<Process::Read> Process::read(char *buffer,
                                    std::size_t maxBytes,
                                    int timeoutMs,
                                    std::size_t *count) {
    *count = 0;
    if (m_readFd < 0)
        return Read::Ended;
    const auto unreadable = [this](int error) {
        closePipe();
        return Failure{QCoreApplication::translate("Process", "The output of %1 cannot be read: %2")
                           .arg(m_program, errnoText(error))};
    };
    // poll with timeoutMs -1 waits without limit and 0 only looks; an interrupted poll starts
    // again with the whole timeout.
    pollfd pfd{m_readFd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&pfd, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return Read::Timeout;
    if (ready < 0)
        return unreadable(errno);
    // A hang-up with nothing left to read also makes poll ready; read then gives 0 and the result
    // is Ended.
    ssize_t got;
    do {
        got = ::read(m_readFd, buffer, maxBytes);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return unreadable(errno);
    // End of file: every writer, the child and any process that inherited its output, has closed.
    // closePipe also closes the input socket, so a later write() fails with EPIPE.
    if (got == 0) {
        closePipe();
        return Read::Ended;
    }
    *count = static_cast<std::size_t>(got);
    return Read::Data;
}

void Process::kill() {
    // Never after reaping: the pid may by then belong to another process.
    if (m_pid > 0 && !m_reaped)
        ::kill(m_pid, SIGKILL);
}

int Process::reap() {
    if (m_pid <= 0 || m_reaped)
        return 0;
    pid_t got;
    do {
        // Blocks until the child ends; the status is kept in m_status for wait().
        got = ::waitpid(m_pid, &m_status, 0);
    } while (got < 0 && errno == EINTR);
    // m_reaped stays false, so a later wait() tries again.
    if (got < 0)
        return errno;
    m_reaped = true;
    return 0;
}

Result<int> Process::wait() {
    if (m_pid <= 0)
        return Failure{
            QCoreApplication::translate("Process", "No process was started to wait for")};
    // reap() returns 0 at once once reaped, so each later wait() gives the same stored status. A
    // nonzero exit is a value, not a failure: exit 3 returns 3.
    if (const int error = reap())
        return Failure{QCoreApplication::translate("Process", "%1 cannot be waited for: %2")
                           .arg(m_program, errnoText(error))};
    if (WIFEXITED(m_status))
        return WEXITSTATUS(m_status);
    // Without WUNTRACED waitpid reports only ended children, so a child that did not exit was
    // signalled; after kill() this is signal 9.
    const int signal = WTERMSIG(m_status);
    return Failure{QCoreApplication::translate("Process", "%1 was ended by signal %2 (%3)")
                       .arg(m_program)
                       .arg(signal)
                       .arg(signalText(signal))};
}

void Process::closePipe() {
    if (m_readFd >= 0) {
        ::close(m_readFd);
        m_readFd = -1;
    }
    if (m_writeFd >= 0) {
        ::close(m_writeFd);
        m_writeFd = -1;
    }
}

void LowerThreadPriority() {
    // On Linux a thread has a nice value of its own; raising it needs no privilege.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

}  // namespace platform
