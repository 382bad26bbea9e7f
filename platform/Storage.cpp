/*
 * Answers a folder's free space with statvfs and stat, and proves a folder writable by creating
 * and deleting a hidden probe file in it. The real Storage is only reached through realStorage(),
 * so the services can swap it for a fake.
 */
#include "platform/Storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

class StatvfsStorage final : public Storage {
public:
    Result<FreeSpace> freeSpace(const QString &folder) override {
        const QByteArray name = QFile::encodeName(folder);
        struct statvfs space;
        struct stat info;
        // Both calls must succeed; errno is that of whichever failed.
        if (::statvfs(name.constData(), &space) != 0 || ::stat(name.constData(), &info) != 0) {
            const int error = errno;
            return Failure{
                QCoreApplication::translate("Storage", "Unable to read the free space of %1: %2")
                    .arg(QDir::toNativeSeparators(folder), systemReason(error))};
        }
        // st_dev tells file systems apart where device names do not (every tmpfs is "tmpfs"),
        // and is shared by the bind mounts of one file system.
        return FreeSpace{QString::number(qulonglong(info.st_dev)),
                         qint64(space.f_bavail) * qint64(space.f_frsize)};
    }
};

}  // namespace

std::shared_ptr<Storage> realStorage() {
    return std::make_shared<StatvfsStorage>();
}

Result<void> tryCreateFile(const QString &folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    QString path;
    int fd = -1;
    int error = 0;
    // O_EXCL: a name that is taken, by a file or anything else, is never touched; another is
    // drawn.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The pid and a random 64-bit number as 16 zero-padded hex digits: pid 4242 with 0xab
        // gives ".splicora-probe-4242-00000000000000ab".
        path = QDir(folder).filePath(
            QStringLiteral(".splicora-probe-%1-%2")
                .arg(::getpid())
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    0600);
        // Read at once, before anything else can change errno.
        error = errno;
        // Only a taken name draws another; any other error ends the attempts, and after 16 taken
        // names the error reported is EEXIST.
        if (fd >= 0 || error != EEXIST)
            break;
    }
    if (fd < 0) {
        return Failure{QCoreApplication::translate("Storage", "Unable to create a file in %1: %2")
                           .arg(shown, systemReason(error))};
    }
    ::close(fd);
    // When this fails the probe file stays behind, and the failure names its path rather than the
    // folder.
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        error = errno;
        return Failure{
            QCoreApplication::translate("Storage", "Unable to delete the test file %1: %2")
                .arg(QDir::toNativeSeparators(path), systemReason(error))};
    }
    return {};
}

}  // namespace platform
