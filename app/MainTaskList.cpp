/*
 * Keeps the task list's rows: it adds videos through a VideoAdder, moves, sorts, removes and
 * undoes rows, sizes the columns, and keeps each row's tooltip note current. Edits that change the
 * rows or their order first store a cloned snapshot of every row with its selection, while adding
 * chosen or dropped files forgets the whole history. After most changes UpdateRowNotes rebuilds
 * every note from the output options and asks the PictureQueue for missing pictures. Finished
 * pictures come back through one queued takePictures call. An event filter on the list and its
 * viewport turns resizes, Delete and Backspace, double clicks and tooltips into these calls.
 */
#include "app/MainTaskList.h"

#include "platform/Files.h"
#include "platform/Platform.h"
#include "tasks/AddVideos.h"
#include "tasks/ItemData.h"
#include "tasks/ListRules.h"
#include "tasks/RowNote.h"

#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTreeWidget>

#include <optional>
#include <vector>

namespace {

// The task list as the selection moves see it.
class TaskListRows {
public:
    // Adapts the tree widget to the row operations used by the free MoveSelectedUp and
    // MoveSelectedDown: counting rows, reading and setting selection, and exchanging two rows.
    explicit TaskListRows(QTreeWidget *list) : m_list(list) {}
    int count() const { return m_list->topLevelItemCount(); }
    bool isSelected(int i) const { return m_list->topLevelItem(i)->isSelected(); }
    void setSelected(int i, bool on) { m_list->topLevelItem(i)->setSelected(on); }
    // Swaps the rows' data rather than the item objects, so each item stays at its position. A
    // row's selection therefore stays with its place unless setSelected moves it.
    void exchange(int i, int j) {
        ltvItemData a, b;
        GetItemData(m_list, i, fldAll, a);
        GetItemData(m_list, j, fldAll, b);
        SetItemData(m_list, i, fldAll, b);
        SetItemData(m_list, j, fldAll, a);
    }

private:
    QTreeWidget *m_list;
};

}  // namespace

MainTaskList::MainTaskList(Links links)
    : m_links(std::move(links)),
      m_adder(std::make_unique<VideoAdder>(m_links.list,
                                           m_links.welcomePanel,
                                           m_links.owner,
                                           m_links.showError)) {
    // The icon size equals the picture box, so every row reserves the same space for its picture.
    m_links.list->setIconSize(kRowPicture);
    // Two runs at a time: the pictures come soon without taking every core from the window.
    m_pictures = std::make_unique<PictureQueue>(
        EncoderMakers(m_links.encoderFile),
        2,
        [this] {
            // One delivery for however many answers come in before it runs.
            if (!m_takePosted.exchange(true))
                QMetaObject::invokeMethod(this, &MainTaskList::takePictures, Qt::QueuedConnection);
        });
    // Both widgets are filtered: the list receives resizes and key presses, while double clicks
    // and tooltips arrive at the viewport.
    m_links.list->installEventFilter(this);
    m_links.list->viewport()->installEventFilter(this);
}

MainTaskList::~MainTaskList() {
    // Released before the other members go, since its completion callback refers to this object.
    m_pictures.reset();
}

// --- Adding ------------------------------------------------------------------------------------

bool MainTaskList::AddFile(const QString &fileName) {
    return m_adder->AddFile(fileName);
}

bool MainTaskList::AddDirectory(const QString &folder) {
    return m_adder->AddDirectory(folder, m_links.inputMask);
}

bool MainTaskList::AddFiles(const QStringList &fileNames) {
    return m_adder->AddFiles(fileNames);
}

void MainTaskList::AddChosenFiles(const QStringList &fileNames) {
    // Chosen files start a fresh history. The undo snapshots are dropped rather than extended, so
    // Undo cannot take back an add.
    forgetUndo();
    AddFiles(fileNames);
    enableButtonsIfRows();
    UpdateRowNotes();
}

void MainTaskList::AddChosenFolder(const std::optional<QString> &folder) {
    // The history is cleared even when no folder was chosen.
    forgetUndo();
    if (folder)
        AddDirectory(*folder);
    m_links.list->setFocus();
    enableButtonsIfRows();
    UpdateRowNotes();
}

// Turns one dropped path into files: the path itself, the videos in a folder that match the input
// mask, or nothing.
QStringList MainTaskList::filesToAdd(AddKind kind, const QString &path) const {
    switch (kind) {
        case AddKind::File:
            return {path};
        case AddKind::Folder:
            return VideoAdder::FolderVideos(path, m_links.inputMask);
        case AddKind::Skip:
            break;
    }
    return {};
}

void MainTaskList::Drop(const QStringList &paths) {
    // The welcome panel hides on any drop, even one ignored because the list is disabled.
    m_links.welcomePanel->hide();
    if (!m_links.list->isEnabled())
        return;
    // Everything dropped is joined into one AddChosenFiles call, so the history is cleared and the
    // notes are refreshed once.
    QStringList files;
    for (const QString &path : paths)
        files += filesToAdd(DroppedPathKind(path, m_links.inputExts), path);
    AddChosenFiles(files);
}

bool MainTaskList::adding() const {
    return m_adder->adding();
}

void MainTaskList::cancelAdding() {
    m_adder->cancel();
}

void MainTaskList::setAddingProgressDelay(std::chrono::milliseconds delay) {
    m_adder->setProgressDelay(delay);
}

// This only switches the buttons on; removing and clearing switch them off.
void MainTaskList::enableButtonsIfRows() {
    if (m_links.list->topLevelItemCount() > 0)
        m_links.enableListButtons(true);
}

// --- Editing -----------------------------------------------------------------------------------

void MainTaskList::MoveSelectedUp() {
    // A snapshot is kept even when nothing moves, so Undo may then restore the same order.
    keepForUndo();
    TaskListRows rows(m_links.list);
    ::MoveSelectedUp(rows);
    UpdateRowNotes();
}

void MainTaskList::MoveSelectedDown() {
    keepForUndo();
    TaskListRows rows(m_links.list);
    ::MoveSelectedDown(rows);
    UpdateRowNotes();
}

void MainTaskList::RemoveSelected() {
    QTreeWidget *list = m_links.list;
    if (list->selectedItems().isEmpty())
        return;
    keepForUndo();
    // Walks from the end so that taking a row does not shift the indices still to visit.
    // takeTopLevelItem hands the item over, hence the delete.
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
        if (list->topLevelItem(i)->isSelected())
            delete list->takeTopLevelItem(i);
    }
    if (list->topLevelItemCount() == 0)
        m_links.enableListButtons(false);
    // The frame may follow another first row now.
    UpdateRowNotes();
}

// Unlike RemoveSelected, this does not refresh the notes, since no rows are left to carry any.
void MainTaskList::Clear() {
    QTreeWidget *list = m_links.list;
    if (list->topLevelItemCount() == 0)
        return;
    keepForUndo();
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i)
        delete list->takeTopLevelItem(i);
    m_links.enableListButtons(false);
}

void MainTaskList::DropRows(const QList<int> &dragged, int before) {
    // The drop becomes a full new order, and reorder then applies it, keeping undo and selection.
    const QList<int> order = DragOrder(m_links.list->topLevelItemCount(), dragged, before);
    reorder(order);
}

// Sorts by each row's input file path, which is read through the caption field.
void MainTaskList::SortByName() {
    QStringList paths;
    for (int row = 0; row < m_links.list->topLevelItemCount(); ++row) {
        ltvItemData data;
        GetItemData(m_links.list, row, fldCaption, data);
        paths.append(data.InputFile);
    }
    reorder(NameOrder(paths));
}

void MainTaskList::SortByShot() {
    QList<std::optional<QDateTime>> shot;
    for (int row = 0; row < m_links.list->topLevelItemCount(); ++row) {
        ltvItemData data;
        GetItemData(m_links.list, row, fldAll, data);
        // The video's own shot time, when its facts have one, is passed along with the file's
        // modification time for ShotTime to choose between.
        shot.append(ShotTime(data.Facts ? data.Facts->shot : std::nullopt,
                             platform::files::modifiedTime(data.InputFile)));
    }
    reorder(ShotOrder(shot));
}

// order[i] is the old row index that ends up at position i. With three rows, {2, 0, 1} puts the
// old last row first. An order of the wrong size is ignored, and one that moves nothing leaves no
// undo step.
void MainTaskList::reorder(const QList<int> &order) {
    QTreeWidget *list = m_links.list;
    const int rows = list->topLevelItemCount();
    if (order.size() != rows)
        return;
    bool moves = false;
    for (int i = 0; i < rows; ++i)
        moves = moves || order.at(i) != i;
    if (!moves)
        return;
    keepForUndo();
    // The items are taken out and put back rather than copied, so their data stays. Selection and
    // the current item are saved beforehand and restored afterwards.
    QTreeWidgetItem *current = list->currentItem();
    QList<QTreeWidgetItem *> items;
    QList<bool> selected;
    for (int row = 0; row < rows; ++row) {
        items.append(list->topLevelItem(row));
        selected.append(items.back()->isSelected());
    }
    for (int row = rows - 1; row >= 0; --row)
        list->takeTopLevelItem(row);
    for (int row : order)
        list->addTopLevelItem(items.at(row));
    for (int row = 0; row < rows; ++row)
        items.at(row)->setSelected(selected.at(row));
    // NoUpdate restores the current item without disturbing the selection that was just restored.
    if (current)
        list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    UpdateRowNotes();
}

void MainTaskList::keepForUndo() {
    // Enough to take back a run of edits; an old one goes before the memory does.
    constexpr size_t kUndoSteps = 50;
    QTreeWidget *list = m_links.list;
    std::vector<KeptRow> rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        // The snapshot holds clones, so later edits to the list leave it unchanged.
        rows.push_back({std::unique_ptr<QTreeWidgetItem>(item->clone()), item->isSelected()});
    }
    // Once 50 snapshots are kept, the oldest is dropped before the new one is added.
    if (m_undo.size() == kUndoSteps)
        m_undo.erase(m_undo.begin());
    m_undo.push_back(std::move(rows));
}

void MainTaskList::forgetUndo() {
    m_undo.clear();
}

// Nothing is pushed here, so an undo cannot itself be undone. The current item is not restored.
void MainTaskList::Undo() {
    if (m_undo.empty() || !m_links.list->isEnabled())
        return;
    std::vector<KeptRow> rows = std::move(m_undo.back());
    m_undo.pop_back();
    QTreeWidget *list = m_links.list;
    // clear() deletes the list's present items. The snapshot's clones are then released into the
    // list, which takes over owning them.
    list->clear();
    for (KeptRow &row : rows) {
        QTreeWidgetItem *item = row.item.release();
        list->addTopLevelItem(item);
        item->setSelected(row.selected);
    }
    m_links.welcomePanel->hide();
    m_links.enableListButtons(list->topLevelItemCount() > 0);
    UpdateRowNotes();
}

void MainTaskList::ltvTaskDblClick() {
    // Opens only the first selected row's file with the system's handler.
    for (int i = 0; i < m_links.list->topLevelItemCount(); ++i) {
        if (!m_links.list->topLevelItem(i)->isSelected())
            continue;
        ltvItemData row;
        GetItemData(m_links.list, i, fldCaption, row);
        platform::shell().open(row.InputFile);
        return;
    }
}

bool MainTaskList::ltvTaskKeyDown(int key) {
    // Not while a job runs: the list is off then, and its rows are the job's.
    if (!m_links.list->isEnabled())
        return false;
    // Backspace clears the whole list, and Delete removes only the selection. Returning true tells
    // the filter to consume the key.
    if (key == Qt::Key_Backspace) {
        Clear();
        return true;
    }
    if (key == Qt::Key_Delete) {
        RemoveSelected();
        return true;
    }
    return false;
}

void MainTaskList::ltvTaskResize(int newWidth) {
    // Only the change from the last width is spread over the columns. Widening from 600 to 650
    // hands SpreadWidthChange a delta of 50.
    const int delta = newWidth - m_width;
    m_width = newWidth;
    if (delta == 0)
        return;
    QTreeWidget *list = m_links.list;
    QList<int> widths;
    for (int column = 0; column < list->columnCount(); ++column)
        widths.append(list->columnWidth(column));
    widths = SpreadWidthChange(widths, delta);
    for (int column = 0; column < widths.size(); ++column)
        list->setColumnWidth(column, widths.at(column));
}

// --- Notes -------------------------------------------------------------------------------------

void MainTaskList::showNotes() {
    // Notes stay off until this is called; after that, every UpdateRowNotes fills them in.
    m_notesShown = true;
    UpdateRowNotes();
}

void MainTaskList::notesOutOfDate() {
    // Only one refresh is queued per run of changes. If a refresh runs in the meantime, it clears
    // the flag and the queued one is skipped.
    if (m_notesStale)
        return;
    m_notesStale = true;
    // Once the run of changes is over: a profile load changes every list of the output settings.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_notesStale)
                UpdateRowNotes();
        },
        Qt::QueuedConnection);
}

std::optional<profiles::FirstVideo> MainTaskList::firstVideo() const {
    // The first row whose facts have pictures stands for the output. Rows without facts or without
    // pictures are skipped.
    for (int row = 0; row < m_links.list->topLevelItemCount(); ++row) {
        ltvItemData data;
        GetItemData(m_links.list, row, fldFacts, data);
        if (data.Facts && data.Facts->hasPictures)
            return FirstVideoOf(*data.Facts);
    }
    return std::nullopt;
}

std::vector<CopyClip> MainTaskList::clips() const {
    std::vector<CopyClip> clips;
    for (int row = 0; row < m_links.list->topLevelItemCount(); ++row) {
        ltvItemData data;
        GetItemData(m_links.list, row, fldAll, data);
        // There is one entry per row in list order, and the facts may be empty.
        clips.push_back({data.InputFile, data.Facts});
    }
    return clips;
}

void MainTaskList::UpdateRowNotes() {
    // Clearing the flag first lets queued refreshes and tooltip checks skip. While notes are not
    // shown or the list is empty, nothing else happens, picture requests included.
    m_notesStale = false;
    QTreeWidget *list = m_links.list;
    const int rows = list->topLevelItemCount();
    if (!m_notesShown || rows == 0)
        return;
    requestPictures();
    const profiles::OutputOptions options = m_links.outputOptions();
    // In copy mode, each row's clip is compared with the first row's. Rows without facts get no
    // row note, though setNote may still add a trim note.
    if (options.copy) {
        const std::vector<CopyClip> rowClips = clips();
        for (int row = 0; row < rows; ++row)
            setNote(row,
                    rowClips[size_t(row)].facts
                        ? CopyNote(rowClips[size_t(row)], rowClips.front())
                        : QString(),
                    true);
        return;
    }
    // Otherwise the output is resolved once from the options and the first row with pictures, and
    // every row is judged against that one result.
    std::vector<std::optional<InputFacts>> facts;
    std::optional<InputFacts> firstWithPictures;
    for (int row = 0; row < rows; ++row) {
        ltvItemData data;
        GetItemData(list, row, fldFacts, data);
        if (!firstWithPictures && data.Facts && data.Facts->hasPictures)
            firstWithPictures = data.Facts;
        facts.push_back(data.Facts);
    }
    const std::optional<profiles::FirstVideo> first =
        firstWithPictures ? FirstVideoOf(*firstWithPictures) : std::nullopt;
    const OutputFacts output =
        OutputFactsFrom(profiles::ResolveChoices(options, first), firstWithPictures);
    for (int row = 0; row < rows; ++row)
        setNote(row, facts[row] ? RowNote(*facts[row], output) : QString(), false);
}

void MainTaskList::setNote(int row, const QString &rowNote, bool copy) {
    ltvItemData data;
    GetItemData(m_links.list, row, fldTrim, data);
    QString note = rowNote;
    // The trim note goes on its own line after the row note.
    if (data.Trim) {
        if (!note.isEmpty())
            note += u'\n';
        note += TrimNote(*data.Trim, copy, data.Trim->keyFrame);
    }
    QTreeWidgetItem *item = m_links.list->topLevelItem(row);
    // The same text goes on every column, so the tooltip shows wherever the pointer rests on the
    // row.
    for (int column = 0; column < m_links.list->columnCount(); ++column)
        item->setToolTip(column, note);
}

bool MainTaskList::eventFilter(QObject *watched, QEvent *event) {
    QTreeWidget *list = m_links.list;
    if (watched == list) {
        if (event->type() == QEvent::Resize)
            ltvTaskResize(static_cast<QResizeEvent *>(event)->size().width());
        else if (event->type() == QEvent::KeyPress &&
                 ltvTaskKeyDown(static_cast<QKeyEvent *>(event)->key()))
            return true;
    } else if (watched == list->viewport()) {
        // The double click is consumed, so the tree widget's own double-click handling does not
        // also run.
        if (event->type() == QEvent::MouseButtonDblClick) {
            ltvTaskDblClick();
            return true;
        }
        // A change elsewhere not yet worked into the notes is, before the view shows one.
        if (event->type() == QEvent::ToolTip && m_notesStale)
            UpdateRowNotes();
    }
    return QObject::eventFilter(watched, event);
}
