/*
 * Fills the profile combo box from the shipped and user profile folders and later reads back the
 * chosen entry's file. List gathers both folders' files, merges them into choices, and adds each
 * choice's name with its file as the entry's data. List must run before SelectRemembered, which
 * picks the entry by index or by the first-start name. selectedFile reads the stored data.
 */
#include "app/ProfileChooser.h"

#include "base/Program.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "profiles/Profile.h"
#include "profiles/ProfileList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>

ProfileChooser::ProfileChooser(QComboBox *box,
                               const platform::Places &places,
                               std::function<void(const QString &)> showError)
    : m_box(box), m_places(places), m_showError(std::move(showError)) {}

void ProfileChooser::List() {
    const auto unlisted = [this](const QString &folder) {
        m_showError(QCoreApplication::translate("TMainForm", "Unable to list the profiles in %1")
                        .arg(QDir::toNativeSeparators(folder)));
    };
    const QString &shippedFolder = m_places.shippedProfilesFolder;
    const Result<QStringList> shipped = platform::ListFilesByExt(shippedFolder, kProfileExt);
    // A failed listing is reported, but listing goes on: valueOr({}) merges an empty list in its
    // place.
    if (!shipped)
        unlisted(shippedFolder);
    // The user's folder is theirs to make: none is no failure.
    const QString &userFolder = m_places.userProfilesFolder;
    // Starts empty, so a missing or unnamed user folder adds nothing to the merge.
    Result<QStringList> own = QStringList();
    if (!userFolder.isEmpty() && platform::files::folderExists(userFolder)) {
        own = platform::ListFilesByExt(userFolder, kProfileExt);
        if (!own)
            unlisted(userFolder);
    }
    // Tells whether a choice's file reads as a copying profile type; CopyingLast orders the merged
    // choices by it.
    const auto copies = [](const profiles::ProfileChoice &choice) {
        return profiles::IsCopyType(profiles::ReadProfileType(choice.file));
    };
    for (const profiles::ProfileChoice &choice :
         profiles::CopyingLast(profiles::MergeProfiles(shippedFolder, shipped.valueOr({}),
                                                       userFolder, own.valueOr({})),
                               copies))
        m_box->addItem(choice.name, choice.file);
    m_box->setCurrentIndex(-1);
}

void ProfileChooser::SelectRemembered(const std::optional<int> &storedIndex) {
    if (!storedIndex) {
        // findText gives -1 when the first-start profile is not listed; max turns that into 0, the
        // first entry.
        m_box->setCurrentIndex(std::max(0, m_box->findText(kFirstStartProfile)));
        return;
    }
    // For example, a stored 5 with three entries gives -1, and no entry is selected.
    m_box->setCurrentIndex(profiles::ProfileIndexToSelect(*storedIndex, m_box->count()));
}

QString ProfileChooser::selectedFile() const {
    // With no profile selected the name is empty, and so is the file's, as it always was.
    const QVariant file = m_box->currentData();
    // Without entry data, the path is built from the shipped folder, the shown name and the
    // profile extension.
    return file.isValid() ? file.toString()
                          : m_places.shippedProfilesFolder + m_box->currentText() + kProfileExt;
}
