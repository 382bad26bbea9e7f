#include "platform/Lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

QString reasonFor(const QString &path, int error) {
    return QCoreApplication::translate("Lock", "Unable to lock %1: %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
}

// The lock is worth something only while path still names the locked file: a cleaner that
// deleted the file between its opening and its locking leaves a lock on nothing.
bool namesTheSameFile(int fd, const QString &path) {
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(FileLock &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileLock &FileLock::operator=(FileLock &&other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

void FileLock::release() {
    // Closing the descriptor drops the lock.
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

Result<FileLock> FileLock::create(const QString &path) {
    // Close-on-exec: an encoder started meanwhile must not hold the lock after the program ends.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return Failure{reasonFor(path, errno)};
    FileLock lock(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return Failure{reasonFor(path, errno)};
    if (!namesTheSameFile(fd, path))
        return Failure{reasonFor(path, ENOENT)};
    return lock;
}

Result<std::optional<FileLock>> FileLock::tryExisting(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::optional<FileLock>();
        return Failure{reasonFor(path, errno)};
    }
    FileLock lock(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return std::optional<FileLock>();
        return Failure{reasonFor(path, errno)};
    }
    if (!namesTheSameFile(fd, path))
        return std::optional<FileLock>();
    return std::optional<FileLock>(std::move(lock));
}

}  // namespace platform
