#pragma once

#include "engine/StartChecks.h"

#include <QString>

#include <optional>

// The files of a job: the temp folder, the intermediate files, the output file.
namespace engine {

// The intermediate file of the row at position row (from 0): named by that position.
QString IntermediateFile(const QString &tempFolder, int row);

struct TempFolder {
    QString folder;  // ends in a separator; empty when no folder could be had
    QString error;   // the file system's reason when folder is empty
};

// The temp folder of the settings, created (its last level only) when missing; when that cannot
// be had, the application folder's "temp/", created when missing. An empty setting counts as a
// folder that cannot be created.
TempFolder PrepareTempFolder(const QString &tempSetting, const QString &applicationFolder);

// Where the joining writes. Under Rename an existing file is never touched: the output goes to
// the first free <name>_N<outputExt> (N = 1, 2, ...) in the same folder. Otherwise the output
// file itself.
QString OutputTarget(const QString &outputFile,
                     const QString &outputExt,
                     OverwritePolicy overwrite);

// An earlier output file that the joining would write over, moved aside in its own folder for
// the length of the run, so that only a complete result replaces it.
class EarlierOutput {
public:
    EarlierOutput() = default;
    EarlierOutput(const EarlierOutput &) = delete;
    EarlierOutput &operator=(const EarlierOutput &) = delete;

    // Moves path aside when a file of that name exists. False, with the reason in *error, when
    // it exists and cannot be moved.
    bool moveAside(const QString &path, QString *error);
    // The run has succeeded: the earlier file goes.
    void discard();
    // The run failed or was stopped: the earlier file gets its name back.
    void restore();

    const QString &asideName() const { return m_aside; }

private:
    QString m_path;
    QString m_aside;
};

}  // namespace engine
