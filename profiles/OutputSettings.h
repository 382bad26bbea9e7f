#pragma once

#include "profiles/OutputFields.h"
#include "profiles/Profile.h"
#include "widgets/OwnedDialog.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Dialogs;
}

// The "Output Settings" dialog. Its controls are the program's store of the current output
// settings: a profile load fills them, the user edits them, and a job reads them through
// fields(). Nothing here is written anywhere. The program keeps one instance, opSettingForm,
// from start-up to the end, shown without blocking (show()) by the main window's "&Setting".
//
// Each list box carries the name of its profile section as its "hint" property.
class TopSettingForm final : public OwnedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopSettingForm)

public:
    // The dialog belongs to mainForm (see OwnedDialog): mainForm is disabled while the dialog
    // shows and enabled when it closes; the dialog opens centred on it.
    TopSettingForm(QWidget *mainForm, platform::Dialogs &dialogs);
    ~TopSettingForm() override;

    // Fills the dialog from the profile file at path. A path where no file is passes over in
    // silence: the dialog, outputExt() and profileFile() keep what they had.
    void LoadProfile(const QString &path);

    // "." + the "Type" of the profile loaded last; empty until the first load. The copy's type
    // follows the first video, which the dialog does not know: ".mkv" here, which holds any codec.
    QString outputExt() const { return OutputExt; }
    // Whether the profile loaded last joins the videos as they are, without re-encoding: then
    // every choice here is disabled and the description says why.
    bool copying() const { return FCopying; }
    // The profile loaded last; empty until the first load.
    QString profileFile() const { return FProfileFile; }
    // The settings as the controls hold them now.
    profiles::OutputFields fields() const;

    QLabel *labVcodec = nullptr;
    QComboBox *cmbVcodec = nullptr;
    QLabel *labVbitrate = nullptr;
    QComboBox *cmbVbitrate = nullptr;
    QLabel *labKbit = nullptr;
    QLabel *labAspect = nullptr;
    QComboBox *cmbAspect = nullptr;
    QGroupBox *gpbOutputSize = nullptr;
    QRadioButton *rdbSelectSize = nullptr;
    QComboBox *cmbVideoSize = nullptr;
    QRadioButton *rdbManualSize = nullptr;
    QLabel *labWidth = nullptr;
    QLineEdit *edtWidth = nullptr;
    QLabel *labHeight = nullptr;
    QLineEdit *edtHeight = nullptr;
    QLabel *labAcodec = nullptr;
    QComboBox *cmbAcodec = nullptr;
    QWidget *panLavc = nullptr;
    QLabel *labAbitrate = nullptr;
    QComboBox *cmbAbitrate = nullptr;
    QLabel *labKbps = nullptr;
    QWidget *panMP3 = nullptr;
    QLabel *labVBR = nullptr;
    QComboBox *cmbEncodeTo = nullptr;
    QLabel *labQuality = nullptr;
    QComboBox *cmbQuality = nullptr;
    QLabel *labBitrate = nullptr;
    QComboBox *cmbBitrate = nullptr;
    QLabel *labChannels = nullptr;
    QComboBox *cmbChannels = nullptr;
    QLabel *labSrate = nullptr;
    QComboBox *cmbSrate = nullptr;
    QLabel *labHz = nullptr;
    QLabel *labFrameRate = nullptr;
    QComboBox *cmbFrameRate = nullptr;
    QGroupBox *gpbDecription = nullptr;
    QPlainTextEdit *memDescription = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

signals:
    // Any setting changed: an entry chosen, a text typed, the size's radio buttons switched, a
    // profile loaded. What depends on the output's options works them out again.
    void settingsChanged();

public slots:
    void cmbVcodecEnter(QComboBox *box);
    void cmbVcodecChange(QComboBox *box);
    void cmbAcodecChange();
    void cmbEncodeToChange();
    void btnOKClick();
    void btnCancelClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The controls, their places and signals (OutputSettingsLayout.cpp).
    void buildLayout();
    void FormCreate();
    // Takes the snapshot.
    void FormShow() override;
    void showDescription(QComboBox *box);
    // Every control that holds a setting reports its changes as settingsChanged().
    void reportChanges();
    QComboBox *listBox(profiles::Section section) const;
    // Puts the values the user edits back into their controls: the audio codec's caption follows
    // its entry, and the MP3 bitrate box takes back its text but keeps its selected entry.
    void restoreControls(const profiles::OutputFields &f);
    // Disables the choices while the profile copies, and says why; enables them otherwise.
    void showCopying();

    platform::Dialogs &m_dialogs;
    QString FProfileFile;
    QString OutputExt;
    bool FCopying = false;

    // The snapshot taken each time the dialog is shown, put back by Cancel.
    profiles::OutputFields FOld;
};
