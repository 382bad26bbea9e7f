#include "app/Main.h"

#include "about/About.h"
#include "app/CommandLine.h"
#include "app/JobInputs.h"
#include "app/MainJobView.h"
#include "app/MainTaskList.h"
#include "app/ProfileChooser.h"
#include "base/Program.h"
#include "engine/Job.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "prefs/Preferences.h"
#include "prefs/Settings.h"
#include "profiles/OutputOptions.h"
#include "profiles/OutputSettings.h"
#include "tasks/FileTypes.h"
#include "tasks/TrimDialog.h"
#include "widgets/PowerOffCountdown.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>

#include <utility>
#include <vector>

TMainForm::TMainForm(const platform::Places &places, const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_places(places) {
    buildWindow();
    const auto showError = [this](const QString &text) { this->showError(text); };
    m_profiles = std::make_unique<ProfileChooser>(cmbProfile, m_places, showError);
    FInputExts = InputExtensions();
    FInputMask = InputMask(FInputExts);
    m_tasks = std::make_unique<MainTaskList>(MainTaskList::Links{
        ltvTask, panltvTask, this, showError, [this](bool on) { EnableListButtons(on); },
        [this] {
            return profiles::BuildOutputOptions(outputSettings().fields(),
                                                m_profiles->selectedFile());
        },
        FInputExts, FInputMask, m_places.encoderFile});
    // The window is laid out at its start-up size by now: the list takes its real width before
    // its columns get their start-up widths.
    m_tasks->ltvTaskResize(ltvTask->width());
    FormCreate(arguments);
}

TMainForm::TMainForm(const QString &appFolder, const QStringList &arguments, QWidget *parent)
    : TMainForm(platform::PortablePlaces(appFolder), arguments, parent) {}

TMainForm::~TMainForm() {
    // The job and the dialogs reach into this window; they go first.
    m_trimPictures.reset();
    m_job.reset();
    m_jobView.reset();
    TrimForm.reset();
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
    auto form = std::make_unique<TopSettingForm>(this, platform::dialogs());
    connect(form.get(), &TopSettingForm::settingsChanged, m_tasks.get(),
            &MainTaskList::notesOutOfDate);
    return form;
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
    links.videosKeptAsTheyAre = [this] { return outputSettings().copying(); };
    links.windowAsAtFirstStart = [this] { loadWindowDefaults(); };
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
    setWindowTitle(tr("%1 V%2").arg(kProgramName, m_version));
    labProgramName->setText(kProgramName);
    labProgramNameShadow->setText(kProgramName);
    labProgramName->adjustSize();
    labProgramNameShadow->adjustSize();

    FOutputExts = OutputExtensions();
    m_saveFilter = QtFilter(OutputFilter(FOutputExts));
    m_openFilter = QtFilter(InputFilter(FInputExts));

    m_profiles->List();

    const Result<QStringList> entries = EntriesFromArguments(arguments, &platform::files::readAll);
    if (!entries) {
        showError(tr("Unable to read the list file %1: %2")
                      .arg(QDir::toNativeSeparators(arguments.constFirst()), entries.error()));
    }
    QStringList files;
    for (const QString &entry : AbsoluteEntries(entries.valueOr({}), QDir::currentPath()))
        files += m_tasks->filesToAdd(CommandLineEntryKind(entry, FInputExts), entry);
    // Nothing is shown yet: the notes wait for the window.
    m_tasks->AddChosenFiles(files);

    panBottomCenter->setFixedWidth(607);
    panBottomLeft->setFixedWidth(607);
    panBottomLeft->hide();

    ltvTask->setColumnWidth(0, 350);
    ltvTask->setColumnWidth(1, 90);
    ltvTask->setColumnWidth(2, 80);
    ltvTask->setColumnWidth(3, 150);

    m_window = prefs::ReadWindow(preferencesFile());
    placeWindow(m_window);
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
        m_profiles->SelectRemembered(prefs::ReadProfileIndex(preferencesFile()));
        cmbProfileChange();
    }
    // A first start offers an output in the videos folder, named for what it holds.
    const std::optional<QString> remembered = prefs::ReadOutputFile(preferencesFile());
    const QString firstOutput =
        m_places.videosFolder.isEmpty()
            ? QString()
            : m_places.videosFolder + ProgramText(kFirstOutputName) + outputSettings().outputExt();
    edtOutputFile->setText(remembered.value_or(firstOutput));
    // Once more now that the window is laid out as shown: the style's own frame and margins come
    // only with the showing, and the list spread their change over the widths set before.
    setColumnWidths(m_window.columns);
    m_tasks->showNotes();
}

void TMainForm::closeEvent(QCloseEvent *event) {
    // Adding stops before its next row; the rows added so far are saved with nothing else.
    if (m_tasks->adding())
        m_tasks->cancelAdding();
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
    Result<void> written =
        prefs::WriteOnClose(preferencesFile(), cmbProfile->currentIndex(), edtOutputFile->text());
    if (written) {
        rememberWindow();
        written = prefs::WriteWindow(preferencesFile(), m_window);
    }
    if (!written)
        showError(written.error());
}

void TMainForm::showError(const QString &text) {
    platform::dialogs().message(this, kProgramName, text, platform::Dialogs::Icon::Critical,
                                platform::Dialogs::Buttons::Ok, platform::Dialogs::Button::Ok);
}

// --- The task list ----------------------------------------------------------------------------

void TMainForm::EnableListButtons(bool enabled) {
    for (QToolButton *button : {tbtnUp, tbtnDown, tbtnRemove, tbtnClear, tbtnTrim, tbtnStart})
        button->setEnabled(enabled);
}

void TMainForm::UpdateRowNotes() {
    m_tasks->UpdateRowNotes();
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
    const QString path = m_profiles->selectedFile();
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
                                   tbtnTrim, tbtnStart, tbtnSetting},
                                  tbtnStop,
                                  [this] { return countDownToPowerOff(); },
                                  [this](bool running) { m_tasks->pausePictures(running); }});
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
        {m_places.defaultTempFolder, FEncoderPath, m_profiles->selectedFile(),
         edtOutputFile->text(), QDir::currentPath(), m_tasks->firstVideo(), m_tasks->clips()},
        outputSettings(), settings().preferences());
}

void TMainForm::tbtnStartClick() {
    // The job writes the rows' statuses: an undo after it would give back stale ones.
    m_tasks->forgetUndo();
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
    // The selected profile's type, so that a name typed without one gets the type the job
    // writes ("holiday" with MP4 is holiday.mp4, not holiday.avi.mp4); AVI where it has none
    // of the list's.
    const qsizetype type = FOutputExts.indexOf(outputSettings().outputExt().toLower());
    request.selectedFilter = type >= 0 ? int(type) : 0;
    request.defaultSuffix = FOutputExts.value(request.selectedFilter).mid(1);
    // A named output starts the dialog at its file; else it starts where an output was last
    // chosen.
    request.initialPath = initialPath.isEmpty() ? m_window.saveFolder : initialPath;
    const std::optional<QString> chosen = platform::dialogs().saveFile(owner, request);
    if (chosen)
        m_window.saveFolder = platform::ExtractFileDir(*chosen);
    return chosen;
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
