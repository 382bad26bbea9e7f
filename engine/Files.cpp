#include "engine/Files.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>
#include <QObject>

#include <utility>

namespace engine {

QString IntermediateFile(const QString &tempFolder, int row) {
    return tempFolder + QString::number(row) + QStringLiteral(".avi");
}

Result<QString> PrepareTempFolder(const QString &tempSetting, const QString &applicationFolder) {
    if (!tempSetting.isEmpty()) {
        const QString folder = platform::IncludeBackslash(tempSetting);
        if (platform::files::folderExists(folder) || platform::files::createFolder(folder))
            return folder;
    }
    const QString fallback = applicationFolder + QStringLiteral("temp/");
    if (platform::files::folderExists(fallback))
        return fallback;
    if (const Result<void> created = platform::files::createFolder(fallback); !created)
        return Failure{created.error()};
    return fallback;
}

QString OutputTarget(const QString &outputFile,
                     const QString &outputExt,
                     OverwritePolicy overwrite) {
    if (overwrite != OverwritePolicy::Rename || !platform::files::fileExists(outputFile))
        return outputFile;
    const QString stem = platform::IncludeBackslash(platform::ExtractFileDir(outputFile)) +
                         platform::RemoveFileExt(platform::ExtractFileName(outputFile));
    for (int n = 1;; ++n) {
        const QString candidate = stem + QStringLiteral("_") + QString::number(n) + outputExt;
        // A folder of that name is taken too: the encoder could not write there.
        if (!platform::files::fileExists(candidate) && !platform::files::folderExists(candidate))
            return candidate;
    }
}

Result<void> EarlierOutput::moveAside(const QString &path) {
    m_path.clear();
    m_aside.clear();
    if (!platform::files::fileExists(path))
        return {};
    const QString folder = platform::IncludeBackslash(platform::ExtractFileDir(path));
    const QString name = platform::ExtractFileName(path);
    for (int n = 0;; ++n) {
        const QString aside = folder + QStringLiteral(".") + name + QStringLiteral(".earlier") +
                              (n ? QString::number(n) : QString());
        if (platform::files::fileExists(aside) || platform::files::folderExists(aside))
            continue;
        if (const Result<void> moved = platform::files::renameFile(path, aside); !moved)
            return moved;
        m_path = path;
        m_aside = aside;
        return {};
    }
}

Result<void> EarlierOutput::discard() {
    const QString aside = std::exchange(m_aside, QString());
    m_path.clear();
    if (aside.isEmpty())
        return {};
    return platform::files::deleteFile(aside);
}

Result<void> EarlierOutput::restore() {
    const QString aside = std::exchange(m_aside, QString());
    const QString path = std::exchange(m_path, QString());
    if (aside.isEmpty())
        return {};
    Result<void> restored;
    if (platform::files::fileExists(path))
        restored = platform::files::deleteFile(path);
    if (restored)
        restored = platform::files::renameFile(aside, path);
    if (restored)
        return {};
    return Failure{
        QObject::tr("Unable to give %1 its name back (%2); the earlier file is kept as %3")
            .arg(QDir::toNativeSeparators(path), restored.error(),
                 QDir::toNativeSeparators(aside))};
}

}  // namespace engine
