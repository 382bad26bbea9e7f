/*
 * Builds the main window's profile list. File names from the shipped and user folders become one
 * choice per extensionless name, sorted without regard to letter case. Copying profiles can be
 * moved to the end, and a remembered index is validated against the list length.
 */
#include "profiles/ProfileList.h"

#include "platform/Paths.h"

#include <QMap>

#include <algorithm>

namespace profiles {

QList<ProfileChoice> MergeProfiles(const QString &shippedFolder,
                                   const QStringList &shippedFiles,
                                   const QString &userFolder,
                                   const QStringList &userFiles) {
    // QMap keys compare with letter case, so "mp4" and "MP4" stay two choices. insert replaces the
    // file of a key that is already present.
    QMap<QString, QString> fileByName;
    for (const QString &file : shippedFiles)
        fileByName.insert(platform::RemoveFileExt(file), shippedFolder + file);
    // Inserted last, the user's replace the shipped ones of their names.
    for (const QString &file : userFiles)
        fileByName.insert(platform::RemoveFileExt(file), userFolder + file);

    QList<ProfileChoice> choices;
    for (auto it = fileByName.cbegin(); it != fileByName.cend(); ++it)
        choices.append({it.key(), it.value()});
    // Needed because the map's own order counts letter case, which would put "MP4" before "avi".
    std::sort(choices.begin(), choices.end(), [](const ProfileChoice &a, const ProfileChoice &b) {
        return platform::LessIgnoringCase(a.name, b.name);
    });
    return choices;
}

QList<ProfileChoice> CopyingLast(QList<ProfileChoice> choices,
                                 const std::function<bool(const ProfileChoice &)> &copies) {
    // Stable, so the encoding profiles and the copying ones each keep the order they had after
    // sorting.
    std::stable_partition(choices.begin(), choices.end(),
                          [&](const ProfileChoice &choice) { return !copies(choice); });
    return choices;
}

int ProfileIndexToSelect(int storedIndex, int profileCount) {
    // A stored 5 with 5 profiles gives -1, and so does any negative index.
    return storedIndex >= 0 && storedIndex < profileCount ? storedIndex : -1;
}

}  // namespace profiles
