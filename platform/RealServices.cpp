// The real OS services: Qt's message boxes and file dialogs and the desktop's "open"; the
// desktop's services over D-Bus come from platform/DesktopBus.cpp, the free space from
// platform/Storage.cpp.
#include "platform/DesktopBus.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Storage.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace platform {

namespace {

// Maps each Dialogs icon onto the QMessageBox icon of the same meaning.
QMessageBox::Icon toQt(Dialogs::Icon icon) {
    switch (icon) {
        case Dialogs::Icon::None:
            return QMessageBox::NoIcon;
        case Dialogs::Icon::Information:
            return QMessageBox::Information;
        case Dialogs::Icon::Question:
            return QMessageBox::Question;
        case Dialogs::Icon::Warning:
            return QMessageBox::Warning;
        case Dialogs::Icon::Critical:
            return QMessageBox::Critical;
    }
    // Reached only by a value outside the enumerators.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(Dialogs::Button button) {
    switch (button) {
        case Dialogs::Button::Ok:
            return QMessageBox::Ok;
        case Dialogs::Button::Yes:
            return QMessageBox::Yes;
        case Dialogs::Button::No:
            return QMessageBox::No;
        // None has no Qt button; it gives NoButton.
        case Dialogs::Button::None:
            break;
    }
    return QMessageBox::NoButton;
}

class QtDialogs final : public Dialogs {
public:
    Button message(QWidget *owner,
                   const QString &caption,
                   const QString &text,
                   Icon icon,
                   Buttons buttons,
                   Button defaultButton) override {
        // YesNo gives the two buttons Yes and No; any other Buttons value gives only Ok.
        QMessageBox box(
            toQt(icon), caption, text,
            buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
            owner);
        // Without a default button, Qt chooses one itself.
        if (defaultButton != Button::None)
            box.setDefaultButton(toQt(defaultButton));
        // exec blocks in its own event loop until the box closes; any result other than the three
        // buttons gives Button::None.
        switch (box.exec()) {
            case QMessageBox::Yes:
                return Button::Yes;
            case QMessageBox::No:
                return Button::No;
            case QMessageBox::Ok:
                return Button::Ok;
            default:
                return Button::None;
        }
    }

    QStringList openFiles(QWidget *owner, const OpenRequest &request) override {
        QFileDialog dialog(owner, request.caption, request.initialFolder);
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles
                                            : QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setNameFilters(request.filters);
        // An index outside the filters, for example -1, or 3 with three filters, leaves Qt's own
        // choice, the first filter.
        if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
            dialog.selectNameFilter(request.filters.at(request.selectedFilter));
        // Cancelling gives an empty list, the same as choosing nothing.
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    }

    std::optional<QString> saveFile(QWidget *owner, const SaveRequest &request) override {
        QFileDialog dialog(owner, request.caption);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The overwrite policy is applied when a job starts, not here.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilters(request.filters);
        if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
            dialog.selectNameFilter(request.filters.at(request.selectedFilter));
        // Added only when the typed name has no suffix: with "mkv", "clip" becomes "clip.mkv".
        dialog.setDefaultSuffix(request.defaultSuffix);
        // With an empty path the dialog keeps its own folder and name.
        if (!request.initialPath.isEmpty())
            dialog.selectFile(request.initialPath);
        // Checked before constFirst, which needs a list that is not empty.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> selectFolder(QWidget *owner,
                                        const QString &title,
                                        const QString &initialFolder) override {
        // Qt gives an empty string when the dialog is cancelled, which becomes nullopt here.
        const QString folder = QFileDialog::getExistingDirectory(owner, title, initialFolder,
                                                                 QFileDialog::ShowDirsOnly);
        if (folder.isEmpty())
            return std::nullopt;
        return folder;
    }
};

class DesktopShell final : public Shell {
public:
    void open(const QString &pathOrUrl) override {
        // An absolute path becomes a file URL with its blanks kept in one path; an address that
        // has a scheme stays as it is. The result of openUrl is not examined, as Shell says.
        const QUrl url = QUrl::fromUserInput(pathOrUrl, QString(), QUrl::AssumeLocalFile);
        QDesktopServices::openUrl(url);
    }
};

}  // namespace

Services realServices() {
    const DesktopServices desktop = busServices(userBuses());
    // Aggregate initialisation is by position, so this order must follow the fields of Services:
    // dialogs, shell, power, storage, inhibitor, notifier, taskbar.
    return Services{std::make_shared<QtDialogs>(),
                    std::make_shared<DesktopShell>(),
                    desktop.power,
                    realStorage(),
                    desktop.inhibitor,
                    desktop.notifier,
                    desktop.taskbar};
}

}  // namespace platform
