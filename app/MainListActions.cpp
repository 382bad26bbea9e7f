// The task list's commands in the window: adding files and folders (by the buttons and by
// dropping), moving, removing, sorting and undoing rows, the list's menu and its size. The rows
// themselves are MainTaskList's.
#include "app/Main.h"

#include "app/MainTaskList.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

// Hands the file straight to the task list's adder and returns its answer. Unlike the button and
// drop paths, this leaves the undo history, the list buttons and the row notes as they are.
bool TMainForm::AddFile(const QString &fileName) {
    return m_tasks->AddFile(fileName);
}

bool TMainForm::AddDirectory(const QString &folder) {
    return m_tasks->AddDirectory(folder);
}

void TMainForm::setAddingProgressDelay(std::chrono::milliseconds delay) {
    m_tasks->setAddingProgressDelay(delay);
}

// The dialog opens in the folder where files were last chosen. Only the folder of the first file
// picked is remembered. An empty choice still goes to AddChosenFiles, which clears the undo
// history either way.
void TMainForm::tbtnAddFileClick() {
    platform::Dialogs::OpenRequest request;
    request.filters = m_openFilter;
    request.selectedFilter = 0;
    request.multiple = true;
    request.initialFolder = m_window.openFolder;
    const QStringList chosen = platform::dialogs().openFiles(this, request);
    if (!chosen.isEmpty())
        m_window.openFolder = platform::ExtractFileDir(chosen.constFirst());
    m_tasks->AddChosenFiles(OpenDialogAddOrder(chosen));
}

// The folder is remembered only when one was chosen. AddChosenFolder is still called without one,
// so the undo history is cleared and the list takes focus even then.
void TMainForm::tbtnAddDirClick() {
    const std::optional<QString> folder = platform::dialogs().selectFolder(
        this, tr("Add a directory to the Task List"), m_window.addFolder);
    if (folder)
        m_window.addFolder = *folder;
    m_tasks->AddChosenFolder(folder);
}

void TMainForm::DropFiles(const QStringList &paths) {
    m_tasks->Drop(paths);
}

// Rows dragged inside the list are taken as a move. Anything else is accepted only when it carries
// URLs; Qt sends no drop event for a drag that was not accepted here.
void TMainForm::dragEnterEvent(QDragEnterEvent *event) {
    if (event->source() == ltvTask) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent *event) {
    if (event->source() == ltvTask) {
        // Rows dragged within the list: they go before the row under the drop's upper half, or
        // after the one under its lower half; below the last row, to the end.
        const QPoint at = ltvTask->viewport()->mapFrom(this, event->position().toPoint());
        // indexAt works in viewport coordinates, hence the mapping from the window. With 5 rows, a
        // drop on row 2 above its centre gives before = 2, below it gives 3, and a drop below the
        // last row gives 5.
        int before = ltvTask->topLevelItemCount();
        if (const QModelIndex index = ltvTask->indexAt(at); index.isValid())
            before = index.row() + (at.y() > ltvTask->visualRect(index).center().y() ? 1 : 0);
        // Every selected row moves, not just the one grabbed, and they go in list order.
        QList<int> dragged;
        for (int row = 0; row < ltvTask->topLevelItemCount(); ++row) {
            if (ltvTask->topLevelItem(row)->isSelected())
                dragged.append(row);
        }
        // The drag is accepted as a move even when DropRows then ignores it because the list is
        // disabled.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        DropRows(dragged, before);
        return;
    }
    // Only local files are kept and other URLs are dropped silently. An empty list still goes to
    // DropFiles, which hides the welcome panel.
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    DropFiles(paths);
}

// Reordering is ignored while the list is disabled.
void TMainForm::DropRows(const QList<int> &dragged, int before) {
    if (ltvTask->isEnabled())
        m_tasks->DropRows(dragged, before);
}

void TMainForm::Undo1Click() {
    m_tasks->Undo();
}

void TMainForm::SortByName1Click() {
    if (ltvTask->isEnabled())
        m_tasks->SortByName();
}

void TMainForm::SortByShot1Click() {
    if (ltvTask->isEnabled())
        m_tasks->SortByShot();
}

// Asks before stopping, with No as the default answer.
void TMainForm::keyStopPress() {
    if (!tbtnStop->isEnabled())
        return;
    const platform::Dialogs::Button answer = platform::dialogs().message(
        this, tr("Stop"), tr("Stop the job? What it has done so far will be lost."),
        platform::Dialogs::Icon::Question, platform::Dialogs::Buttons::YesNo,
        platform::Dialogs::Button::No);
    // The job may have ended while the question was up.
    if (answer == platform::Dialogs::Button::Yes && tbtnStop->isEnabled())
        tbtnStop->click();
}

void TMainForm::tbtnUpClick() {
    m_tasks->MoveSelectedUp();
}

void TMainForm::tbtnDownClick() {
    m_tasks->MoveSelectedDown();
}

void TMainForm::tbtnRemoveClick() {
    m_tasks->RemoveSelected();
}

void TMainForm::tbtnClearClick() {
    m_tasks->Clear();
}

void TMainForm::ltvTaskDblClick() {
    m_tasks->ltvTaskDblClick();
}

void TMainForm::ltvTaskResize(int newWidth) {
    m_tasks->ltvTaskResize(newWidth);
}

int TMainForm::listWidth() const {
    return m_tasks->width();
}

// Sets each menu item from the list's state every time the menu pops up. Open and Remove need a
// selection, and Trim also needs the trim button enabled. Sorting needs at least two rows in an
// enabled list, and undo needs a kept step in an enabled list. Adding files and folders is always
// offered.
void TMainForm::ppmTaskPopup() {
    const bool anySelected = !ltvTask->selectedItems().isEmpty();
    Open1->setEnabled(anySelected);
    Remove1->setEnabled(anySelected);
    Clear1->setEnabled(ltvTask->topLevelItemCount() > 0);
    Trim1->setEnabled(anySelected && tbtnTrim->isEnabled());
    const bool editable = ltvTask->isEnabled() && ltvTask->topLevelItemCount() > 1;
    SortByName1->setEnabled(editable);
    SortByShot1->setEnabled(editable);
    Undo1->setEnabled(m_tasks->canUndo() && ltvTask->isEnabled());
    AddFiles1->setEnabled(true);
    AddDirectorys1->setEnabled(true);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
    // Only the release counts as a click and is consumed. Every other event, the press included,
    // goes on to the window's default handling.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
