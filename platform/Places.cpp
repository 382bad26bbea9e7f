#include "platform/Places.h"

#include "base/Program.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

// The installed layout, as the install rules in the top CMakeLists.txt lay it down.
const QString kBinFolderName = QStringLiteral("bin");
const QString kSharedFolder = QStringLiteral("share/splicora/");
const QString kEncoderFolder = QStringLiteral("lib/splicora/");
// The program's folder under each XDG base folder.
const QString kOwnFolder = QStringLiteral("splicora/");
const QString kTempFolder = QStringLiteral("temp/");

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
QString baseFolder(const QString &variable, const QString &home, const QString &underHome) {
    if (!variable.isEmpty() && QDir::isAbsolutePath(variable))
        return IncludeBackslash(QDir::cleanPath(variable));
    return IncludeBackslash(home) + underHome;
}

// The last component of a folder that ends in a separator ("/usr/bin/" gives "bin").
QString folderName(const QString &folder) {
    return ExtractFileName(folder.chopped(1));
}

// The folder above one that ends in a separator ("/usr/bin/" gives "/usr/", "/bin/" gives "/").
QString parentFolder(const QString &folder) {
    return IncludeBackslash(ExtractFileDir(folder.chopped(1)));
}

// A folder with every missing level above it; the failure names the level that could not be
// made and the system's reason.
Result<void> createFolderPath(const QString &folder) {
    const QString absolute = QDir::cleanPath(folder);
    QString path;
    for (const QString &part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        // A file in the way is passed over: the level below it then fails with the system's
        // own "Not a directory", which says more than "File exists" would.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        if (const Result<void> made = files::createFolder(path); !made)
            return made;
    }
    return {};
}

}  // namespace

bool IsInstalledLayout(const PlaceFacts &facts) {
    return facts.sharedFolderExists &&
           folderName(IncludeBackslash(QDir::cleanPath(facts.programFolder))) == kBinFolderName;
}

Places DecidePlaces(const PlaceFacts &facts) {
    const QString program = IncludeBackslash(QDir::cleanPath(facts.programFolder));
    const bool installed = IsInstalledLayout(facts);

    Places places;
    places.programFolder = program;
    const QString shipped = installed ? parentFolder(program) + kSharedFolder : program;
    places.shippedProfilesFolder = shipped + kProfilesFolder;
    places.helpFile = shipped + kHelpFile;
    places.shippedPreferences = shipped + kPreferencesFile;
    places.translationsFolder = shipped + kTranslationsFolder;
    places.encoderFile =
        (installed ? parentFolder(program) + kEncoderFolder : program) + kEncoderFile;
    if (QDir::isAbsolutePath(facts.videosFolder))
        places.videosFolder = IncludeBackslash(QDir::cleanPath(facts.videosFolder));
    else if (QDir::isAbsolutePath(facts.home))
        places.videosFolder = IncludeBackslash(QDir::cleanPath(facts.home));

    if (!installed && facts.programFolderWritable) {
        places.preferencesFile = program + kPreferencesFile;
        places.defaultTempFolder = program + kTempFolder;
        return places;
    }
    // Without a usable home the root stands in: the folders cannot be made there by a user,
    // which start-up reports, rather than somewhere relative to wherever the program started.
    const QString home = QDir::isAbsolutePath(facts.home) ? facts.home : QStringLiteral("/");
    places.preferencesFile = baseFolder(facts.xdgConfigHome, home, QStringLiteral(".config/")) +
                             kOwnFolder + kPreferencesFile;
    places.defaultTempFolder =
        baseFolder(facts.xdgCacheHome, home, QStringLiteral(".cache/")) + kOwnFolder + kTempFolder;
    places.userProfilesFolder =
        baseFolder(facts.xdgDataHome, home, QStringLiteral(".local/share/")) + kOwnFolder +
        kProfilesFolder;
    return places;
}

Places PortablePlaces(const QString &folder) {
    PlaceFacts facts;
    facts.programFolder = folder;
    facts.programFolderWritable = true;
    return DecidePlaces(facts);
}

QString TranslatedHelpFile(const QString &helpFile, const QString &language) {
    if (language.isEmpty())
        return helpFile;
    const QFileInfo english(helpFile);
    const QString stem = english.path() + u'/' + english.completeBaseName() + u'_';
    const QString suffix = u'.' + english.suffix();
    for (const QString &tag : {language, language.section(u'_', 0, 0)}) {
        if (files::fileExists(stem + tag + suffix))
            return stem + tag + suffix;
    }
    return helpFile;
}

Places FindPlaces(const QString &programFolder) {
    PlaceFacts facts;
    facts.programFolder =
        IncludeBackslash(QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath()));
    facts.sharedFolderExists =
        files::folderExists(parentFolder(facts.programFolder) + kSharedFolder);
    // A real file, not access(2): root may write where the mode bits say nobody may, and a
    // read-only mount refuses everybody whatever they say.
    facts.programFolderWritable =
        !IsInstalledLayout(facts) && tryCreateFile(facts.programFolder).ok();
    facts.home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(facts.home)) {
        // As the login knows it; a service started without HOME still has a home.
        if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
            facts.home = QFile::decodeName(entry->pw_dir);
    }
    facts.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    facts.xdgCacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
    facts.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // The variable where it is set, as xdg-user-dir reads it, else the user's user-dirs.dirs,
    // which Qt reads; either only where the folder is there.
    for (const QString &videos :
         {qEnvironmentVariable("XDG_VIDEOS_DIR"),
          QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)}) {
        if (QDir::isAbsolutePath(videos) && files::folderExists(videos)) {
            facts.videosFolder = videos;
            break;
        }
    }
    return DecidePlaces(facts);
}

Result<void> PrepareUserFolders(const Places &places) {
    if (places.preferencesFile == places.shippedPreferences)
        return {};
    for (const QString &folder : {ExtractFileDir(places.preferencesFile),
                                  ExtractFileDir(places.defaultTempFolder.chopped(1))}) {
        if (const Result<void> made = createFolderPath(folder); !made)
            return made;
    }
    if (QFileInfo::exists(places.preferencesFile))
        return {};

    // The bytes, not a copy of the file: a copy would keep the shipped file's read-only mode.
    const Result<QByteArray> shipped = files::readAll(places.shippedPreferences);
    if (!shipped) {
        return Failure{
            QCoreApplication::translate("Places", "Unable to read %1: %2")
                .arg(QDir::toNativeSeparators(places.shippedPreferences), shipped.error())};
    }
    QSaveFile file(places.preferencesFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(*shipped) != shipped->size() ||
        !file.commit()) {
        return Failure{
            QCoreApplication::translate("Places", "Unable to write to %1: %2")
                .arg(QDir::toNativeSeparators(places.preferencesFile), file.errorString())};
    }
    return {};
}

}  // namespace platform
