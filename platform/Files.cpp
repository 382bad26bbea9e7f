/*
 * Checks and changes files and folders by path and reports each failure as text for the user, with
 * the path in native separators. Some functions go through Qt's file classes; others call POSIX
 * directly on the path in its file-system encoding. The functions share no state; removeFolder
 * walks a tree through folderEntries and deleteFile.
 */
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::files {

bool fileExists(const QString &path) {
    const QFileInfo info(path);
    // An empty path is never a file, and a folder is not one either.
    return !path.isEmpty() && info.exists() && !info.isDir();
}

QDateTime modifiedTime(const QString &path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() ? info.lastModified() : QDateTime();
}

std::optional<FileStamp> fileStamp(const QString &path) {
    struct stat info;
    // stat follows links, so a dangling link or a missing file gives no stamp.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // The modification time becomes one count of nanoseconds, so 2 s and 5 ns give 2000000005.
    return FileStamp{qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                     quint64(info.st_ino), quint64(info.st_dev)};
}

bool folderExists(const QString &path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool isRegularFile(const QString &path) {
    struct stat info;
    // stat follows a link, so a link to a plain file counts as one.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool hasContent(const QString &path) {
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size > 0;
}

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

Result<void> createFolder(const QString &path) {
    // The mode 0777 is narrowed by the process's umask.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return {};
    // errno is kept at once, because the translation calls after it may overwrite it.
    const int error = errno;
    return Failure{QCoreApplication::translate("Files", "Unable to create the folder %1: %2")
                       .arg(QDir::toNativeSeparators(path), systemReason(error))};
}

Result<void> deleteFile(const QString &path) {
    QFile file(path);
    if (file.remove())
        return {};
    return Failure{QCoreApplication::translate("Files", "Unable to delete %1: %2")
                       .arg(QDir::toNativeSeparators(path), file.errorString())};
}

Result<void> renameFile(const QString &from, const QString &to) {
    // exists() follows links and misses a dangling one, which rename(2) would still replace, so
    // the link itself is checked too.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return Failure{QCoreApplication::translate("Files", "%1 already exists")
                           .arg(QDir::toNativeSeparators(to))};
    // rename(2) itself: a copy in its place could fail halfway and leave two halves.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return Failure{systemReason(errno)};
}

Result<void> replaceFile(const QString &from, const QString &to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    const int error = errno;
    return Failure{QCoreApplication::translate("Files", "Unable to rename %1 to %2: %3")
                       .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
                            systemReason(error))};
}

Result<void> removeFolder(const QString &path) {
    // Children go first, because rmdir removes only an empty folder; the first failure is returned
    // and leaves the rest in place.
    for (const QString &name : folderEntries(path)) {
        const QString entry = path + QLatin1Char('/') + name;
        const QFileInfo info(entry);
        const Result<void> removed =
            info.isDir() && !info.isSymLink() ? removeFolder(entry) : deleteFile(entry);
        if (!removed)
            return removed;
    }
    if (::rmdir(QFile::encodeName(path).constData()) == 0)
        return {};
    const int error = errno;
    return Failure{QCoreApplication::translate("Files", "Unable to delete the folder %1: %2")
                       .arg(QDir::toNativeSeparators(path), systemReason(error))};
}

QStringList folderEntries(const QString &path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

Result<QByteArray> readAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{file.errorString()};
    return file.readAll();
}

Result<void> checkReadable(const QString &path) {
    // Not blocking: opening a pipe for reading would wait for its writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A failed open gives only the system's reason; nothing is read from a file that opens.
    if (fd < 0)
        return Failure{systemReason(errno)};
    ::close(fd);
    return {};
}

}  // namespace platform::files
