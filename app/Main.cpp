#include "app/Main.h"

#include "about/About.h"
#include "app/CommandLine.h"
#include "app/JobInputs.h"
#include "app/MainJobView.h"
#include "app/StartRules.h"
#include "base/Program.h"
#include "engine/Job.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "prefs/Preferences.h"
#include "prefs/Settings.h"
#include "profiles/OutputOptions.h"
#include "profiles/OutputSettings.h"
#include "profiles/ProfileList.h"
#include "tasks/AddRules.h"
#include "tasks/AddVideos.h"
#include "tasks/FileTypes.h"
#include "tasks/ItemData.h"
#include "tasks/ListRules.h"
#include "tasks/RowNote.h"
#include "widgets/PowerOffCountdown.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <utility>
#include <vector>

namespace {

// The task list as the selection moves see it.
class TaskListRows {
public:
    explicit TaskListRows(QTreeWidget *list) : m_list(list) {}
    int count() const { return m_list->topLevelItemCount(); }
    bool isSelected(int i) const { return m_list->topLevelItem(i)->isSelected(); }
    void setSelected(int i, bool on) { m_list->topLevelItem(i)->setSelected(on); }
    void exchange(int i, int j) {
        ltvItemData a, b;
        GetItemData(m_list, i, fldAll, a);
        GetItemData(m_list, j, fldAll, b);
        SetItemData(m_list, i, fldAll, b);
        SetItemData(m_list, j, fldAll, a);
    }

private:
    QTreeWidget *m_list;
};

}  // namespace

TMainForm::TMainForm(const platform::Places &places, const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_places(places) {
    buildWindow();
    m_adder = std::make_unique<VideoAdder>(ltvTask, panltvTask, this,
                                           [this](const QString &text) { showError(text); });
    FormCreate(arguments);
}

TMainForm::TMainForm(const QString &appFolder, const QStringList &arguments, QWidget *parent)
    : TMainForm(platform::PortablePlaces(appFolder), arguments, parent) {}

TMainForm::~TMainForm() {
    // The job and the dialogs reach into this window; they go first.
    m_job.reset();
    m_jobView.reset();
    SettingForm.reset();
    opSettingForm.reset();
    AboutForm.reset();
}

void TMainForm::CreateDialogs() {
    AboutForm = makeAboutForm();
    opSettingForm = makeOutputSettings();
    SettingForm = makeSettingForm();
}

std::unique_ptr<TAboutForm> TMainForm::makeAboutForm() {
    return std::make_unique<TAboutForm>(this, m_version);
}

std::unique_ptr<TopSettingForm> TMainForm::makeOutputSettings() {
    return std::make_unique<TopSettingForm>(this, platform::dialogs());
}

std::unique_ptr<TSettingForm> TMainForm::makeSettingForm() {
    TSettingForm::Links links;
    links.preferencesFile = preferencesFile();
    links.defaultTempFolder = m_places.defaultTempFolder;
    links.outputFile = [this] { return edtOutputFile->text(); };
    links.setOutputFile = [this](const QString &file) { edtOutputFile->setText(file); };
    links.chooseOutputFile = [this](QWidget *parent, const QString &current) {
        return runSaveDialog1(parent, current);
    };
    return std::make_unique<TSettingForm>(this, std::move(links));
}

TopSettingForm &TMainForm::outputSettings() {
    if (!opSettingForm)
        opSettingForm = makeOutputSettings();
    return *opSettingForm;
}

TSettingForm &TMainForm::settings() {
    if (!SettingForm)
        SettingForm = makeSettingForm();
    return *SettingForm;
}

QString TMainForm::preferencesFile() const {
    return m_places.preferencesFile;
}

// --- Start-up and close ------------------------------------------------------------------------

void TMainForm::FormCreate(const QStringList &arguments) {
    FEncoderPath = m_places.encoderFile;

    // The user's own preferences file is made before anything reads it; without it the program
    // still runs on the defaults, and closing says what cannot be written.
    if (const Result<void> prepared = platform::PrepareUserFolders(m_places); !prepared)
        showError(prepared.error());

    // The version is the program's, not the user's: an older copy of the file must not name it.
    m_version = prefs::ReadVersion(m_places.shippedPreferences);
    QCoreApplication::setApplicationName(kProgramName);
    setWindowTitle(kProgramName + QStringLiteral(" V") + m_version);
    labProgramName->setText(kProgramName);
    labProgramNameShadow->setText(kProgramName);
    labProgramName->adjustSize();
    labProgramNameShadow->adjustSize();

    FOutputExts = OutputExtensions();
    m_saveFilter = QtFilter(OutputFilter(FOutputExts));
    FInputExts = InputExtensions();
    FInputMask = InputMask(FInputExts);
    m_openFilter = QtFilter(InputFilter(FInputExts));

    listProfiles();

    const Result<QStringList> entries = EntriesFromArguments(arguments, &platform::files::readAll);
    if (!entries) {
        showError(tr("Unable to read the list file %1: %2")
                      .arg(QDir::toNativeSeparators(arguments.constFirst()), entries.error()));
    }
    QStringList files;
    for (const QString &entry : entries.valueOr({}))
        files += filesToAdd(CommandLineEntryKind(entry, FInputExts), entry);
    m_adder->AddFiles(files);
    enableListButtonsIfRows();

    panBottomCenter->setFixedWidth(607);
    panBottomLeft->setFixedWidth(607);
    panBottomLeft->hide();

    ltvTask->setColumnWidth(0, 350);
    ltvTask->setColumnWidth(1, 90);
    ltvTask->setColumnWidth(2, 80);
    ltvTask->setColumnWidth(3, 150);
}

void TMainForm::listProfiles() {
    const QString &shippedFolder = m_places.shippedProfilesFolder;
    const Result<QStringList> shipped = platform::ListFilesByExt(shippedFolder, kProfileExt);
    if (!shipped) {
        showError(
            tr("Unable to list the profiles in %1").arg(QDir::toNativeSeparators(shippedFolder)));
    }
    // The user's folder is theirs to make: none is no failure.
    const QString &userFolder = m_places.userProfilesFolder;
    Result<QStringList> own = QStringList();
    if (!userFolder.isEmpty() && platform::files::folderExists(userFolder)) {
        own = platform::ListFilesByExt(userFolder, kProfileExt);
        if (!own) {
            showError(
                tr("Unable to list the profiles in %1").arg(QDir::toNativeSeparators(userFolder)));
        }
    }
    for (const profiles::ProfileChoice &choice :
         profiles::MergeProfiles(shippedFolder, shipped.valueOr({}), userFolder, own.valueOr({})))
        cmbProfile->addItem(choice.name, choice.file);
    cmbProfile->setCurrentIndex(-1);
}

QString TMainForm::selectedProfileFile() const {
    // With no profile selected the name is empty, and so is the file's, as it always was.
    const QVariant file = cmbProfile->currentData();
    return file.isValid()
               ? file.toString()
               : m_places.shippedProfilesFolder + cmbProfile->currentText() + kProfileExt;
}

void TMainForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TMainForm::FormShow() {
    if (cmbProfile->count() > 0) {
        const int index = prefs::ReadProfileIndex(preferencesFile());
        cmbProfile->setCurrentIndex(ProfileIndexToSelect(index, cmbProfile->count()));
        cmbProfileChange();
    }
    edtOutputFile->setText(prefs::ReadOutputFile(preferencesFile()));
    UpdateRowNotes();
}

void TMainForm::closeEvent(QCloseEvent *event) {
    // Adding stops before its next row; the rows added so far are saved with nothing else.
    if (m_adder->adding())
        m_adder->cancel();
    // During a job the job is stopped first; the window closes once Start has returned.
    if (m_job && !m_job->RequestClose()) {
        event->ignore();
        return;
    }
    FormClose();
    // The dialogs are windows of their own; one left open (the About box during a job ended by
    // the Exit action, say) would keep the program running without its main window.
    for (QDialog *dialog :
         {static_cast<QDialog *>(AboutForm.get()), static_cast<QDialog *>(SettingForm.get()),
          static_cast<QDialog *>(opSettingForm.get())}) {
        if (dialog && dialog->isVisible())
            dialog->close();
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::FormClose() {
    // A preferences file that cannot be written is reported, and the window still closes: the
    // user could not do anything about it from here.
    const Result<void> written =
        prefs::WriteOnClose(preferencesFile(), cmbProfile->currentIndex(), edtOutputFile->text());
    if (!written)
        showError(written.error());
}

void TMainForm::showError(const QString &text) {
    platform::dialogs().message(this, kProgramName, text, platform::Dialogs::Icon::Critical,
                                platform::Dialogs::Buttons::Ok, platform::Dialogs::Button::Ok);
}

// --- Adding videos -----------------------------------------------------------------------------

void TMainForm::EnableListButtons(bool enabled) {
    for (QToolButton *button : {tbtnUp, tbtnDown, tbtnRemove, tbtnClear, tbtnStart})
        button->setEnabled(enabled);
}

void TMainForm::enableListButtonsIfRows() {
    if (ltvTask->topLevelItemCount() > 0)
        EnableListButtons(true);
}

void TMainForm::UpdateRowNotes() {
    const int rows = ltvTask->topLevelItemCount();
    if (!m_shown || rows == 0)
        return;
    std::vector<std::optional<InputFacts>> facts;
    std::optional<InputFacts> firstWithPictures;
    for (int row = 0; row < rows; ++row) {
        ltvItemData data;
        GetItemData(ltvTask, row, fldFacts, data);
        if (!firstWithPictures && data.Facts && data.Facts->hasPictures)
            firstWithPictures = data.Facts;
        facts.push_back(data.Facts);
    }
    const OutputFacts output = OutputFactsFrom(
        profiles::BuildOutputOptions(outputSettings().fields(), selectedProfileFile()),
        firstWithPictures);
    for (int row = 0; row < rows; ++row) {
        const QString note = facts[row] ? RowNote(*facts[row], output) : QString();
        QTreeWidgetItem *item = ltvTask->topLevelItem(row);
        for (int column = 0; column < ltvTask->columnCount(); ++column)
            item->setToolTip(column, note);
    }
}

bool TMainForm::AddFile(const QString &fileName) {
    return m_adder->AddFile(fileName);
}

bool TMainForm::AddDirectory(const QString &folder) {
    return m_adder->AddDirectory(folder, FInputMask);
}

QStringList TMainForm::filesToAdd(AddKind kind, const QString &path) const {
    switch (kind) {
        case AddKind::File:
            return {path};
        case AddKind::Folder:
            return VideoAdder::FolderVideos(path, FInputMask);
        case AddKind::Skip:
            break;
    }
    return {};
}

void TMainForm::setAddingProgressDelay(std::chrono::milliseconds delay) {
    m_adder->setProgressDelay(delay);
}

void TMainForm::tbtnAddFileClick() {
    platform::Dialogs::OpenRequest request;
    request.filters = m_openFilter;
    request.selectedFilter = 0;
    request.multiple = true;
    const QStringList files = platform::dialogs().openFiles(this, request);
    m_adder->AddFiles(OpenDialogAddOrder(files));
    enableListButtonsIfRows();
    UpdateRowNotes();
}

void TMainForm::tbtnAddDirClick() {
    const std::optional<QString> folder =
        platform::dialogs().selectFolder(this, tr("Add a directory to the Task List"));
    if (folder)
        AddDirectory(*folder);
    ltvTask->setFocus();
    enableListButtonsIfRows();
    UpdateRowNotes();
}

void TMainForm::DropFiles(const QStringList &paths) {
    panltvTask->hide();
    if (!ltvTask->isEnabled())
        return;
    QStringList files;
    for (const QString &path : paths)
        files += filesToAdd(DroppedPathKind(path, FInputExts), path);
    m_adder->AddFiles(files);
    enableListButtonsIfRows();
    UpdateRowNotes();
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event) {
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    DropFiles(paths);
}

// --- Editing the list --------------------------------------------------------------------------

void TMainForm::tbtnUpClick() {
    TaskListRows rows(ltvTask);
    MoveSelectedUp(rows);
    UpdateRowNotes();
}

void TMainForm::tbtnDownClick() {
    TaskListRows rows(ltvTask);
    MoveSelectedDown(rows);
    UpdateRowNotes();
}

void TMainForm::tbtnRemoveClick() {
    for (int i = ltvTask->topLevelItemCount() - 1; i >= 0; --i) {
        if (ltvTask->topLevelItem(i)->isSelected())
            delete ltvTask->takeTopLevelItem(i);
    }
    if (ltvTask->topLevelItemCount() == 0)
        EnableListButtons(false);
    // The frame may follow another first row now.
    UpdateRowNotes();
}

void TMainForm::tbtnClearClick() {
    for (int i = ltvTask->topLevelItemCount() - 1; i >= 0; --i)
        delete ltvTask->takeTopLevelItem(i);
    EnableListButtons(false);
}

void TMainForm::ltvTaskDblClick() {
    for (int i = 0; i < ltvTask->topLevelItemCount(); ++i) {
        if (!ltvTask->topLevelItem(i)->isSelected())
            continue;
        ltvItemData row;
        GetItemData(ltvTask, i, fldCaption, row);
        platform::shell().open(row.InputFile);
        return;
    }
}

void TMainForm::ppmTaskPopup() {
    const bool anySelected = !ltvTask->selectedItems().isEmpty();
    Open1->setEnabled(anySelected);
    Remove1->setEnabled(anySelected);
    Clear1->setEnabled(ltvTask->topLevelItemCount() > 0);
    AddFiles1->setEnabled(true);
    AddDirectorys1->setEnabled(true);
}

bool TMainForm::ltvTaskKeyDown(int key) {
    if (key == Qt::Key_Backspace) {
        tbtnClearClick();
        return true;
    }
    if (key == Qt::Key_Delete) {
        tbtnRemoveClick();
        return true;
    }
    return false;
}

void TMainForm::ltvTaskResize(int newWidth) {
    const int delta = newWidth - m_listWidth;
    m_listWidth = newWidth;
    if (delta == 0)
        return;
    QList<int> widths;
    for (int column = 0; column < ltvTask->columnCount(); ++column)
        widths.append(ltvTask->columnWidth(column));
    widths = SpreadWidthChange(widths, delta);
    for (int column = 0; column < widths.size(); ++column)
        ltvTask->setColumnWidth(column, widths.at(column));
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ltvTask) {
        if (event->type() == QEvent::Resize)
            ltvTaskResize(static_cast<QResizeEvent *>(event)->size().width());
        else if (event->type() == QEvent::KeyPress &&
                 ltvTaskKeyDown(static_cast<QKeyEvent *>(event)->key()))
            return true;
    } else if (watched == ltvTask->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            ltvTaskDblClick();
            return true;
        }
        // The output settings may have changed since: the view shows the notes as they are now.
        if (event->type() == QEvent::ToolTip)
            UpdateRowNotes();
    } else if (watched == Image1) {
        if (event->type() == QEvent::MouseButtonRelease) {
            Image1Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Simple commands ---------------------------------------------------------------------------

void TMainForm::tbtnHelpClick() {
    platform::shell().open(m_places.helpFile);
}

void TMainForm::tbtnSettingClick() {
    settings().show();
}

void TMainForm::bbtnSettingClick() {
    outputSettings().show();
}

void TMainForm::cmbProfileChange() {
    const QString path = selectedProfileFile();
    if (platform::files::fileExists(path))
        outputSettings().LoadProfile(path);
    UpdateRowNotes();
}

engine::Job &TMainForm::job() {
    if (!m_job) {
        m_jobView = std::make_unique<MainJobView>(
            MainJobView::Controls{this,
                                  ltvTask,
                                  labProcessTitle,
                                  labConvertingFile,
                                  pgbCurrent,
                                  labCurProgress,
                                  pgbTotal,
                                  labTotalProgress,
                                  labElapsed,
                                  labRemaining,
                                  panBottomCenter,
                                  panBottomLeft,
                                  Memo1,
                                  edtOutputFile,
                                  {tbtnAddFile, tbtnAddDir, tbtnUp, tbtnDown, tbtnRemove, tbtnClear,
                                   tbtnStart, tbtnSetting},
                                  tbtnStop,
                                  [this] { return countDownToPowerOff(); }});
        m_job = std::make_unique<engine::Job>(*m_jobView);
    }
    return *m_job;
}

void TMainForm::setPowerOffCountdown(int seconds, std::chrono::milliseconds second) {
    m_countdownSeconds = seconds;
    m_countdownSecond = second;
}

bool TMainForm::countDownToPowerOff() {
    PowerOffCountdown countdown(this, m_countdownSeconds, m_countdownSecond);
    return countdown.exec() == QDialog::Accepted;
}

engine::JobInputs TMainForm::jobInputs() {
    return JobInputsFrom(
        {m_places.defaultTempFolder, FEncoderPath, selectedProfileFile(), edtOutputFile->text()},
        outputSettings(), settings().preferences());
}

void TMainForm::tbtnStartClick() {
    job().Start(jobInputs());
}

void TMainForm::tbtnStopClick() {
    job().Stop();
}

void TMainForm::tbtnAboutClick() {
    if (!AboutForm)
        AboutForm = makeAboutForm();
    AboutForm->show();
}

std::optional<QString> TMainForm::runSaveDialog1(QWidget *owner, const QString &initialPath) {
    platform::Dialogs::SaveRequest request;
    request.filters = m_saveFilter;
    request.defaultSuffix = QStringLiteral("avi");
    request.initialPath = initialPath;
    return platform::dialogs().saveFile(owner, request);
}

void TMainForm::bbtnBrowserClick() {
    if (const std::optional<QString> file = runSaveDialog1(this, edtOutputFile->text()))
        edtOutputFile->setText(*file);
}

void TMainForm::bbtnOpenClick() {
    const QString text = edtOutputFile->text();
    if (platform::files::fileExists(text)) {
        platform::shell().open(text);
        return;
    }
    const QString folder = platform::ExtractFileDir(text);
    if (platform::files::folderExists(folder))
        platform::shell().open(folder);
}

void TMainForm::Image1Click() {
    platform::shell().open(kHomePageUrl);
}
