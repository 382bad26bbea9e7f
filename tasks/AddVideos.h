#pragma once

#include "base/Result.h"
#include "tasks/AddRules.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QTreeWidget;
class QWidget;

// Adds videos to the task list: asks before listing a file twice, probes each file and fills its
// row. Questions are owned by the window; errors go to the window's error box.
class VideoAdder final {
public:
    using ErrorBox = std::function<void(const QString &text)>;

    // welcomePanel, laid over the empty list, goes away as soon as a file is about to be added.
    VideoAdder(QTreeWidget *list, QWidget *welcomePanel, QWidget *owner, ErrorBox showError);

    // A file whose play time cannot be read gets no row: AddFile names it in a message and
    // returns false.
    bool AddFile(const QString &fileName);
    // The videos of folder that match inputMask ("*.avi;*.mpg;"), sorted by name.
    bool AddDirectory(const QString &folder, const QString &inputMask);
    // Files in the order given. The files are probed on other threads while the window goes on
    // handling its events; the rows come in the order given, each with what AddFile would give
    // it. A file that cannot be read is left out and the add goes on; one message at the end
    // names every file left out. Adding that takes a while shows its progress with Cancel,
    // which keeps the rows added so far; false when the add was cancelled.
    bool AddFiles(const QStringList &fileNames);

    // The files that AddDirectory adds, in its order.
    static QStringList FolderVideos(const QString &folder, const QString &inputMask);

    // Whether AddFiles is under way; cancel() stops it before its next row (the window closes).
    bool adding() const { return m_adding; }
    void cancel() { m_cancel = true; }
    // How long adding goes before its progress shows; tests show it at once.
    void setProgressDelay(std::chrono::milliseconds delay) { m_progressDelay = delay; }

private:
    enum class Outcome { Added, Declined, Failed };
    // One file's row, as the rules decide: listed says whether a row carries the path already.
    // A file that cannot be read goes into leftOut.
    Outcome addRow(const QString &fileName,
                   bool listed,
                   const std::function<Result<ProbeAnswer>()> &probe,
                   QList<LeftOutFile> &leftOut);
    // The message naming the files left out, if any.
    void reportLeftOut(const QList<LeftOutFile> &leftOut);
    // The paths the rows carry.
    QSet<QString> listedPaths() const;

    QTreeWidget *m_list;
    QWidget *m_welcomePanel;
    QWidget *m_owner;
    ErrorBox m_showError;
    bool m_adding = false;
    bool m_cancel = false;
    std::chrono::milliseconds m_progressDelay{400};
};
