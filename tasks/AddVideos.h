#pragma once

#include <QString>
#include <QStringList>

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

    // Each returns false when the add operation in progress must stop: a file whose play time
    // cannot be read has been reported and its row removed again.
    bool AddFile(const QString &fileName);
    // The videos of folder that match inputMask ("*.avi;*.mpg;"), sorted by name, letting the
    // window handle its events between files.
    bool AddDirectory(const QString &folder, const QString &inputMask);
    // Files in the order given; stops at the first that must stop the add.
    bool AddFiles(const QStringList &fileNames);

private:
    QStringList captions() const;

    QTreeWidget *m_list;
    QWidget *m_welcomePanel;
    QWidget *m_owner;
    ErrorBox m_showError;
};
