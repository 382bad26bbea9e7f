#include "engine/Files.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace engine {

QString IntermediateFile(const QString &tempFolder, int row) {
    return tempFolder + QString::number(row) + QStringLiteral(".avi");
}

TempFolder PrepareTempFolder(const QString &tempSetting, const QString &applicationFolder) {
    if (!tempSetting.isEmpty()) {
        const QString folder = platform::IncludeBackslash(tempSetting);
        if (platform::files::folderExists(folder) || !platform::files::createFolder(folder))
            return {folder, {}};
    }
    const QString fallback = applicationFolder + QStringLiteral("temp/");
    if (platform::files::folderExists(fallback))
        return {fallback, {}};
    if (const auto error = platform::files::createFolder(fallback))
        return {{}, *error};
    return {fallback, {}};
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

bool EarlierOutput::moveAside(const QString &path, QString *error) {
    m_path.clear();
    m_aside.clear();
    if (!platform::files::fileExists(path))
        return true;
    const QString folder = platform::IncludeBackslash(platform::ExtractFileDir(path));
    const QString name = platform::ExtractFileName(path);
    for (int n = 0;; ++n) {
        const QString aside = folder + QStringLiteral(".") + name + QStringLiteral(".earlier") +
                              (n ? QString::number(n) : QString());
        if (platform::files::fileExists(aside) || platform::files::folderExists(aside))
            continue;
        if (!platform::files::renameFile(path, aside, error))
            return false;
        m_path = path;
        m_aside = aside;
        return true;
    }
}

void EarlierOutput::discard() {
    if (!m_aside.isEmpty())
        platform::files::deleteFile(m_aside);
    m_aside.clear();
    m_path.clear();
}

void EarlierOutput::restore() {
    if (m_aside.isEmpty())
        return;
    if (platform::files::fileExists(m_path))
        platform::files::deleteFile(m_path);
    platform::files::renameFile(m_aside, m_path);
    m_aside.clear();
    m_path.clear();
}

}  // namespace engine
