// The folder where a fuzz target writes its files: in memory (/dev/shm) where the system has it,
// since every input writes and the writer syncs each file to the disk (QSaveFile), which would
// make the disk, not the code, the measure of a run.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace fuzz {

inline QString scratchFile(const QString &name) {
    static QTemporaryDir folder((QDir(QStringLiteral("/dev/shm")).exists()
                                     ? QStringLiteral("/dev/shm")
                                     : QDir::tempPath()) +
                                QStringLiteral("/splicora-fuzz-XXXXXX"));
    return folder.filePath(name);
}

}  // namespace fuzz
