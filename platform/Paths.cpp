#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace platform {

namespace {

QChar separator() {
    return QDir::separator();
}

// Plain, visible files only: without QDir::Hidden names starting with "." stay out, and without
// QDir::System so do FIFOs, sockets and devices, which a reader would block on or choke on.
// The plain, visible files of folder whose names are no UTF-8, named as Qt reads such bytes (each
// byte that is no character a U+FFFD). Qt's listing passes over them without a word.
QStringList filesQtCannotName(const QString &folder) {
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const QString named = QFile::decodeName(name);
        struct stat status {};
        if (!name.startsWith('.') && QFile::encodeName(named) != name &&
            ::fstatat(::dirfd(dir), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode))
            names.append(named);
    }
    ::closedir(dir);
    return names;
}

enum class Unnamed { Left, Listed };

Result<QStringList> listPlainFiles(const QString &folder,
                                   const std::function<bool(const QString &)> &keep,
                                   Unnamed unnamed = Unnamed::Left) {
    // An empty folder text would make QDir list the working folder, which nobody asked for.
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return Failure{QCoreApplication::translate("Paths", "Unable to list the folder %1")
                           .arg(QDir::toNativeSeparators(folder))};

    QStringList names;
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    if (unnamed == Unnamed::Listed)
        entries += filesQtCannotName(folder);
    for (const QString &name : entries) {
        if (keep(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

}  // namespace

bool LessIgnoringCase(const QString &a, const QString &b) {
    // Letter case first decides nothing; names that differ only in case (both can exist here)
    // still come in a fixed order.
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

QString IncludeBackslash(const QString &path) {
    if (path.isEmpty() || path.endsWith(separator()))
        return path;
    return path + separator();
}

QString FullPath(const QString &path, const QString &folder) {
    if (path.isEmpty() || folder.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir::cleanPath(folder + separator() + path);
}

QString RemoveFileExt(const QString &name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.first(dot);
}

Result<QStringList> ListFilesByExt(const QString &folder, const QString &ext) {
    const QString wanted = ext.toLower();
    return listPlainFiles(folder, [&wanted](const QString &name) {
        return ExtractFileExt(name).toLower() == wanted;
    });
}

QString ExtractFileDir(const QString &path) {
    const qsizetype last = path.lastIndexOf(separator());
    if (last < 0)
        return QString();
    // A root or a doubled separator keeps its last separator: "/" alone still names a folder.
    if (last == 0 || path[last - 1] == separator())
        return path.first(last + 1);
    return path.first(last);
}

QString ExtractFileName(const QString &path) {
    return path.sliced(path.lastIndexOf(separator()) + 1);
}

QString ExtractFileExt(const QString &path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || path.indexOf(separator(), dot) >= 0)
        return QString();
    return path.sliced(dot);
}

QStringList ListFilesByMask(const QString &folder, const QString &mask) {
    QList<QRegularExpression> patterns;
    for (const QString &part : mask.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                           QRegularExpression::CaseInsensitiveOption));
    }
    if (patterns.isEmpty())
        return {};
    return listPlainFiles(
               folder,
               [&patterns](const QString &name) {
                   return std::any_of(
                       patterns.cbegin(), patterns.cend(),
                       [&name](const QRegularExpression &re) { return re.match(name).hasMatch(); });
               },
               Unnamed::Listed)
        .valueOr({});
}

}  // namespace platform
