/*
 * Builds the Settings dialog's controls at fixed places and keeps the preferences in those
 * controls. The constructor reads [Main] of the preferences file into them once, and preferences()
 * reads them back whenever a job asks. Each showing takes the main window's output file and copies
 * every control into the FOld fields. Cancel and Escape put that copy back; OK writes the controls
 * to [Main] and hides the dialog only when the write succeeds. Load Default lays [Default] over
 * the current values, and applyPolicyButton keeps at most one of the three non-exclusive policy
 * buttons selected.
 */
#include "prefs/Settings.h"

#include "base/Program.h"
#include "platform/Dialogs.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <utility>

TSettingForm::TSettingForm(QWidget *owner, Links links)
    : OwnedDialog(owner), m_links(std::move(links)) {
    // buildLayout has to run before FormCreate, because ReadPreferences sets the controls that
    // buildLayout creates.
    buildLayout();
    FormCreate();
}

TSettingForm::~TSettingForm() = default;

void TSettingForm::buildLayout() {
    makeFixedDialog(this, "SettingForm", tr("Settings"), {391, 468}, DialogFont::EightPoint);

    panMain = makeAt<QWidget>(this, "panMain", {0, 0, 391, 5});

    // Each caption ends just before its edit box, however wide the platform's font draws it.
    auto label = [this](const char *name, const QString &text, int top) {
        auto *l = makeAt<QLabel>(this, name, text, {4, top, 104, 21});
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Traced for a caption whose hint is 130 wide: width becomes max(104, 130) = 130, x
        // becomes max(0, 108 - 130) = 0 and the width is cut to 108, so the label ends at 108,
        // before the edit box at 112. A caption with a hint of 90 keeps x 4 and width 104.
        const int width = std::max(104, l->sizeHint().width());
        l->setGeometry(std::max(0, 108 - width), top, std::min(width, 108), 21);
        return l;
    };
    auto pictureButton = [this](const char *name, const char *picture, int top) {
        auto *b = makeAt<QToolButton>(this, name, {344, top, 23, 22});
        b->setIcon(QIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(picture))));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    edtOutputFile = makeAt<QLineEdit>(this, "edtOutputFile", {112, 16, 225, 21});
    labOutputFile = label("labOutputFile", tr("Default Output File:"), 16);
    labOutputFile->setBuddy(edtOutputFile);
    SpeedButton1 = pictureButton("SpeedButton1", "save-file", 16);
    edtTempDir = makeAt<QLineEdit>(this, "edtTempDir", {112, 48, 225, 21});
    labTempDir = label("labTempDir", tr("Temp Folder:"), 48);
    labTempDir->setBuddy(edtTempDir);
    SpeedButton2 = pictureButton("SpeedButton2", "open-folder", 48);

    // A line along the bottom edge of its frame, as the separator was drawn.
    Bevel2 = makeAt<QFrame>(this, "Bevel2", {8, 72, 369, 17});
    Bevel2->setStyleSheet(
        QStringLiteral("QFrame#Bevel2 { border: none; border-bottom: 1px solid palette(mid); }"));

    chkOpenDir = makeAt<QCheckBox>(this, "chkOpenDir",
                                   tr("Open the output directory when the task is completed. "),
                                   {24, 104, 281, 17});
    chkExit = makeAt<QCheckBox>(this, "chkExit", tr("Exit the program when the task is completed."),
                                {24, 136, 233, 17});
    chkTurnoff = makeAt<QCheckBox>(this, "chkTurnoff",
                                   tr("Turn off the computer when the task is completed."),
                                   {24, 168, 257, 17});

    gpbOverWrite =
        makeAt<QGroupBox>(this, "gpbOverWrite", tr("Output File Overwrite"), {16, 204, 353, 105});
    auto radio = [this](const char *name, const QString &text, const QRect &geometry) {
        auto *r = makeAt<QRadioButton>(gpbOverWrite, name, text, geometry);
        // The file can leave all three cleared, which exclusive buttons cannot show.
        r->setAutoExclusive(false);
        // clicked always passes true, so a click on the button that is already selected leaves it
        // selected, because other == button.
        connect(r, &QRadioButton::clicked, this, [this, r] { applyPolicyButton(r, true); });
        return r;
    };
    rdbAsk = radio("rdbAsk", tr("Ask me."), {24, 24, 65, 17});
    rdbOverWrite = radio("rdbOverWrite", tr("Overwrite"), {24, 50, 305, 17});
    rdbRename =
        radio("rdbRename", tr("Not overwrite (Rename to <Filename> + Index"), {24, 75, 305, 17});
    // Ask starts selected, as in the default prefs::Preferences, until FormCreate sets the buttons
    // from the file.
    rdbAsk->setChecked(true);

    // How the job runs, below what it does with its output; off keeps the two phases.
    chkOnePass =
        makeAt<QCheckBox>(this, "chkOnePass", tr("Join in one pass (faster)"), {24, 323, 233, 17});
    // Off leaves every clip's sound as it was recorded.
    chkEvenLoudness = makeAt<QCheckBox>(this, "chkEvenLoudness",
                                        tr("Even out loudness across clips"), {24, 347, 233, 17});
    // Under the box's caption, in the room above the buttons.
    labEvenLoudness =
        makeLabel(this, "labEvenLoudness",
                  tr("Does not apply while the videos are kept as they are."), 42, 364);
    // Stays hidden until FormShow finds that the videos are copied.
    labEvenLoudness->hide();
    // Off joins the clips edge to edge.
    chkFadeJoints = makeAt<QCheckBox>(this, "chkFadeJoints",
                                      tr("Fade through black at each joint"), {24, 381, 233, 17});
    labFadeJoints = makeLabel(this, "labFadeJoints",
                              tr("A copy cannot change its pictures or its sound."), 42, 398);
    // Shown and hidden together with labEvenLoudness in FormShow.
    labFadeJoints->hide();

    // A font wider than the one the layout was drawn with would cut the long captions: those
    // boxes grow to the right, keeping their place.
    for (QAbstractButton *box : std::initializer_list<QAbstractButton *>{
             chkOpenDir, chkExit, chkTurnoff, rdbAsk, rdbOverWrite, rdbRename, chkOnePass,
             chkEvenLoudness, chkFadeJoints}) {
        // room is the space up to the parent's right edge, less an 8-pixel margin. For a box at x
        // 24 in a parent 353 wide, room is 321, so a hint of 340 makes the box 321 wide.
        const int room = box->parentWidget()->width() - box->x() - 8;
        // Boxes only grow here: a hint no wider than the box leaves it as it is.
        if (box->sizeHint().width() > box->width())
            box->resize(std::min(box->sizeHint().width(), room), box->height());
    }

    btnDefault = makeButton(this, "btnDefault", tr("&Load Default"), {16, 419, 89, 25});
    btnOK = makeButton(this, "btnOK", tr("&OK"), {208, 419, 75, 25});
    btnCancel = makeButton(this, "btnCancel", tr("&Cancel"), {296, 419, 75, 25});

    // Each entry follows the one before it in the Tab sequence. The buttons come first, the policy
    // buttons go Overwrite, Rename, Ask, and the temp folder comes last; reordering the array
    // reorders Tab.
    QWidget *order[] = {btnOK,      btnCancel,       btnDefault,   edtOutputFile, chkOpenDir,
                        chkExit,    chkTurnoff,      rdbOverWrite, rdbRename,     rdbAsk,
                        chkOnePass, chkEvenLoudness, chkFadeJoints, edtTempDir};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(btnOK, &QPushButton::clicked, this, &TSettingForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSettingForm::btnCancelClick);
    connect(btnDefault, &QPushButton::clicked, this, &TSettingForm::btnDefaultClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TSettingForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TSettingForm::SpeedButton2Click);
}

QString TSettingForm::preferencesFile() const {
    return m_links.preferencesFile;
}

// Reads every control afresh, so a job gets whatever the controls hold now, even while the dialog
// is hidden. The policy is copied button by button, so all three fields can be false.
prefs::Preferences TSettingForm::preferences() const {
    prefs::Preferences values;
    values.outputFile = edtOutputFile->text();
    values.tempDir = edtTempDir->text();
    values.openDir = chkOpenDir->isChecked();
    values.exit = chkExit->isChecked();
    values.turnOff = chkTurnoff->isChecked();
    values.policy = {rdbAsk->isChecked(), rdbOverWrite->isChecked(), rdbRename->isChecked()};
    values.onePass = chkOnePass->isChecked();
    values.evenLoudness = chkEvenLoudness->isChecked();
    values.fadeJoints = chkFadeJoints->isChecked();
    return values;
}

// With on, each of the three buttons is set to whether it is button, so exactly one ends up
// selected. Without on, only button is cleared and the other two keep their state.
void TSettingForm::applyPolicyButton(QRadioButton *button, bool on) {
    if (on) {
        for (QRadioButton *other : {rdbAsk, rdbOverWrite, rdbRename})
            other->setChecked(other == button);
    } else {
        button->setChecked(false);
    }
}

// The buttons are applied in the order Ask, Overwrite, Rename, so the last true value wins, as in
// prefs::ApplyPolicyKeys. For example, {true, false, true} first selects Ask, then clears
// Overwrite, then selects Rename and clears Ask.
void TSettingForm::setPolicy(const prefs::OverwritePolicy &policy) {
    applyPolicyButton(rdbAsk, policy.ask);
    applyPolicyButton(rdbOverWrite, policy.overwrite);
    applyPolicyButton(rdbRename, policy.rename);
}

void TSettingForm::setControls(const prefs::Preferences &values) {
    edtOutputFile->setText(values.outputFile);
    edtTempDir->setText(values.tempDir);
    chkOpenDir->setChecked(values.openDir);
    chkExit->setChecked(values.exit);
    chkTurnoff->setChecked(values.turnOff);
    setPolicy(values.policy);
    chkOnePass->setChecked(values.onePass);
    chkEvenLoudness->setChecked(values.evenLoudness);
    chkFadeJoints->setChecked(values.fadeJoints);
}

void TSettingForm::ReadPreferences() {
    // When "Temp Dir" is missing from the file, defaultTempFolder fills the edit box.
    setControls(prefs::ReadMain(preferencesFile(), m_links.defaultTempFolder));
}

Result<void> TSettingForm::WritePreferences() {
    // Writes what the controls show now, so any edits not yet confirmed are written too.
    return prefs::WriteMain(preferencesFile(), preferences());
}

void TSettingForm::FormCreate() {
    ReadPreferences();
}

void TSettingForm::FormShow() {
    // The output file comes from the main window on each showing and replaces whatever the dialog
    // held; the file is not read here.
    edtOutputFile->setText(m_links.outputFile());
    // When no callback is given, the videos count as not copied, so both boxes stay enabled.
    const bool copying = m_links.videosKeptAsTheyAre && m_links.videosKeptAsTheyAre();
    // Disabling a box keeps its check, and preferences() still reports it.
    chkEvenLoudness->setEnabled(!copying);
    labEvenLoudness->setVisible(copying);
    chkFadeJoints->setEnabled(!copying);
    labFadeJoints->setVisible(copying);

    // The copy is taken after the output file has been set, so Cancel puts back the main window's
    // file, not the text the dialog held before it was shown.
    FOldOutputFile = edtOutputFile->text();
    FOldTempDir = edtTempDir->text();
    FOldOpenDir = chkOpenDir->isChecked();
    FOldExit = chkExit->isChecked();
    FOldTurnoff = chkTurnoff->isChecked();
    FOldAsk = rdbAsk->isChecked();
    FOldOverWrite = rdbOverWrite->isChecked();
    FOldRename = rdbRename->isChecked();
    FOldOnePass = chkOnePass->isChecked();
    FOldEvenLoudness = chkEvenLoudness->isChecked();
    FOldFadeJoints = chkFadeJoints->isChecked();
}

void TSettingForm::closeEvent(QCloseEvent *event) {
    // Accepting the close only hides the dialog. Neither the write nor the restore runs, so any
    // edits stay in the controls and preferences() sees them.
    event->accept();
}

void TSettingForm::reject() {
    // Escape goes through Cancel, so the copy taken at the last showing is put back.
    btnCancelClick();
}

void TSettingForm::btnOKClick() {
    // The main window takes the new output file before the write. If the write fails, the main
    // window keeps that file while the dialog stays open.
    m_links.setOutputFile(edtOutputFile->text());
    if (const Result<void> written = WritePreferences(); !written) {
        // The dialog stays open: the close comes after the write.
        platform::dialogs().message(this, kProgramName, written.error(),
                                    platform::Dialogs::Icon::Critical,
                                    platform::Dialogs::Buttons::Ok, platform::Dialogs::Button::Ok);
        return;
    }
    // The dialog is only hidden, so its controls go on serving preferences().
    hide();
}

void TSettingForm::btnCancelClick() {
    // The restore happens after hiding, so the user does not see the controls change.
    hide();
    edtOutputFile->setText(FOldOutputFile);
    edtTempDir->setText(FOldTempDir);
    chkOpenDir->setChecked(FOldOpenDir);
    chkExit->setChecked(FOldExit);
    chkTurnoff->setChecked(FOldTurnoff);
    // The saved button states go through setPolicy, so a copy with all three false puts back no
    // selection.
    setPolicy({FOldAsk, FOldOverWrite, FOldRename});
    chkOnePass->setChecked(FOldOnePass);
    chkEvenLoudness->setChecked(FOldEvenLoudness);
    chkFadeJoints->setChecked(FOldFadeJoints);
}

void TSettingForm::btnDefaultClick() {
    const auto answer = platform::dialogs().message(
        this, tr("Load Default"), tr("Are you sure to load the default preferences?"),
        platform::Dialogs::Icon::Question, platform::Dialogs::Buttons::YesNo,
        platform::Dialogs::Button::Yes);
    if (answer != platform::Dialogs::Button::Yes)
        return;
    // ReadDefault gets the current values so that the temp folder keeps its text. The defaults
    // reach the file only on OK; Cancel puts back the controls but does not undo
    // windowAsAtFirstStart.
    setControls(prefs::ReadDefault(preferencesFile(), preferences()));
    if (m_links.windowAsAtFirstStart)
        m_links.windowAsAtFirstStart();
}

void TSettingForm::SpeedButton1Click() {
    // A cancelled dialog returns nothing, and the text stays as it was.
    if (const std::optional<QString> file = m_links.chooseOutputFile(this, edtOutputFile->text()))
        edtOutputFile->setText(*file);
}

void TSettingForm::SpeedButton2Click() {
    const std::optional<QString> folder =
        platform::dialogs().selectFolder(this, tr("Select the output directory."),
                                         edtTempDir->text());
    // A cancelled or empty choice leaves the temp folder as it was.
    if (folder && !folder->isEmpty())
        edtTempDir->setText(platform::IncludeBackslash(*folder));
}
