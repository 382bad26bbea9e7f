#pragma once

#include "base/Result.h"

#include <QString>
#include <QtGlobal>

#include <memory>

// The file systems as a job needs them before it writes: can a file be made, and how much room
// is left.
namespace platform {

struct FreeSpace {
    // Names the file system: folders with the same volume share one free space.
    QString volume;
    // What may still be written there without privileges.
    qint64 bytes = 0;
};

// How much room the file system of a folder has. Installed with the other services, so that a
// test can give a folder any amount of free space.
class Storage {
public:
    virtual ~Storage() = default;
    virtual Result<FreeSpace> freeSpace(const QString &folder) = 0;
};

// The file system's own answer (statvfs, and stat for the volume).
std::shared_ptr<Storage> realStorage();

// Proves that a file can be made in folder: creates a uniquely named hidden file there and
// deletes it again. The failure names the folder and the system's reason.
Result<void> tryCreateFile(const QString &folder);

}  // namespace platform
