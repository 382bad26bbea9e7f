#pragma once

#include "base/Result.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QTreeWidget;
class QWidget;
struct ProbeAnswer;

// Adds videos to the task list: asks before listing a file twice, probes each file and fills its
// row. Questions are owned by the window; errors go to the window's error box.
class VideoAdder final {
public:
    using ErrorBox = std::function<void(const QString &text)>;

    // welcomePanel, laid over the empty list, goes away as soon as a file is about to be added.
    VideoAdder(QTreeWidget *list, QWidget *welcomePanel, QWidget *owner, ErrorBox showError);

    // Each returns false when the add operation in progress must stop: a file whose play time
    // cannot be read has been reported and its row removed again, or the person cancelled.
    bool AddFile(const QString &fileName);
    // The videos of folder that match inputMask ("*.avi;*.mpg;"), sorted by name.
    bool AddDirectory(const QString &folder, const QString &inputMask);
    // Files in the order given; stops at the first that must stop the add. The files are probed
    // on other threads while the window goes on handling its events; the rows come in the
    // order given, each with what AddFile would give it. Adding that takes a while shows its
    // progress with Cancel, which keeps the rows added so far.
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
    Outcome addRow(const QString &fileName,
                   bool listed,
                   const std::function<Result<ProbeAnswer>()> &probe);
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
