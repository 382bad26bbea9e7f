#include "prefs/Settings.h"

#include "app/Main.h"
#include "base/Program.h"
#include "platform/Dialogs.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

template <typename W>
W *make(QWidget *parent, const char *name, const QRect &geometry) {
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

TSettingForm::TSettingForm(TMainForm &mainForm) : QDialog(nullptr), m_mainForm(mainForm) {
    buildLayout();
    FormCreate();
}

TSettingForm::~TSettingForm() = default;

void TSettingForm::buildLayout() {
    setObjectName(QStringLiteral("SettingForm"));
    setWindowTitle(tr("Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(391, 380);
    // The 8-point font of the main window; the platform has no MS Sans Serif.
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);

    panMain = make<QWidget>(this, "panMain", {0, 0, 391, 5});

    // Each caption ends just before its edit box, however wide the platform's font draws it.
    auto label = [this](const char *name, const QString &text, int top) {
        QLabel *l = make<QLabel>(this, name, {4, top, 104, 21});
        l->setText(text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int width = std::max(104, l->sizeHint().width());
        l->setGeometry(std::max(0, 108 - width), top, std::min(width, 108), 21);
        return l;
    };
    auto pictureButton = [this](const char *name, const char *picture, int top) {
        auto *b = make<QToolButton>(this, name, {344, top, 23, 22});
        b->setIcon(QIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(picture))));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    edtOutputFile = make<QLineEdit>(this, "edtOutputFile", {112, 16, 225, 21});
    labOutputFile = label("labOutputFile", tr("Default Output File:"), 16);
    labOutputFile->setBuddy(edtOutputFile);
    SpeedButton1 = pictureButton("SpeedButton1", "save-file", 16);
    edtTempDir = make<QLineEdit>(this, "edtTempDir", {112, 48, 225, 21});
    labTempDir = label("labTempDir", tr("Temp Folder:"), 48);
    labTempDir->setBuddy(edtTempDir);
    SpeedButton2 = pictureButton("SpeedButton2", "open-folder", 48);

    // A line along the bottom edge of its frame, as the separator was drawn.
    Bevel2 = make<QFrame>(this, "Bevel2", {8, 72, 369, 17});
    Bevel2->setStyleSheet(
        QStringLiteral("QFrame#Bevel2 { border: none; border-bottom: 1px solid palette(mid); }"));

    chkOpenDir = make<QCheckBox>(this, "chkOpenDir", {24, 104, 281, 17});
    chkOpenDir->setText(tr("Open the output directory when the task is completed. "));
    chkExit = make<QCheckBox>(this, "chkExit", {24, 136, 233, 17});
    chkExit->setText(tr("Exit the program when the task is completed."));
    chkTurnoff = make<QCheckBox>(this, "chkTurnoff", {24, 168, 257, 17});
    chkTurnoff->setText(tr("Turn off the computer when the task is completed."));

    gpbOverWrite = make<QGroupBox>(this, "gpbOverWrite", {16, 204, 353, 105});
    gpbOverWrite->setTitle(tr("Output File Overwrite"));
    auto radio = [this](const char *name, const QString &text, const QRect &geometry) {
        auto *r = make<QRadioButton>(gpbOverWrite, name, geometry);
        r->setText(text);
        // The file can leave all three cleared, which exclusive buttons cannot show.
        r->setAutoExclusive(false);
        connect(r, &QRadioButton::clicked, this, [this, r] { applyPolicyButton(r, true); });
        return r;
    };
    rdbAsk = radio("rdbAsk", tr("Ask me."), {24, 24, 65, 17});
    rdbOverWrite = radio("rdbOverWrite", tr("Overwrite"), {24, 50, 305, 17});
    rdbRename =
        radio("rdbRename", tr("Not overwrite (Rename to <Filename> + Index"), {24, 75, 305, 17});
    rdbAsk->setChecked(true);

    // A font wider than the one the layout was drawn with would cut the long captions: those
    // boxes grow to the right, keeping their place.
    for (QAbstractButton *box : std::initializer_list<QAbstractButton *>{
             chkOpenDir, chkExit, chkTurnoff, rdbAsk, rdbOverWrite, rdbRename}) {
        const int room = box->parentWidget()->width() - box->x() - 8;
        if (box->sizeHint().width() > box->width())
            box->resize(std::min(box->sizeHint().width(), room), box->height());
    }

    btnDefault = make<QPushButton>(this, "btnDefault", {16, 331, 89, 25});
    btnDefault->setText(tr("&Load Default"));
    btnOK = make<QPushButton>(this, "btnOK", {208, 331, 75, 25});
    btnOK->setText(tr("&OK"));
    btnCancel = make<QPushButton>(this, "btnCancel", {296, 331, 75, 25});
    btnCancel->setText(tr("&Cancel"));
    for (QPushButton *button : {btnDefault, btnOK, btnCancel})
        button->setAutoDefault(false);

    QWidget *order[] = {btnOK,      btnCancel,    btnDefault, edtOutputFile, chkOpenDir, chkExit,
                        chkTurnoff, rdbOverWrite, rdbRename,  rdbAsk,        edtTempDir};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(btnOK, &QPushButton::clicked, this, &TSettingForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSettingForm::btnCancelClick);
    connect(btnDefault, &QPushButton::clicked, this, &TSettingForm::btnDefaultClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TSettingForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TSettingForm::SpeedButton2Click);
}

QString TSettingForm::preferencesFile() const {
    return m_mainForm.preferencesFile();
}

prefs::Preferences TSettingForm::preferences() const {
    prefs::Preferences values;
    values.outputFile = edtOutputFile->text();
    values.tempDir = edtTempDir->text();
    values.openDir = chkOpenDir->isChecked();
    values.exit = chkExit->isChecked();
    values.turnOff = chkTurnoff->isChecked();
    values.policy = {rdbAsk->isChecked(), rdbOverWrite->isChecked(), rdbRename->isChecked()};
    return values;
}

void TSettingForm::applyPolicyButton(QRadioButton *button, bool on) {
    if (on) {
        for (QRadioButton *other : {rdbAsk, rdbOverWrite, rdbRename})
            other->setChecked(other == button);
    } else {
        button->setChecked(false);
    }
}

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
}

void TSettingForm::ReadPreferences() {
    setControls(prefs::ReadMain(preferencesFile(), m_mainForm.FAppFolder));
}

Result<void> TSettingForm::WritePreferences() {
    return prefs::WriteMain(preferencesFile(), preferences());
}

void TSettingForm::FormCreate() {
    ReadPreferences();
}

void TSettingForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSettingForm::FormShow() {
    m_mainForm.setEnabled(false);
    if (windowHandle() && m_mainForm.windowHandle())
        windowHandle()->setTransientParent(m_mainForm.windowHandle());
    move(m_mainForm.frameGeometry().center() - rect().center());

    edtOutputFile->setText(m_mainForm.edtOutputFile->text());

    FOldOutputFile = edtOutputFile->text();
    FOldTempDir = edtTempDir->text();
    FOldOpenDir = chkOpenDir->isChecked();
    FOldExit = chkExit->isChecked();
    FOldTurnoff = chkTurnoff->isChecked();
    FOldAsk = rdbAsk->isChecked();
    FOldOverWrite = rdbOverWrite->isChecked();
    FOldRename = rdbRename->isChecked();
}

void TSettingForm::hideEvent(QHideEvent *event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TSettingForm::FormClose() {
    m_mainForm.setEnabled(true);
}

void TSettingForm::closeEvent(QCloseEvent *event) {
    event->accept();
}

void TSettingForm::reject() {
    btnCancelClick();
}

void TSettingForm::btnOKClick() {
    m_mainForm.edtOutputFile->setText(edtOutputFile->text());
    if (const Result<void> written = WritePreferences(); !written) {
        // The dialog stays open: the close comes after the write.
        platform::dialogs().message(this, kProgramName, written.error(),
                                    platform::Dialogs::Icon::Critical,
                                    platform::Dialogs::Buttons::Ok, platform::Dialogs::Button::Ok);
        return;
    }
    hide();
}

void TSettingForm::btnCancelClick() {
    hide();
    edtOutputFile->setText(FOldOutputFile);
    edtTempDir->setText(FOldTempDir);
    chkOpenDir->setChecked(FOldOpenDir);
    chkExit->setChecked(FOldExit);
    chkTurnoff->setChecked(FOldTurnoff);
    setPolicy({FOldAsk, FOldOverWrite, FOldRename});
}

void TSettingForm::btnDefaultClick() {
    const auto answer = platform::dialogs().message(
        this, tr("Load Default"), tr("Are you sure to load the default preferences?"),
        platform::Dialogs::Icon::Question, platform::Dialogs::Buttons::YesNo,
        platform::Dialogs::Button::Yes);
    if (answer != platform::Dialogs::Button::Yes)
        return;
    setControls(prefs::ReadDefault(preferencesFile(), preferences()));
}

void TSettingForm::SpeedButton1Click() {
    if (const std::optional<QString> file = m_mainForm.runSaveDialog1(this, edtOutputFile->text()))
        edtOutputFile->setText(*file);
}

void TSettingForm::SpeedButton2Click() {
    const std::optional<QString> folder =
        platform::dialogs().selectFolder(this, tr("Select the output directory."));
    if (folder && !folder->isEmpty())
        edtTempDir->setText(platform::IncludeBackslash(*folder));
}
