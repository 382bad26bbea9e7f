#include "app/MainJobView.h"

#include "base/RowStatus.h"
#include "tasks/ItemData.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

int MainJobView::rowCount() const {
    return m_controls.ltvTask->topLevelItemCount();
}

QString MainJobView::rowFile(int row) const {
    ltvItemData data;
    GetItemData(m_controls.ltvTask, row, fldCaption, data);
    return data.InputFile;
}

std::optional<double> MainJobView::rowLengthSeconds(int row) const {
    ltvItemData data;
    GetItemData(m_controls.ltvTask, row, fldTrim, data);
    // The kept part's play time to the millisecond; the cell shows it to the tenth.
    if (data.Trim)
        return data.Trim->span();
    GetItemData(m_controls.ltvTask, row, fldLength, data);
    return data.LengthSeconds;
}

std::optional<platform::files::FileStamp> MainJobView::rowStamp(int row) const {
    ltvItemData data;
    GetItemData(m_controls.ltvTask, row, fldFacts, data);
    return data.Facts ? data.Facts->stamp : std::nullopt;
}

std::optional<ClipTrim> MainJobView::rowTrim(int row) const {
    ltvItemData data;
    GetItemData(m_controls.ltvTask, row, fldTrim, data);
    return data.Trim;
}

void MainJobView::setRowStatus(int row, const QString &status) {
    ltvItemData data;
    data.Status = status::shown(status);
    SetItemData(m_controls.ltvTask, row, fldStatus, data);
}

void MainJobView::setProcessTitle(const QString &text) {
    m_controls.labProcessTitle->setText(text);
    placeProcessTitle();
}
void MainJobView::setConvertingFileVisible(bool visible) {
    m_controls.labConvertingFile->setVisible(visible);
    placeProcessTitle();
}
void MainJobView::setConvertingFile(const QString &fileName) {
    m_controls.labConvertingFile->setText(fileName);
}
void MainJobView::setCurrentProgress(int position, const QString &label) {
    m_controls.pgbCurrent->setValue(position);
    setLabel(m_controls.labCurProgress, label);
}
void MainJobView::setTotalProgress(int position, const QString &label) {
    m_controls.pgbTotal->setValue(position);
    setLabel(m_controls.labTotalProgress, label);
}
void MainJobView::setClockTexts(const QString &elapsed, const QString &remaining) {
    setLabel(m_controls.labElapsed, elapsed);
    setLabel(m_controls.labRemaining, remaining);
}
// The two areas share one place: the leaving one goes first, for with both shown for a moment the
// layout would widen the window to hold them side by side, and keep it that wide.
void MainJobView::showProgressArea(bool progress) {
    QWidget *leaving = progress ? m_controls.panBottomCenter : m_controls.panBottomLeft;
    QWidget *coming = progress ? m_controls.panBottomLeft : m_controls.panBottomCenter;
    leaving->hide();
    coming->show();
}
void MainJobView::setLatestChunk(const QString &chunk) {
    m_controls.Memo1->setPlainText(chunk);
}

void MainJobView::DisableTaskControls() {
    setTaskControls(false);
}
void MainJobView::EnableTaskControls() {
    setTaskControls(true);
}

void MainJobView::setOutputFileText(const QString &text) {
    m_controls.edtOutputFile->setText(text);
}
void MainJobView::focusTaskList() {
    m_controls.ltvTask->setFocus();
}
void MainJobView::focusOutputFile() {
    m_controls.edtOutputFile->setFocus();
}
void MainJobView::closeWindow() {
    m_controls.window->close();
}
QWidget *MainJobView::dialogOwner() {
    return m_controls.window;
}
bool MainJobView::windowActive() const {
    return m_controls.window->isActiveWindow();
}
bool MainJobView::countDownToPowerOff() {
    return m_controls.countDownToPowerOff();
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
    QLabel *title = m_controls.labProcessTitle;
    QLabel *file = m_controls.labConvertingFile;
    title->adjustSize();
    constexpr int kFileLeft = 113, kFileRight = 113 + 176;
    int left = 11;
    if (!file->isHidden())
        left = std::max(0, std::min(left, kFileLeft - 4 - title->width()));
    title->move(left, title->y());
    const int fileLeft = std::max(kFileLeft, title->geometry().right() + 5);
    file->move(fileLeft, file->y());
    file->setFixedWidth(std::max(0, kFileRight - fileLeft));
}

void MainJobView::setTaskControls(bool enabled) {
    for (QToolButton *button : m_controls.taskButtons)
        button->setEnabled(enabled);
    m_controls.tbtnStop->setEnabled(!enabled);
    m_controls.ltvTask->setEnabled(enabled);
    if (m_controls.jobRunning)
        m_controls.jobRunning(!enabled);
}
