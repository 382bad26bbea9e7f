#pragma once

#include "platform/Places.h"
#include "prefs/Preferences.h"

#include <QMainWindow>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;
class MainTaskList;
class ProfileChooser;
class TAboutForm;
class TSettingForm;
class TopSettingForm;
class TrimDialog;
class PictureQueue;
class MainJobView;
namespace engine {
class Job;
struct JobInputs;
}  // namespace engine

// The main window: the task list, the output profile and file, the progress of a job.
// Its controls are public members named as in the window's design, each with the same
// objectName, so that the job reaches them directly and tests find them.
class TMainForm final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    // places says where the program's files and the user's are (platform::FindPlaces);
    // arguments are the command-line arguments after the program.
    TMainForm(const platform::Places &places,
              const QStringList &arguments,
              QWidget *parent = nullptr);
    // A portable application folder that can be written, ending in a separator.
    TMainForm(const QString &appFolder, const QStringList &arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Toolbar.
    QToolBar *Toolbar1 = nullptr;
    QToolButton *tbtnAddFile = nullptr;
    QToolButton *tbtnAddDir = nullptr;
    QToolButton *tbtnUp = nullptr;
    QToolButton *tbtnDown = nullptr;
    QToolButton *tbtnRemove = nullptr;
    QToolButton *tbtnClear = nullptr;
    QToolButton *tbtnTrim = nullptr;
    QToolButton *tbtnStart = nullptr;
    QToolButton *tbtnStop = nullptr;
    QToolButton *tbtnSetting = nullptr;
    QToolButton *tbtnAbout = nullptr;
    QToolButton *tbtnHelp = nullptr;

    // Task area.
    QWidget *panMain = nullptr;
    QWidget *panLeft = nullptr;
    QWidget *panRight = nullptr;
    QTreeWidget *ltvTask = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    // Welcome panel over the empty task list.
    QFrame *panltvTask = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *labProgramNameShadow = nullptr;
    QLabel *labProgramName = nullptr;
    QLabel *labDecription = nullptr;
    QLabel *labStep1 = nullptr;
    QLabel *labStep2 = nullptr;
    QLabel *labStep3 = nullptr;
    QLabel *labTip1 = nullptr;
    QLabel *labTip2 = nullptr;

    // Bottom band: output area, progress area, logo.
    QWidget *panBottom = nullptr;
    QWidget *panBottomRight = nullptr;
    QWidget *panBottomCenter = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cmbProfile = nullptr;
    QPushButton *bbtnSetting = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edtOutputFile = nullptr;
    QPushButton *bbtnBrowser = nullptr;
    QPushButton *bbtnOpen = nullptr;

    QWidget *panBottomLeft = nullptr;
    QLabel *labProcessTitle = nullptr;
    QLabel *labConvertingFile = nullptr;
    QLabel *label5 = nullptr;
    QLabel *labElapsed = nullptr;
    QLabel *label6 = nullptr;
    QLabel *labRemaining = nullptr;
    QLabel *label7 = nullptr;
    QProgressBar *pgbCurrent = nullptr;
    QLabel *labCurProgress = nullptr;
    QLabel *label8 = nullptr;
    QProgressBar *pgbTotal = nullptr;
    QLabel *labTotalProgress = nullptr;

    QWidget *panLogo = nullptr;
    QLabel *Image1 = nullptr;

    // Pop-up menu of the task list.
    QMenu *ppmTask = nullptr;
    QAction *Open1 = nullptr;
    QAction *AddFiles1 = nullptr;
    QAction *AddDirectorys1 = nullptr;
    QAction *Remove1 = nullptr;
    QAction *Clear1 = nullptr;
    QAction *Trim1 = nullptr;  // Ctrl+T, in the window as in the menu
    QAction *Undo1 = nullptr;  // Ctrl+Z, in the window as in the menu
    QAction *SortByName1 = nullptr;
    QAction *SortByShot1 = nullptr;

    // The keys of the toolbar's commands (each clicks its button when the button is on) and
    // Escape, which stops a job once the person says so.
    QAction *keyAddFile = nullptr;
    QAction *keyAddDir = nullptr;
    QAction *keyUp = nullptr;
    QAction *keyDown = nullptr;
    QAction *keyStart = nullptr;
    QAction *keyStop = nullptr;
    QAction *keySetting = nullptr;
    QAction *keyHelp = nullptr;

    QTimer *timerTime = nullptr;

    // Set at start-up, fixed afterwards.
    QString FEncoderPath;
    QStringList FOutputExts;
    QStringList FInputExts;
    QString FInputMask;

    const platform::Places &places() const { return m_places; }
    const QString &helpFile() const { return m_places.helpFile; }
    const QString &version() const { return m_version; }
    // The file dialogs' filters in Qt's notation, "All Support Files" first in the open dialog's.
    const QStringList &openFilter() const { return m_openFilter; }
    const QStringList &saveFilter() const { return m_saveFilter; }
    // The task list's width at its last resize.
    int listWidth() const;

    QString preferencesFile() const;

    // The dialogs, created after the window in this order: the About box, the output settings
    // dialog, the Settings dialog (which reads Preferences.ini as it is created). The window
    // owns them; each lives until the window goes.
    void CreateDialogs();
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TopSettingForm> opSettingForm;
    std::unique_ptr<TSettingForm> SettingForm;
    // The trim dialog, made at its first opening (MainTrim.cpp).
    std::unique_ptr<TrimDialog> TrimForm;
    TrimDialog &trimDialog();
    // No picture of a row waits or is being made.
    bool picturesIdle() const;

    // The job of the last Start; it runs inside tbtnStartClick.
    engine::Job &job();
    // What a job reads from this window and the two dialogs, when Start is pressed.
    engine::JobInputs jobInputs();
    // The countdown before the computer is turned off after a job: 60 seconds, shorter in tests.
    void setPowerOffCountdown(int seconds, std::chrono::milliseconds second);

    // The output file dialog, shared by Browser and the Settings dialog: the chosen file, or
    // nothing when cancelled.
    std::optional<QString> runSaveDialog1(QWidget *owner, const QString &initialPath);

    // Adding videos. Each returns false when the add operation in progress must stop: a file
    // whose play time cannot be read has been reported and its row removed again, or the person
    // cancelled. Many files are probed while the window goes on (tasks/AddVideos.h).
    bool AddFile(const QString &fileName);
    bool AddDirectory(const QString &folder);
    // How long adding goes before its progress shows; tests show it at once.
    void setAddingProgressDelay(std::chrono::milliseconds delay);
    // What a drop on the window does with the dropped paths, in the order given.
    void DropFiles(const QStringList &paths);
    // What a drag of rows within the list does: the rows dragged go before the row before (the
    // row count: at the end).
    void DropRows(const QList<int> &dragged, int before);

    // Enables Move Up, Move Down, Remove, Clear and Start, or disables them.
    void EnableListButtons(bool enabled);

    // Sets each row's tooltip to its note: what the joining will do to that input, with the
    // output settings and the rows as they stand. Before the window is first shown it does
    // nothing; showing it sets them. Runs once per change of the rows, the profile or the output
    // settings (MainTaskList).
    void UpdateRowNotes();

public slots:
    void tbtnAddFileClick();
    void tbtnAddDirClick();
    void tbtnUpClick();
    void tbtnDownClick();
    void tbtnRemoveClick();
    void tbtnClearClick();
    // Opens the trim dialog for the selected row.
    void tbtnTrimClick();
    void tbtnSettingClick();
    void bbtnSettingClick();
    void cmbProfileChange();
    void tbtnStartClick();
    void tbtnStopClick();
    void tbtnAboutClick();
    void tbtnHelpClick();
    void bbtnBrowserClick();
    void bbtnOpenClick();
    void Image1Click();
    void ltvTaskDblClick();
    void ltvTaskResize(int newWidth);
    void ppmTaskPopup();
    void Undo1Click();
    void SortByName1Click();
    void SortByShot1Click();
    // Escape during a job: asks, then stops.
    void keyStopPress();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::Places m_places;
    QString m_version;
    // The window as it was left and where its file dialogs were last (Preferences.ini).
    prefs::WindowState m_window;
    // The window's place, size and columns (MainWindowState.cpp).
    // Puts the window where state says, on the screens there are now, and its columns as they
    // were; without a place, at the middle of the screen at its start-up size.
    void placeWindow(const prefs::WindowState &state);
    // Load Default of the Settings dialog: the window and its dialogs as at a first start.
    void loadWindowDefaults();
    // The list's columns as wide as given, as many as there are of both.
    void setColumnWidths(const QList<int> &widths);
    // Takes the window's place, size and column widths into m_window, for the closing to keep.
    void rememberWindow();
    QStringList m_openFilter;
    QStringList m_saveFilter;

    // The layout: controls, captions, places, signals (MainLayout.cpp).
    void buildWindow();
    void buildToolbar();
    void buildTaskArea();
    void buildWelcomePanel();
    void buildBottomBand();
    void buildPopupMenu();
    void buildKeys();

    void FormCreate(const QStringList &arguments);
    void FormShow();
    void FormClose();
    // Shows an error that ends a handler, as the application's error box.
    void showError(const QString &text);
    // The countdown before a job turns the computer off: true when it ran out.
    bool countDownToPowerOff();

    // The dialogs, created when a handler needs one before CreateDialogs ran.
    TopSettingForm &outputSettings();
    TSettingForm &settings();
    // Each dialog made with what it takes from this window.
    std::unique_ptr<TAboutForm> makeAboutForm();
    std::unique_ptr<TopSettingForm> makeOutputSettings();
    std::unique_ptr<TSettingForm> makeSettingForm();

    std::unique_ptr<MainTaskList> m_tasks;
    std::unique_ptr<ProfileChooser> m_profiles;
    std::unique_ptr<MainJobView> m_jobView;
    std::unique_ptr<engine::Job> m_job;
    bool m_shown = false;
    std::optional<int> m_trimRow;  // the row the trim dialog shows
    // Makes the trim dialog's pictures, apart from the rows' so that they never wait behind them.
    std::unique_ptr<PictureQueue> m_trimPictures;
    void takeTrimPictures();
    int m_countdownSeconds = 60;
    std::chrono::milliseconds m_countdownSecond = std::chrono::seconds(1);
};
