/*
 * Adapts the main form's widgets to the view that the job engine drives, and gathers the job's
 * inputs from the form and the preferences. The view's getters read each row's file and play time
 * from the task list, and its setters write row statuses, progress numbers, labels and clock texts
 * into the bottom progress area. TMainForm::job builds the view and the job on its first call and
 * reuses them afterwards. jobInputs copies paths, output settings and preferences into a JobInputs
 * value, but defers building the output options to a callback.
 */
#include "app/Main.h"

#include "app/MainJobView.h"
#include "engine/Job.h"
#include "prefs/Settings.h"
#include "profiles/OutputOptions.h"
#include "profiles/OutputSettings.h"
#include "profiles/Profile.h"
#include "tasks/ItemData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

int MainJobView::rowCount() const {
    return m_form.ltvTask->topLevelItemCount();
}

QString MainJobView::rowFile(int row) const {
    ltvItemData data;
    // Reads the row's caption cell into data; only InputFile is taken from it.
    GetItemData(m_form.ltvTask, row, fldCaption, data);
    return data.InputFile;
}

double MainJobView::rowLengthSeconds(int row) const {
    ltvItemData data;
    GetItemData(m_form.ltvTask, row, fldLength, data);
    return data.LengthSeconds;
}

void MainJobView::setRowStatus(int row, const QString &status) {
    ltvItemData data;
    data.Status = status;
    SetItemData(m_form.ltvTask, row, fldStatus, data);
}

void MainJobView::setProcessTitle(const QString &text) {
    m_form.labProcessTitle->setText(text);
    // The title's new width decides where both labels go, so they are placed again after every
    // text change.
    placeProcessTitle();
}
void MainJobView::setConvertingFileVisible(bool visible) {
    m_form.labConvertingFile->setVisible(visible);
    // Showing or hiding the file name changes how far left the title may sit, so the labels are
    // placed again.
    placeProcessTitle();
}
void MainJobView::setConvertingFile(const QString &fileName) {
    m_form.labConvertingFile->setText(fileName);
}
void MainJobView::setCurrentProgress(int position, const QString &label) {
    m_form.pgbCurrent->setValue(position);
    // setLabel also resizes the label, so a longer text such as "100%" is not clipped.
    setLabel(m_form.labCurProgress, label);
}
void MainJobView::setTotalProgress(int position, const QString &label) {
    m_form.pgbTotal->setValue(position);
    setLabel(m_form.labTotalProgress, label);
}
void MainJobView::setClockTexts(const QString &elapsed, const QString &remaining) {
    setLabel(m_form.labElapsed, elapsed);
    setLabel(m_form.labRemaining, remaining);
}
void MainJobView::showProgressArea(bool progress) {
    // The two panels share one place: true shows the progress panel and hides the output panel,
    // false does the opposite.
    m_form.panBottomCenter->setVisible(!progress);
    m_form.panBottomLeft->setVisible(progress);
}
void MainJobView::setLatestChunk(const QString &chunk) {
    m_form.Memo1->setPlainText(chunk);
}

void MainJobView::DisableTaskControls() {
    setTaskControls(false);
}
void MainJobView::EnableTaskControls() {
    setTaskControls(true);
}

void MainJobView::setOutputFileText(const QString &text) {
    m_form.edtOutputFile->setText(text);
}
void MainJobView::focusTaskList() {
    m_form.ltvTask->setFocus();
}
void MainJobView::focusOutputFile() {
    m_form.edtOutputFile->setFocus();
}
void MainJobView::closeWindow() {
    m_form.close();
}
QWidget *MainJobView::dialogOwner() {
    return &m_form;
}

// Labels size themselves to their text, as "100%" or a longer time needs more room than the
// text they were laid out with.
void MainJobView::setLabel(QLabel *label, const QString &text) {
    label->setText(text);
    label->adjustSize();
}

// The title grows to the right from its place, as far left as the panel allows when the file
// name stands beside it; the file name then starts after it and keeps its right edge.
void MainJobView::placeProcessTitle() {
    QLabel *title = m_form.labProcessTitle;
    QLabel *file = m_form.labConvertingFile;
    title->adjustSize();
    constexpr int kFileLeft = 113, kFileRight = 113 + 176;
    int left = 11;
    // Only with the file name shown is the title pulled left, but never past 0. With a title 80
    // wide, 113-4-80 = 29, so left stays 11. With a title 120 wide, 113-4-120 = -11, which is
    // clamped to 0.
    if (!file->isHidden())
        left = std::max(0, std::min(left, kFileLeft - 4 - title->width()));
    title->move(left, title->y());
    // With the title at 0 and 120 wide, its right edge is 119, so fileLeft = max(113, 124) = 124
    // and the file name gets 289-124 = 165 pixels. A short title leaves it at 113 with its full
    // 176.
    const int fileLeft = std::max(kFileLeft, title->geometry().right() + 5);
    file->move(fileLeft, file->y());
    file->setFixedWidth(std::max(0, kFileRight - fileLeft));
}

void MainJobView::setTaskControls(bool enabled) {
    for (QToolButton *button :
         {m_form.tbtnAddFile, m_form.tbtnAddDir, m_form.tbtnUp, m_form.tbtnDown, m_form.tbtnRemove,
          m_form.tbtnClear, m_form.tbtnStart, m_form.tbtnSetting}) {
        button->setEnabled(enabled);
    }
    // Stop works the other way round from the other task controls: it is on only while they are
    // off.
    m_form.tbtnStop->setEnabled(!enabled);
    m_form.ltvTask->setEnabled(enabled);
}

engine::Job &TMainForm::job() {
    if (!m_job) {
        // The view is made first because the job is built on a reference to it. Both stay owned by
        // the form, so later calls return the same job.
        m_jobView = std::make_unique<MainJobView>(*this);
        m_job = std::make_unique<engine::Job>(*m_jobView);
    }
    return *m_job;
}

engine::JobInputs TMainForm::jobInputs() {
    const QString profileFile = profiles::ProfileFile(FAppFolder, cmbProfile->currentText());
    TopSettingForm &output = outputSettings();
    const prefs::Preferences preferences = settings().preferences();

    engine::JobInputs inputs;
    inputs.frameSize = profiles::GetFrameSize(output.fields(), profileFile);
    inputs.tempFolder = preferences.tempDir;
    inputs.applicationFolder = FAppFolder;
    inputs.encoderPath = FEncoderPath;
    inputs.outputFile = edtOutputFile->text();
    inputs.outputExt = output.outputExt();
    // Ask wins over rename. With neither set, the result is Overwrite.
    inputs.overwrite = preferences.policy.ask      ? engine::OverwritePolicy::Ask
                       : preferences.policy.rename ? engine::OverwritePolicy::Rename
                                                   : engine::OverwritePolicy::Overwrite;
    inputs.turnOff = preferences.turnOff;
    inputs.exitProgram = preferences.exit;
    inputs.openFolder = preferences.openDir;
    // The settings as they stand when the joining begins, the profile read afresh then.
    inputs.outputOptions = [&output, profileFile] {
        return profiles::BuildOutputOptions(output.fields(), profileFile);
    };
    return inputs;
}
