#pragma once

#include "engine/JobView.h"

class QLabel;
class TMainForm;

// The main window as the job sees it: rows, the progress area, the controls a job switches.
class MainJobView final : public engine::JobView {
public:
    explicit MainJobView(TMainForm &form) : m_form(form) {}

    int rowCount() const override;
    QString rowFile(int row) const override;
    double rowLengthSeconds(int row) const override;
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

private:
    void setTaskControls(bool enabled);
    void placeProcessTitle();
    static void setLabel(QLabel *label, const QString &text);

    TMainForm &m_form;
};
