#pragma once

#include "engine/JobView.h"

#include <QList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QWidget;

// The main window as the job sees it: rows, the progress area, the controls a job switches.
class MainJobView final : public engine::JobView {
public:
    // The main window's controls that a job reads and changes.
    struct Controls {
        QWidget *window = nullptr;
        QTreeWidget *ltvTask = nullptr;
        QLabel *labProcessTitle = nullptr;
        QLabel *labConvertingFile = nullptr;
        QProgressBar *pgbCurrent = nullptr;
        QLabel *labCurProgress = nullptr;
        QProgressBar *pgbTotal = nullptr;
        QLabel *labTotalProgress = nullptr;
        QLabel *labElapsed = nullptr;
        QLabel *labRemaining = nullptr;
        QWidget *panBottomCenter = nullptr;  // the profile and output file
        QWidget *panBottomLeft = nullptr;    // the progress
        QPlainTextEdit *Memo1 = nullptr;
        QLineEdit *edtOutputFile = nullptr;
        // Enabled while no job runs; tbtnStop the other way round.
        QList<QToolButton *> taskButtons;
        QToolButton *tbtnStop = nullptr;
        // Shows the power-off countdown: true when it ran out.
        std::function<bool()> countDownToPowerOff;
        // A job starts (true) or has ended (false): the rows' pictures wait meanwhile.
        std::function<void(bool running)> jobRunning;
    };

    explicit MainJobView(Controls controls) : m_controls(std::move(controls)) {}

    int rowCount() const override;
    QString rowFile(int row) const override;
    std::optional<double> rowLengthSeconds(int row) const override;
    std::optional<ClipTrim> rowTrim(int row) const override;
    std::optional<platform::files::FileStamp> rowStamp(int row) const override;
    void setRowStatus(int row, const QString &status) override;

    void setProcessTitle(const QString &text) override;
    void setConvertingFileVisible(bool visible) override;
    void setConvertingFile(const QString &fileName) override;
    void setCurrentProgress(int position, const QString &label) override;
    void setTotalProgress(int position, const QString &label) override;
    void setClockTexts(const QString &elapsed, const QString &remaining) override;
    void showProgressArea(bool progress) override;
    void setLatestChunk(const QString &chunk) override;

    void DisableTaskControls() override;
    void EnableTaskControls() override;

    void setOutputFileText(const QString &text) override;
    void focusTaskList() override;
    void focusOutputFile() override;
    void closeWindow() override;
    QWidget *dialogOwner() override;
    bool windowActive() const override;
    bool countDownToPowerOff() override;

private:
    void setTaskControls(bool enabled);
    void placeProcessTitle();
    static void setLabel(QLabel *label, const QString &text);

    Controls m_controls;
};
