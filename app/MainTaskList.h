#pragma once

#include "profiles/OutputOptions.h"
#include "tasks/AddRules.h"
#include "tasks/CopyCheck.h"
#include "tasks/PictureQueue.h"
#include "tasks/TrimDialog.h"

#include <QObject>
#include <QSize>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class VideoAdder;

// The main window's task list as its commands use it: adding videos (chosen, dropped, named on
// the command line), editing the list (moves, removal, the list's keys, opening a row's file),
// its columns' widths, and each row's note on what the joining does to it. The window's handlers
// call it; it works on the window's list and its welcome panel.
class MainTaskList final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainTaskList)

public:
    struct Links {
        QTreeWidget *list = nullptr;
        QWidget *welcomePanel = nullptr;  // laid over the empty list
        QWidget *owner = nullptr;         // owns questions and progress
        std::function<void(const QString &)> showError;
        // Enables the buttons that need rows (Move Up, Move Down, Remove, Clear, Start), or
        // disables them.
        std::function<void(bool)> enableListButtons;
        // The output's options as they stand, for the notes.
        std::function<profiles::OutputOptions()> outputOptions;
        QStringList inputExts;  // the file types that may be added
        QString inputMask;      // the same as a folder's mask: "*.avi;*.mpg;"
        QString encoderFile;    // makes the rows' pictures
    };

    explicit MainTaskList(Links links);
    ~MainTaskList() override;

    // Adding. Each returns false when the add operation in progress must stop (see VideoAdder).
    bool AddFile(const QString &fileName);
    bool AddDirectory(const QString &folder);
    bool AddFiles(const QStringList &fileNames);
    // The commands that add: files in this order, or a folder's videos; then the buttons that
    // need rows are enabled when there are rows, and the notes follow the new rows.
    void AddChosenFiles(const QStringList &fileNames);
    void AddChosenFolder(const std::optional<QString> &folder);
    // The files that a command-line entry or a dropped path stands for, in the order they go in.
    QStringList filesToAdd(AddKind kind, const QString &path) const;
    // A drop's paths in the order given: files of a supported type and folders' videos.
    void Drop(const QStringList &paths);
    bool adding() const;
    void cancelAdding();
    void setAddingProgressDelay(std::chrono::milliseconds delay);

    // Editing.
    void MoveSelectedUp();
    void MoveSelectedDown();
    void RemoveSelected();
    void Clear();
    // The rows dragged (their row numbers) dropped before the row before (the row count: at the
    // end).
    void DropRows(const QList<int> &dragged, int before);
    // The rows in a new order once, by their files' names or by when their clips were shot.
    void SortByName();
    void SortByShot();
    // The moves, the removals, clearing, a drop and a sort can each be taken back, the latest
    // first; adding rows or starting a job forgets them.
    bool canUndo() const { return !m_undo.empty(); }
    void Undo();
    void forgetUndo();
    // Opens the first selected row's file with the desktop.
    void ltvTaskDblClick();
    // A key pressed in the list: true when the list used it.
    bool ltvTaskKeyDown(int key);
    // The columns take their shares of a change of the list's width.
    void ltvTaskResize(int newWidth);
    int width() const { return m_width; }

    // Trimming. The row the trim command works on: the current row when it is selected, else the
    // first selected one; none without a selected row.
    std::optional<int> rowToTrim() const;
    // The row's clip as the trim dialog takes it; none for a row whose play time is not known.
    std::optional<TrimClip> trimClip(int row, bool copy) const;
    // Keeps the part of the row's clip that trim names (the whole clip for none): its play time
    // shows the kept part's, its mark and note the points.
    void setTrim(int row, const std::optional<ClipTrim> &trim);

    // Pictures. Every row gets a picture of its clip, a tenth of the way in, made by the encoder
    // beside the window after the row appears; while a job runs none is started.
    void pausePictures(bool paused);
    // No picture waits or is being made (the adding bench waits for it).
    bool picturesIdle() const;
    // The box a row's picture fits in.
    static constexpr QSize kRowPicture{64, 36};

    // The first row with pictures, as "Same as the first video" takes it; none without one.
    std::optional<profiles::FirstVideo> firstVideo() const;
    // Every row's file and what probing found in it, in list order.
    std::vector<CopyClip> clips() const;

    // The rows' notes. Nothing is set until the window is first shown (showNotes). They are
    // worked out once per change: at once for a change of the rows, which the list makes
    // itself; once after a run of changes elsewhere (the profile, the output settings), which
    // notesOutOfDate() reports, or earlier when a row's tooltip is about to show.
    void showNotes();
    void UpdateRowNotes();
    void notesOutOfDate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enableButtonsIfRows();
    // Keeps the rows as they are, for Undo.
    void keepForUndo();
    // The rows in the order given (row numbers, each once); the selection goes with its rows.
    void reorder(const QList<int> &order);
    // Asks for the pictures of the rows that have none, once per file, and for the real length
    // of a clip whose play time comes from its stamps.
    void requestPictures();
    // Puts the pictures made so far into their rows, a copy's key frame into its row's cut, and
    // a damaged clip's real length into its rows.
    void takePictures();
    // The play time of file's untrimmed rows becomes length; whether any row changed.
    bool takeLength(const QString &file, double length);
    // The note shows as the row's tooltip in every column, with the row's cut below what the
    // joining does to it; copy: the videos are kept as they are.
    void setNote(int row, const QString &rowNote, bool copy);

    Links m_links;
    std::unique_ptr<VideoAdder> m_adder;
    int m_width = 562;
    bool m_notesShown = false;
    bool m_notesStale = false;
    std::atomic<bool> m_takePosted{false};
    // The rows before each edit that can be taken back, the latest last: each row whole (its
    // cells, facts, cut and picture) and whether it was selected.
    struct KeptRow {
        std::unique_ptr<QTreeWidgetItem> item;
        bool selected = false;
    };
    std::vector<std::vector<KeptRow>> m_undo;
    // Last: it goes first, so that no worker tells a half-destroyed list.
    std::unique_ptr<PictureQueue> m_pictures;
};
