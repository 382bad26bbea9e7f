#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <chrono>

class QLabel;
class QProgressBar;
class QPushButton;

// How far adding many videos has got, with Cancel. It keeps the owner window from taking other
// commands while it shows, and shows itself only when adding takes a while: a few files come and
// go without a dialog flashing by.
class AddingProgress final : public QDialog {
    Q_OBJECT

public:
    AddingProgress(QWidget *owner, int files, std::chrono::milliseconds delay);

    // done files of all have been handled, the last of them file.
    void setDone(int done, const QString &file);
    // Cancel, Escape or the title bar's close button.
    bool cancelled() const { return m_cancelled; }
    bool shown() const { return m_shown; }
    // Its delay has run out: it shows, or will as soon as no message stands in front of the
    // window.
    bool due() const { return m_due; }
    // Adding is over: it goes, and does not show any more.
    void finish();

    QLabel *labAdding = nullptr;
    QProgressBar *pgbAdding = nullptr;
    QPushButton *btnCancelAdding = nullptr;

private:
    void showUp();
    void showDone();

    int m_files;
    int m_done = 0;
    QString m_file;
    bool m_cancelled = false;
    bool m_shown = false;
    bool m_due = false;
    bool m_over = false;
    QElapsedTimer m_sinceShown;
};
