// The window's start and end as the user sees them: where it stands and how large, its list's
// column widths, the profile and output file offered at a start, and what it keeps of them for
// the next start when it closes.
#include "app/Main.h"

#include "about/About.h"
#include "app/MainTaskList.h"
#include "app/ProfileChooser.h"
#include "base/Program.h"
#include "engine/Job.h"
#include "platform/Dialogs.h"
#include "prefs/Preferences.h"
#include "prefs/Settings.h"
#include "profiles/OutputSettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>

void TMainForm::placeWindow(const prefs::WindowState &state) {
    QList<QRect> screens;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    setGeometry(prefs::PlaceOnScreens(state.place, QSize(798, 542), screens));
    // The list takes its new width now, spread over its columns as a resize would; the widths
    // kept then go over those, and showing the window changes nothing.
    if (QLayout *layout = this->layout())
        layout->activate();
    centralWidget()->layout()->activate();
    panMain->layout()->activate();
    m_tasks->ltvTaskResize(ltvTask->width());
    for (int column = 0; column < state.columns.size() && column < ltvTask->columnCount(); ++column)
        ltvTask->setColumnWidth(column, state.columns.at(column));
    if (state.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TMainForm::loadWindowDefaults() {
    const prefs::WindowState defaults =
        prefs::ReadWindow(preferencesFile(), prefs::kDefaultSection);
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // Without widths of its own the list starts as it does at a first start.
    prefs::WindowState state = defaults;
    if (state.columns.isEmpty())
        state.columns = {350, 90, 80, 150};
    placeWindow(state);
    m_window = defaults;
}

void TMainForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TMainForm::FormShow() {
    if (cmbProfile->count() > 0) {
        m_profiles->SelectRemembered(prefs::ReadProfileIndex(preferencesFile()));
        cmbProfileChange();
    }
    // A first start offers an output in the videos folder, named for what it holds.
    const std::optional<QString> remembered = prefs::ReadOutputFile(preferencesFile());
    const QString firstOutput =
        m_places.videosFolder.isEmpty()
            ? QString()
            : m_places.videosFolder + ProgramText(kFirstOutputName) + outputSettings().outputExt();
    edtOutputFile->setText(remembered.value_or(firstOutput));
    // Once more now that the window is laid out as shown: the style's own frame and margins come
    // only with the showing, and the list spread their change over the widths set before.
    for (int column = 0; column < m_window.columns.size() && column < ltvTask->columnCount();
         ++column)
        ltvTask->setColumnWidth(column, m_window.columns.at(column));
    m_tasks->showNotes();
}

void TMainForm::closeEvent(QCloseEvent *event) {
    // Adding stops before its next row; the rows added so far are saved with nothing else.
    if (m_tasks->adding())
        m_tasks->cancelAdding();
    // During a job the job is stopped first; the window closes once Start has returned.
    if (m_job && !m_job->RequestClose()) {
        event->ignore();
        return;
    }
    FormClose();
    // The dialogs are windows of their own; one left open (the About box during a job ended by
    // the Exit action, say) would keep the program running without its main window.
    for (QDialog *dialog :
         {static_cast<QDialog *>(AboutForm.get()), static_cast<QDialog *>(SettingForm.get()),
          static_cast<QDialog *>(opSettingForm.get())}) {
        if (dialog && dialog->isVisible())
            dialog->close();
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::FormClose() {
    // A preferences file that cannot be written is reported, and the window still closes: the
    // user could not do anything about it from here.
    Result<void> written =
        prefs::WriteOnClose(preferencesFile(), cmbProfile->currentIndex(), edtOutputFile->text());
    if (written) {
        m_window.place = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
        m_window.maximized = isMaximized();
        m_window.columns.clear();
        for (int column = 0; column < ltvTask->columnCount(); ++column)
            m_window.columns.append(ltvTask->columnWidth(column));
        written = prefs::WriteWindow(preferencesFile(), m_window);
    }
    if (!written)
        showError(written.error());
}
