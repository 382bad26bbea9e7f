#pragma once

#include "base/Result.h"
#include "engine/StartChecks.h"
#include "platform/Lock.h"

#include <QString>

// The files of a job: the temp folder, its work folder with the intermediate files, the output
// file and the partial file that becomes it.
namespace engine {

// The name of one job, unique among the jobs of every program that shares a folder with it:
// "splicora-<process id>-<8 hex digits>". Its work folder and its partial output carry it.
QString NewJobId();

// The temp folder of the settings, created (its last level only) when missing; when that cannot
// be had, the default temp folder (the application folder's "temp/", or the user's cache
// folder's), its last level created when missing. An empty setting counts as a folder that
// cannot be created. The folder ends in a separator; the failure is the file system's reason for
// the default temp folder.
Result<QString> PrepareTempFolder(const QString &tempSetting, const QString &defaultTempFolder);

// Where the joining writes. Under Rename an existing file is never touched: the output goes to
// the first free <name>_N<outputExt> (N = 1, 2, ...) in the same folder. Otherwise the output
// file itself.
QString OutputTarget(const QString &outputFile,
                     const QString &outputExt,
                     OverwritePolicy overwrite);

// The job's own folder inside the temp folder, <temp folder><job id>/: every intermediate file
// goes there and nowhere else, and it goes with everything in it when the job ends. A lock file
// inside it, locked while the object lives, tells other programs that its job still runs.
class WorkFolder {
public:
    // Creates the folder (never an existing one) and locks it.
    static Result<WorkFolder> create(const QString &tempFolder, const QString &jobId);

    // Ends in a separator.
    const QString &path() const { return m_path; }
    // The intermediate file of the row at position row (from 0): named by that position.
    QString intermediateFile(int row) const;
    // Deletes the folder with everything in it; nothing once it is gone.
    Result<void> remove();

private:
    WorkFolder(QString path, platform::FileLock lock);
    QString m_path;
    platform::FileLock m_lock;
};

// The name of the partial file for a target named targetName: ".<name>.<job id>.partial<ext>"
// with the target's extension. Where that would pass the 255 bytes that a file system takes for a
// name, the target's name in it is cut short by whole characters from its end, so that a target
// named with up to 255 bytes can still be written.
QString PartialName(const QString &targetName, const QString &jobId);

// The file the joining writes: hidden beside the target, named by PartialName (the encoder picks
// the container by its extension). It is created empty and locked while the object lives, so that
// only a complete result ever carries the target's name.
class PartialOutput {
public:
    // Creates the file (never an existing one) and locks it.
    static Result<PartialOutput> create(const QString &target, const QString &jobId);

    const QString &path() const { return m_path; }
    const QString &target() const { return m_target; }
    // The run succeeded: the file takes the target's name in one rename, replacing an earlier
    // file of that name.
    Result<void> commit();
    // The run did not complete: the file goes, when it is still there.
    Result<void> discard();

private:
    PartialOutput(QString path, QString target, platform::FileLock lock);
    QString m_path;
    QString m_target;
    platform::FileLock m_lock;
};

// Work folders in tempFolder whose program no longer runs (their lock can be taken) are deleted
// with everything in them. Those of running programs, a folder without its lock file (its job is
// still making it) and every other entry are left alone. Goes on past a folder that cannot be
// deleted; the failure names each.
Result<void> RemoveLeftoverWorkFolders(const QString &tempFolder);
// The same for partial outputs in outputFolder.
Result<void> RemoveLeftoverPartials(const QString &outputFolder);

}  // namespace engine
