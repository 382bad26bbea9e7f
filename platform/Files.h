#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Files and folders as the program needs them.
namespace platform::files {

bool fileExists(const QString &path);  // a file, not a folder
bool folderExists(const QString &path);
// A plain file: not a folder, pipe, socket or device, which a reader could block on.
bool isRegularFile(const QString &path);
// A plain file with at least one byte in it.
bool hasContent(const QString &path);
// Creates the last level of path; its parent must exist.
Result<void> createFolder(const QString &path);
Result<void> deleteFile(const QString &path);
// Gives a file a new name in the same file system; never replaces an existing file.
Result<void> renameFile(const QString &from, const QString &to);
// Gives a file the name of another in one rename(2), which replaces a file of that name at once:
// a reader sees the old file or the new one, never neither. Both names in one folder.
Result<void> replaceFile(const QString &from, const QString &to);
// Deletes a folder with everything in it; a link inside is deleted, never followed.
Result<void> removeFolder(const QString &path);
// The names in a folder, hidden ones too, without "." and "..".
QStringList folderEntries(const QString &path);
Result<QByteArray> readAll(const QString &path);
// When the file was last written; invalid when there is no such file.
QDateTime modifiedTime(const QString &path);
// What tells one state of a file from another: its size, when it was last written (to the
// nanosecond) and which file it is on which device. A file written, cut short or replaced by
// another under the same name has another stamp.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileStamp &) const = default;
};
// The file's stamp now; none when there is no such file.
std::optional<FileStamp> fileStamp(const QString &path);
// Whether the file can be opened for reading; the failure is the system's reason alone.
Result<void> checkReadable(const QString &path);

}  // namespace platform::files
