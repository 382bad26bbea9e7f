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

int MainJobView::rowCount() const {
    return m_form.ltvTask->topLevelItemCount();
}

QString MainJobView::rowFile(int row) const {
    ltvItemData data;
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
}
void MainJobView::setConvertingFileVisible(bool visible) {
    m_form.labConvertingFile->setVisible(visible);
}
void MainJobView::setConvertingFile(const QString &fileName) {
    m_form.labConvertingFile->setText(fileName);
}
void MainJobView::setCurrentProgress(int position, const QString &label) {
    m_form.pgbCurrent->setValue(position);
    m_form.labCurProgress->setText(label);
}
void MainJobView::setTotalProgress(int position, const QString &label) {
    m_form.pgbTotal->setValue(position);
    m_form.labTotalProgress->setText(label);
}
void MainJobView::setClockTexts(const QString &elapsed, const QString &remaining) {
    m_form.labElapsed->setText(elapsed);
    m_form.labRemaining->setText(remaining);
}
void MainJobView::showProgressArea(bool progress) {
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

void MainJobView::setTaskControls(bool enabled) {
    for (QToolButton *button :
         {m_form.tbtnAddFile, m_form.tbtnAddDir, m_form.tbtnUp, m_form.tbtnDown, m_form.tbtnRemove,
          m_form.tbtnClear, m_form.tbtnStart, m_form.tbtnSetting}) {
        button->setEnabled(enabled);
    }
    m_form.tbtnStop->setEnabled(!enabled);
    m_form.ltvTask->setEnabled(enabled);
}

engine::Job &TMainForm::job() {
    if (!m_job) {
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
