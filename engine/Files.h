#pragma once

#include "base/Result.h"
#include "engine/StartChecks.h"

#include <QString>

// The files of a job: the temp folder, the intermediate files, the output file.
namespace engine {

// The intermediate file of the row at position row (from 0): named by that position.
QString IntermediateFile(const QString &tempFolder, int row);

// The temp folder of the settings, created (its last level only) when missing; when that cannot
// be had, the application folder's "temp/", created when missing. An empty setting counts as a
// folder that cannot be created. The folder ends in a separator; the failure is the file
// system's reason for the application's temp folder.
Result<QString> PrepareTempFolder(const QString &tempSetting, const QString &applicationFolder);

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

    // Moves path aside when a file of that name exists. Fails when it exists and cannot be
    // moved.
    Result<void> moveAside(const QString &path);
    // The run has succeeded: the earlier file goes. Fails when it cannot be deleted; it then
    // stays under its aside name.
    Result<void> discard();
    // The run failed or was stopped: whatever the run left under the name goes and the earlier
    // file gets its name back. Fails, naming where the earlier file is kept, when the system
    // refuses.
    Result<void> restore();

    const QString &asideName() const { return m_aside; }

private:
    QString m_path;
    QString m_aside;
};

}  // namespace engine
