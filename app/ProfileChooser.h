#pragma once

#include "platform/Places.h"

#include <QString>

#include <functional>
#include <optional>

class QComboBox;

// The main window's list of output profiles: the shipped ones and the user's own (the user's in
// place of a shipped one of the same name), each entry's data its file, and at the first show the
// profile that was chosen when the program last closed.
class ProfileChooser final {
public:
    ProfileChooser(QComboBox *box,
                   const platform::Places &places,
                   std::function<void(const QString &)> showError);

    // Fills the list, with no entry selected. A folder that cannot be listed is reported.
    void List();
    // Selects the entry of the remembered index; none when the list has no such entry. With
    // nothing remembered (a first start), the profile for today's clips where it is listed, else
    // the first.
    void SelectRemembered(const std::optional<int> &storedIndex);
    // The file of the selected profile: the user's where one of that name overrides the shipped.
    QString selectedFile() const;

private:
    QComboBox *m_box;
    const platform::Places &m_places;
    std::function<void(const QString &)> m_showError;
};
