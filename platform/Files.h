#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>

// Files and folders as the program needs them.
namespace platform::files {

bool fileExists(const QString &path);  // a file, not a folder
bool folderExists(const QString &path);
// A plain file: not a folder, pipe, socket or device, which a reader could block on.
bool isRegularFile(const QString &path);
// Creates the last level of path; its parent must exist.
Result<void> createFolder(const QString &path);
Result<void> deleteFile(const QString &path);
// Gives a file a new name in the same file system; never replaces an existing file.
Result<void> renameFile(const QString &from, const QString &to);
Result<QByteArray> readAll(const QString &path);

}  // namespace platform::files
