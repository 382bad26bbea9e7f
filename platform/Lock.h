#pragma once

#include "base/Result.h"

#include <QString>

#include <optional>

namespace platform {

// An exclusive lock on a file, held through an open descriptor for as long as the object lives.
// The system drops it when its process ends in any way, SIGKILL included, so a file whose lock
// can be taken belongs to no running program.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock();

    // Creates a new file at path (never an existing one) and locks it.
    static Result<FileLock> create(const QString &path);
    // Locks an existing file without waiting. None when another holder has the lock, or the file
    // went away meanwhile; the failure when it cannot be opened.
    static Result<std::optional<FileLock>> tryExisting(const QString &path);

    bool held() const { return m_fd >= 0; }
    // Lets go of the lock (the file stays).
    void release();

private:
    explicit FileLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace platform
