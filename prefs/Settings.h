#pragma once

#include "prefs/Preferences.h"
#include "widgets/OwnedDialog.h"

#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// The Settings dialog: the output file, the temp folder, the completion actions, the overwrite
// policy, whether a job joins in one pass and whether it evens out the clips' loudness. Its
// controls are the live store of these preferences: a job reads them through preferences() whenever
// it needs them, shown or not. Created once at start-up, hidden on close. It belongs to the main
// window (owner), which it disables while it shows.
class TSettingForm final : public OwnedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSettingForm)

public:
    // What the dialog reads and changes outside itself.
    struct Links {
        // The Preferences.ini it reads and writes.
        QString preferencesFile;
        // The temp folder when the file names none, ending in a separator.
        QString defaultTempFolder;
        // The main window's output file: shown on each opening, set by OK.
        std::function<QString()> outputFile;
        std::function<void(const QString &)> setOutputFile;
        // The output file dialog, opened over parent at current: the chosen file, or nothing
        // when cancelled.
        std::function<std::optional<QString>(QWidget *parent, const QString &current)>
            chooseOutputFile;
        // Whether the selected profile joins the videos as they are: even loudness does not
        // apply then, and its check box says so. None: it always applies.
        std::function<bool()> videosKeptAsTheyAre;
        // Load Default puts the main window back as at a first start: its place, size and
        // columns, and where its file dialogs start. None: nothing outside the dialog.
        std::function<void()> windowAsAtFirstStart;
    };

    // Reads [Main] of links.preferencesFile into the controls.
    TSettingForm(QWidget *owner, Links links);
    ~TSettingForm() override;

    // What the controls hold now, for the job.
    prefs::Preferences preferences() const;

    QWidget *panMain = nullptr;
    QLabel *labOutputFile = nullptr;
    QLineEdit *edtOutputFile = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *labTempDir = nullptr;
    QLineEdit *edtTempDir = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QFrame *Bevel2 = nullptr;
    QCheckBox *chkOpenDir = nullptr;
    QCheckBox *chkExit = nullptr;
    QCheckBox *chkTurnoff = nullptr;
    QGroupBox *gpbOverWrite = nullptr;
    QRadioButton *rdbAsk = nullptr;
    QRadioButton *rdbOverWrite = nullptr;
    QRadioButton *rdbRename = nullptr;
    QCheckBox *chkOnePass = nullptr;
    QCheckBox *chkEvenLoudness = nullptr;
    QLabel *labEvenLoudness = nullptr;  // why it does not apply, while the videos are copied
    QCheckBox *chkFadeJoints = nullptr;
    QLabel *labFadeJoints = nullptr;  // why it does not apply, while the videos are copied
    QPushButton *btnDefault = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The controls as they were when the dialog was last shown; Cancel puts them back.
    QString FOldOutputFile;
    QString FOldTempDir;
    bool FOldOpenDir = false;
    bool FOldExit = false;
    bool FOldTurnoff = false;
    bool FOldAsk = false;
    bool FOldOverWrite = false;
    bool FOldRename = false;
    bool FOldOnePass = false;
    bool FOldEvenLoudness = false;
    bool FOldFadeJoints = false;

    void ReadPreferences();
    // Stops at the first key that cannot be written, with the reason.
    Result<void> WritePreferences();

public slots:
    void btnOKClick();
    void btnCancelClick();
    void btnDefaultClick();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    // The title bar's close button only hides: no write, no restore.
    void closeEvent(QCloseEvent *event) override;
    // Escape is Cancel.
    void reject() override;

private:
    void buildLayout();
    void FormCreate();
    // Takes the main window's output file, then the snapshot; even loudness is offered unless
    // the videos are copied.
    void FormShow() override;

    void setControls(const prefs::Preferences &values);
    void setPolicy(const prefs::OverwritePolicy &policy);
    // One policy button taking a value: true selects it and clears the other two, false clears
    // only it.
    void applyPolicyButton(QRadioButton *button, bool on);
    QString preferencesFile() const;

    const Links m_links;
};
