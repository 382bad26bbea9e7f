/*
 * Manages the files a job leaves on disk: job ids, the temp folder, the locked work folder, the
 * locked hidden partial output, and the removal of leftovers from earlier programs. The work
 * folder and the partial file both carry the job id, and the two patterns here recognise those
 * names later. Each file is guarded by a FileLock. A leftover is deleted only when its lock can be
 * taken, so a running job's files are skipped. Failures carry platform::files' reasons.
 */
#include "engine/Files.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <functional>
#include <optional>

#include <utility>

namespace engine {

namespace {

// WorkFolder::create and RemoveLeftoverWorkFolders must agree on this name.
const QString kLockFile = QStringLiteral("lock");

// What NewJobId gives, and nothing a person would name a file by chance.
const QString kJobIdPattern = QStringLiteral("splicora-[0-9]+-[0-9a-f]{8}");

bool isWorkFolderName(const QString &name) {
    // Anchored, so the whole name must match; the expression is compiled once.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(kJobIdPattern));
    return pattern.match(name).hasMatch();
}

// NAME_MAX of Linux's file systems, in the bytes of a name as the system gets it.
constexpr qsizetype kNameMax = 255;

// prefix + name + tail, with name cut short by whole characters until the whole fits in
// kNameMax bytes (name keeps at least one character).
QString fitName(const QString &prefix, QString name, const QString &tail) {
    // Lengths are counted in the bytes QFile::encodeName gives, not in characters. With an empty
    // prefix, a 20-byte tail and a 300-character ASCII name, the name loses 65 characters.
    // Chopping two units at a trailing low surrogate keeps a surrogate pair whole.
    while (name.size() > 1 && QFile::encodeName(prefix + name + tail).size() > kNameMax)
        name.chop(name.back().isLowSurrogate() ? 2 : 1);
    return prefix + name + tail;
}

bool isPartialName(const QString &name) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("\\..+\\.") + kJobIdPattern + QStringLiteral("\\.partial(\\.[^.]+)?")));
    return pattern.match(name).hasMatch();
}

// Deletes each leftover in folder that isLeftover accepts and whose lock (in lockFileOf) can be
// taken, while holding that lock.
Result<void> removeLeftovers(const QString &folder,
                             const std::function<bool(const QString &)> &isLeftover,
                             const std::function<QString(const QString &)> &lockFileOf,
                             const std::function<Result<void>(const QString &)> &remove) {
    QStringList reasons;
    for (const QString &name : platform::files::folderEntries(folder)) {
        if (!isLeftover(name))
            continue;
        const QString path = platform::IncludeBackslash(folder) + name;
        const Result<std::optional<platform::FileLock>> lock =
            platform::FileLock::tryExisting(lockFileOf(path));
        // A lock that cannot be checked is reported, but the sweep goes on over the other entries.
        if (!lock) {
            reasons.append(lock.error());
            continue;
        }
        if (!lock->has_value())
            continue;  // its program runs, or it is being made or removed right now
        if (const Result<void> removed = remove(path); !removed)
            reasons.append(removed.error());
    }
    if (reasons.isEmpty())
        return {};
    // Every reason is joined, one per line, into a single failure.
    return Failure{reasons.join(QLatin1Char('\n'))};
}

}  // namespace

QString NewJobId() {
    // The process id separates programs that share a folder. The 32-bit random value, zero-padded
    // to 8 hex digits, separates the jobs of one program.
    return QStringLiteral("splicora-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

Result<QString> PrepareTempFolder(const QString &tempSetting, const QString &defaultTempFolder) {
    // A setting that cannot be used is dropped without a report; only the default folder's failure
    // is returned.
    if (!tempSetting.isEmpty()) {
        const QString folder = platform::IncludeBackslash(tempSetting);
        if (platform::files::folderExists(folder) || platform::files::createFolder(folder))
            return folder;
    }
    const QString fallback = platform::IncludeBackslash(defaultTempFolder);
    if (platform::files::folderExists(fallback))
        return fallback;
    if (const Result<void> created = platform::files::createFolder(fallback); !created)
        return Failure{created.error()};
    return fallback;
}

QString OutputTarget(const QString &outputFile,
                     const QString &outputExt,
                     OverwritePolicy overwrite) {
    // Any policy other than Rename, or a target that does not exist yet, keeps the given name.
    if (overwrite != OverwritePolicy::Rename || !platform::files::fileExists(outputFile))
        return outputFile;
    const QString folder = platform::IncludeBackslash(platform::ExtractFileDir(outputFile));
    // For /videos/out.mp4 with outputExt .mp4, the loop tries /videos/out_1.mp4, then out_2.mp4,
    // and so on, until one is neither a file nor a folder.
    const QString stem = platform::RemoveFileExt(platform::ExtractFileName(outputFile));
    for (int n = 1;; ++n) {
        // A name that was already as long as a name may be gives up its end to the number.
        const QString candidate =
            folder + fitName({}, stem, QStringLiteral("_") + QString::number(n) + outputExt);
        // A folder of that name is taken too: the encoder could not write there.
        if (!platform::files::fileExists(candidate) && !platform::files::folderExists(candidate))
            return candidate;
    }
}

WorkFolder::WorkFolder(QString path, platform::FileLock lock)
    : m_path(std::move(path)), m_lock(std::move(lock)) {}

Result<WorkFolder> WorkFolder::create(const QString &tempFolder, const QString &jobId) {
    const QString path = platform::IncludeBackslash(tempFolder) + jobId + QLatin1Char('/');
    if (const Result<void> created = platform::files::createFolder(path); !created)
        return Failure{created.error()};
    Result<platform::FileLock> lock = platform::FileLock::create(path + kLockFile);
    if (!lock) {
        QString reason = lock.error();
        // The half-made folder is removed so that no unlocked work folder is left behind; a failed
        // removal adds its reason to the lock's.
        if (const Result<void> removed = platform::files::removeFolder(path); !removed)
            reason += QLatin1Char('\n') + removed.error();
        return Failure{reason};
    }
    return WorkFolder(path, std::move(lock).value());
}

// Row 3 gives <work folder>3.avi.
QString WorkFolder::intermediateFile(int row) const {
    return m_path + QString::number(row) + QStringLiteral(".avi");
}

Result<void> WorkFolder::remove() {
    // An empty path, or a folder already gone, counts as removed, so a second call does nothing.
    if (m_path.isEmpty() || !platform::files::folderExists(m_path))
        return {};
    // Deleted while still locked, so that no other program takes it for a leftover halfway.
    const Result<void> removed = platform::files::removeFolder(m_path);
    // When deletion fails the lock is kept, so what remains still reads as in use while this
    // object lives.
    if (removed)
        m_lock.release();
    return removed;
}

PartialOutput::PartialOutput(QString path, QString target, platform::FileLock lock)
    : m_path(std::move(path)), m_target(std::move(target)), m_lock(std::move(lock)) {}

QString PartialName(const QString &targetName, const QString &jobId) {
    // A target clip.mkv with job id J gives .clip.mkv.J.partial.mkv; a target without a suffix
    // gets nothing after .partial.
    const QString suffix = QFileInfo(targetName).suffix();
    const QString tail = QLatin1Char('.') + jobId + QStringLiteral(".partial") +
                         (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return fitName(QStringLiteral("."), targetName, tail);
}

Result<PartialOutput> PartialOutput::create(const QString &target, const QString &jobId) {
    const QString path = platform::IncludeBackslash(platform::ExtractFileDir(target)) +
                         PartialName(platform::ExtractFileName(target), jobId);
    Result<platform::FileLock> lock = platform::FileLock::create(path);
    if (!lock)
        return Failure{lock.error()};
    return PartialOutput(path, target, std::move(lock).value());
}

Result<void> PartialOutput::commit() {
    // The locked file is moved onto the target through platform::files::replaceFile.
    return platform::files::replaceFile(m_path, m_target);
}

Result<void> PartialOutput::discard() {
    // A file that is already gone counts as discarded.
    if (!platform::files::fileExists(m_path))
        return {};
    return platform::files::deleteFile(m_path);
}

Result<void> RemoveLeftoverWorkFolders(const QString &tempFolder) {
    return removeLeftovers(
        tempFolder,
        [&tempFolder](const QString &name) {
            // Only folders whose names have the job-id form are swept; a plain file with such a
            // name is left alone.
            return isWorkFolderName(name) &&
                   platform::files::folderExists(platform::IncludeBackslash(tempFolder) + name);
        },
        [](const QString &folder) { return folder + QLatin1Char('/') + kLockFile; },
        &platform::files::removeFolder);
}

Result<void> RemoveLeftoverPartials(const QString &outputFolder) {
    return removeLeftovers(
        outputFolder,
        [&outputFolder](const QString &name) {
            // Only regular files are swept; a folder with a partial-like name is left alone.
            return isPartialName(name) &&
                   platform::files::isRegularFile(platform::IncludeBackslash(outputFolder) + name);
        },
        [](const QString &file) { return file; }, &platform::files::deleteFile);
}

}  // namespace engine
