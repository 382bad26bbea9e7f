#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::files {

bool fileExists(const QString &path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

bool folderExists(const QString &path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool isRegularFile(const QString &path) {
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<QString> createFolder(const QString &path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return std::nullopt;
    const int error = errno;
    return QObject::tr("Unable to create the folder %1: %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
}

bool deleteFile(const QString &path) {
    return QFile::remove(path);
}

bool renameFile(const QString &from, const QString &to, QString *error) {
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        if (error)
            *error = QObject::tr("%1 already exists").arg(QDir::toNativeSeparators(to));
        return false;
    }
    // rename(2) itself: a copy in its place could fail halfway and leave two halves.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

std::optional<QByteArray> readAll(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace platform::files
