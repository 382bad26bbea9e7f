#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The profiles the main window offers: the shipped ones and the user's own.
namespace profiles {

struct ProfileChoice {
    QString name;  // the file name without its extension, as the list shows it
    QString file;  // the profile file, folder included
    bool operator==(const ProfileChoice &) const = default;
};

// One choice per name, from the file names (without folder) found in the shipped folder and in
// the user's, each folder ending in a separator. Where both have a file of one name (without
// extension, letter case counting), the user's file stands in the shipped one's place: a user
// changes a shipped profile by saving a copy of the same name. Sorted as the folders are listed,
// by name without regard to letter case.
QList<ProfileChoice> MergeProfiles(const QString &shippedFolder,
                                   const QStringList &shippedFiles,
                                   const QString &userFolder,
                                   const QStringList &userFiles);

// The choices with those that keep the videos as they are (copies(choice)) moved after those
// that encode, each part in its own order. The list is remembered by its place, so a profile that
// copies, shipped later than the others, must not shift them: a window remembered on "MP4" from
// before still opens on it.
QList<ProfileChoice> CopyingLast(QList<ProfileChoice> choices,
                                 const std::function<bool(const ProfileChoice &)> &copies);

// The entry of the profile list to select for a remembered index: the index itself when the list
// has such an entry, otherwise -1 (no entry selected).
int ProfileIndexToSelect(int storedIndex, int profileCount);

}  // namespace profiles
