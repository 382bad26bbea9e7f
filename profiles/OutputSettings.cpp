#include "profiles/OutputSettings.h"

#include "widgets/Widgets.h"
#include "platform/Dialogs.h"
#include "profiles/OutputChecks.h"
#include "profiles/Profile.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

using profiles::Section;

namespace {

constexpr int kClientWidth = 413;
constexpr int kClientHeight = 473;
// Both audio panels take this width once the dialog is made, so that they share one place.
constexpr int kPanelWidth = 377;

QWidget *makePanel(QWidget *parent, const char *name, const QRect &geometry) {
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    return panel;
}

QComboBox *makeList(QWidget *parent,
                    const char *name,
                    Section section,
                    bool editable,
                    const QRect &geometry) {
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setProperty("hint", profiles::sectionName(section));
    if (editable) {
        box->setEditable(true);
        // A typed text is a value for this run only: it never becomes an entry, and it is
        // taken literally, not completed into the caption of an entry.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
    }
    return box;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const QRect &geometry) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

QPushButton *makeButton(QWidget *parent,
                        const char *name,
                        const QString &text,
                        const QRect &geometry) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Neither button answers Enter.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

TopSettingForm::TopSettingForm(QWidget *mainForm, platform::Dialogs &dialogs)
    : QDialog(nullptr), FMainForm(mainForm), FDialogs(dialogs) {
    setObjectName(QStringLiteral("opSettingForm"));
    setWindowTitle(tr("Output Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    if (mainForm)
        setFont(mainForm->font());
    buildControls();
    FormCreate();
}

TopSettingForm::~TopSettingForm() = default;

void TopSettingForm::buildControls() {
    labVcodec = makeLabel(this, "labVcodec", tr("Video Codec: "), 16, 19);
    cmbVcodec = makeList(this, "cmbVcodec", Section::VideoCodec, false, {104, 16, 289, 21});

    labVbitrate = makeLabel(this, "labVbitrate", tr("Video Bitrate:"), 16, 51);
    cmbVbitrate = makeList(this, "cmbVbitrate", Section::VideoBitrate, true, {104, 48, 73, 21});
    labKbit = makeLabel(this, "labKbit", tr("kbit"), 182, 51);
    labAspect = makeLabel(this, "labAspect", tr("Aspect:"), 222, 51);
    cmbAspect = makeList(this, "cmbAspect", Section::Aspect, false, {272, 48, 121, 21});

    gpbOutputSize = new QGroupBox(tr("Output Size"), this);
    gpbOutputSize->setObjectName(QStringLiteral("gpbOutputSize"));
    gpbOutputSize->setGeometry(16, 80, 377, 81);
    rdbSelectSize = new QRadioButton(gpbOutputSize);
    rdbSelectSize->setObjectName(QStringLiteral("rdbSelectSize"));
    rdbSelectSize->setGeometry(12, 22, 17, 17);
    rdbSelectSize->setChecked(true);
    cmbVideoSize =
        makeList(gpbOutputSize, "cmbVideoSize", Section::VideoSize, false, {32, 20, 329, 21});
    rdbManualSize = new QRadioButton(tr("Manual"), gpbOutputSize);
    rdbManualSize->setObjectName(QStringLiteral("rdbManualSize"));
    rdbManualSize->setGeometry(12, 52, 68, 17);
    labWidth = makeLabel(gpbOutputSize, "labWidth", tr("Width:"), 88, 54);
    edtWidth = makeEdit(gpbOutputSize, "edtWidth", {128, 50, 81, 21});
    labHeight = makeLabel(gpbOutputSize, "labHeight", tr("Height:"), 224, 54);
    edtHeight = makeEdit(gpbOutputSize, "edtHeight", {272, 50, 89, 21});

    labAcodec = makeLabel(this, "labAcodec", tr("Audio Codec:"), 16, 179);
    cmbAcodec = makeList(this, "cmbAcodec", Section::AudioCodec, false, {104, 176, 289, 21});

    // The two audio panels are drawn side by side; FormCreate lays them on top of each other.
    panLavc = makePanel(this, "panLavc", {16, 204, 185, 33});
    labAbitrate = makeLabel(panLavc, "labAbitrate", tr("Audio Bitrate:"), 0, 11);
    cmbAbitrate = makeList(panLavc, "cmbAbitrate", Section::AudioBitrate, true, {88, 8, 73, 21});
    labKbps = makeLabel(panLavc, "labKbps", tr("Kbps"), 166, 11);

    panMP3 = makePanel(this, "panMP3", {208, 204, 185, 60});
    labVBR = makeLabel(panMP3, "labVBR", tr("Encode To:"), 0, 11);
    cmbEncodeTo = makeList(panMP3, "cmbEncodeTo", Section::Mp3Encode, false, {88, 8, 129, 21});
    labQuality = makeLabel(panMP3, "labQuality", tr("Quality:"), 224, 11);
    cmbQuality = makeList(panMP3, "cmbQuality", Section::VbrQuality, false, {272, 8, 105, 21});
    labBitrate = makeLabel(panMP3, "labBitrate", tr("Bitrate:"), 224, 40);
    cmbBitrate = makeList(panMP3, "cmbBitrate", Section::AbrCbrBitrate, true, {272, 37, 105, 21});
    labBitrate->hide();
    cmbBitrate->hide();

    labChannels = makeLabel(this, "labChannels", tr("Channels:"), 16, 251);
    cmbChannels = makeList(this, "cmbChannels", Section::Channels, false, {104, 248, 89, 21});
    labSrate = makeLabel(this, "labSrate", tr("Sample Rate:"), 208, 251);
    cmbSrate = makeList(this, "cmbSrate", Section::SampleRate, true, {296, 248, 65, 21});
    labHz = makeLabel(this, "labHz", tr("HZ"), 366, 251);

    gpbDecription = new QGroupBox(tr("Decription"), this);
    gpbDecription->setObjectName(QStringLiteral("gpbDecription"));
    gpbDecription->setGeometry(16, 280, 377, 137);
    memDescription = new QPlainTextEdit(gpbDecription);
    memDescription->setObjectName(QStringLiteral("memDescription"));
    memDescription->setGeometry(12, 20, 353, 105);
    memDescription->setReadOnly(true);
    memDescription->setFrameShape(QFrame::NoFrame);
    memDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memDescription->setFocusPolicy(Qt::NoFocus);
    // The background of the group around it.
    memDescription->viewport()->setAutoFillBackground(false);
    memDescription->setStyleSheet(QStringLiteral("background: transparent;"));

    const std::pair<QLabel *, QWidget *> captioned[] = {
        {labVcodec, cmbVcodec},     {labVbitrate, cmbVbitrate}, {labAspect, cmbAspect},
        {labWidth, edtWidth},       {labHeight, edtHeight},     {labAcodec, cmbAcodec},
        {labAbitrate, cmbAbitrate}, {labVBR, cmbEncodeTo},      {labQuality, cmbQuality},
        {labBitrate, cmbBitrate},   {labChannels, cmbChannels}, {labSrate, cmbSrate},
    };
    for (const auto &[label, control] : captioned)
        alignRightOf(label, control);

    btnOK = makeButton(this, "btnOK", tr("OK"), {232, 432, 75, 25});
    btnCancel = makeButton(this, "btnCancel", tr("Cancel"), {318, 432, 75, 25});

    setTabOrder(cmbVcodec, cmbVbitrate);
    setTabOrder(cmbVbitrate, cmbAspect);
    setTabOrder(cmbAspect, rdbSelectSize);
    setTabOrder(rdbSelectSize, cmbVideoSize);
    setTabOrder(cmbVideoSize, rdbManualSize);
    setTabOrder(rdbManualSize, edtWidth);
    setTabOrder(edtWidth, edtHeight);
    setTabOrder(edtHeight, cmbAcodec);
    setTabOrder(cmbAcodec, cmbAbitrate);
    setTabOrder(cmbAbitrate, cmbEncodeTo);
    setTabOrder(cmbEncodeTo, cmbQuality);
    setTabOrder(cmbQuality, cmbBitrate);
    setTabOrder(cmbBitrate, cmbChannels);
    setTabOrder(cmbChannels, cmbSrate);
    setTabOrder(cmbSrate, btnOK);
    setTabOrder(btnOK, btnCancel);

    for (Section section : profiles::kLoadOrder) {
        QComboBox *box = listBox(section);
        box->installEventFilter(this);
        if (box == cmbAcodec) {
            connect(box, &QComboBox::activated, this, &TopSettingForm::cmbAcodecChange);
        } else if (box == cmbEncodeTo) {
            connect(box, &QComboBox::activated, this, &TopSettingForm::cmbEncodeToChange);
        } else {
            // Only what the user does counts as a change: filling and restoring the boxes
            // from code leaves the description alone.
            connect(box, &QComboBox::activated, this, [this, box] { cmbVcodecChange(box); });
            if (box->lineEdit())
                connect(box->lineEdit(), &QLineEdit::textEdited, this,
                        [this, box] { cmbVcodecChange(box); });
        }
    }
    connect(btnOK, &QPushButton::clicked, this, &TopSettingForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TopSettingForm::btnCancelClick);
    connect(this, &QDialog::finished, this, &TopSettingForm::FormClose);
}

QComboBox *TopSettingForm::listBox(Section section) const {
    switch (section) {
        case Section::VideoCodec:
            return cmbVcodec;
        case Section::VideoSize:
            return cmbVideoSize;
        case Section::VideoBitrate:
            return cmbVbitrate;
        case Section::Aspect:
            return cmbAspect;
        case Section::AudioCodec:
            return cmbAcodec;
        case Section::Mp3Encode:
            return cmbEncodeTo;
        case Section::VbrQuality:
            return cmbQuality;
        case Section::AbrCbrBitrate:
            return cmbBitrate;
        case Section::AudioBitrate:
            return cmbAbitrate;
        case Section::SampleRate:
            return cmbSrate;
        case Section::Channels:
            return cmbChannels;
    }
    return nullptr;
}

void TopSettingForm::FormCreate() {
    panLavc->resize(kPanelWidth, panLavc->height());
    panMP3->setGeometry(panLavc->x(), panMP3->y(), kPanelWidth, panMP3->height());
    labBitrate->move(labBitrate->x(), labQuality->y());
    cmbBitrate->move(cmbBitrate->x(), cmbQuality->y());
    panMP3->resize(kPanelWidth, panLavc->height());
}

void TopSettingForm::LoadProfile(const QString &path) {
    const std::optional<profiles::ProfileContents> contents = profiles::ReadProfile(path);
    if (!contents)
        return;
    FProfileFile = path;
    OutputExt = u'.' + contents->type;
    for (Section section : profiles::kLoadOrder) {
        QComboBox *box = listBox(section);
        const profiles::OptionList &list = (*contents)[section];
        box->clear();
        box->addItems(list.captions);
        box->setCurrentIndex(list.index);
        if (section == Section::AudioCodec)
            cmbAcodecChange();
        else if (section == Section::Mp3Encode)
            cmbEncodeToChange();
    }
}

profiles::OutputFields TopSettingForm::fields() const {
    profiles::OutputFields f;
    f.vcodec = cmbVcodec->currentIndex();
    f.vbitrate = cmbVbitrate->currentText();
    f.aspect = cmbAspect->currentIndex();
    f.selectSize = rdbSelectSize->isChecked();
    f.videoSize = cmbVideoSize->currentIndex();
    f.manualSize = rdbManualSize->isChecked();
    f.width = edtWidth->text();
    f.height = edtHeight->text();
    f.acodec = cmbAcodec->currentIndex();
    f.abitrate = cmbAbitrate->currentText();
    f.encodeTo = cmbEncodeTo->currentIndex();
    f.quality = cmbQuality->currentIndex();
    f.bitrate = cmbBitrate->currentText();
    f.channels = cmbChannels->currentIndex();
    f.srate = cmbSrate->currentText();
    f.acodecText = cmbAcodec->currentText();
    f.bitrateEntry = cmbBitrate->currentIndex();
    return f;
}

void TopSettingForm::showDescription(QComboBox *box) {
    const QString section = box->property("hint").toString();
    memDescription->setPlainText(profiles::ReadDescription(FProfileFile, section) + u'\n' +
                                 tr("Current Value: ") + box->currentText());
}

void TopSettingForm::cmbVcodecEnter(QComboBox *box) {
    showDescription(box);
}

void TopSettingForm::cmbVcodecChange(QComboBox *box) {
    showDescription(box);
}

void TopSettingForm::cmbAcodecChange() {
    const bool mp3 = cmbAcodec->currentText() == QLatin1String("MP3");
    panMP3->setVisible(mp3);
    panLavc->setVisible(!mp3);
    showDescription(cmbAcodec);
}

void TopSettingForm::cmbEncodeToChange() {
    const bool vbr = cmbEncodeTo->currentIndex() == 0;
    labQuality->setVisible(vbr);
    cmbQuality->setVisible(vbr);
    labBitrate->setVisible(!vbr);
    cmbBitrate->setVisible(!vbr);
    showDescription(cmbEncodeTo);
}

void TopSettingForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TopSettingForm::FormShow() {
    if (FMainForm) {
        move(FMainForm->geometry().center() - rect().center());
        FMainForm->setEnabled(false);
    }
    FOldVcodec = cmbVcodec->currentIndex();
    FOldVbitrate = cmbVbitrate->currentText();
    FOldAspect = cmbAspect->currentIndex();
    FOldSelectSize = rdbSelectSize->isChecked();
    FOldVideoSize = cmbVideoSize->currentIndex();
    FOldManualSize = rdbManualSize->isChecked();
    FOldWidth = edtWidth->text();
    FOldHeight = edtHeight->text();
    FOldAcodec = cmbAcodec->currentIndex();
    FOldAbitrate = cmbAbitrate->currentText();
    FOldEncodeTo = cmbEncodeTo->currentIndex();
    FOldQuality = cmbQuality->currentIndex();
    FOldBitrate = cmbBitrate->currentText();
    FOldChannels = cmbChannels->currentIndex();
    FOldSrate = cmbSrate->currentText();
}

void TopSettingForm::FormClose() {
    if (FMainForm)
        FMainForm->setEnabled(true);
}

void TopSettingForm::btnOKClick() {
    const std::optional<profiles::CheckFailure> failure = profiles::CheckOutputFields(fields());
    if (!failure) {
        accept();
        return;
    }
    FDialogs.message(this, failure->caption, failure->text, platform::Dialogs::Icon::Information,
                     platform::Dialogs::Buttons::Ok, platform::Dialogs::Button::Ok);
    if (!failure->correctedAbitrate.isNull())
        cmbAbitrate->setEditText(failure->correctedAbitrate);
    QWidget *focus = nullptr;
    switch (failure->focus) {
        case profiles::CheckFocus::Vbitrate:
            focus = cmbVbitrate;
            break;
        case profiles::CheckFocus::Width:
            focus = edtWidth;
            break;
        case profiles::CheckFocus::Height:
            focus = edtHeight;
            break;
        case profiles::CheckFocus::Srate:
            focus = cmbSrate;
            break;
        case profiles::CheckFocus::Abitrate:
            // While the MP3 controls show, the audio bitrate box is out of sight: the user
            // reaches it by choosing another audio codec.
            focus = panLavc->isHidden() ? cmbAcodec : cmbAbitrate;
            break;
    }
    focus->setFocus();
}

void TopSettingForm::btnCancelClick() {
    reject();
    cmbVcodec->setCurrentIndex(FOldVcodec);
    cmbVbitrate->setEditText(FOldVbitrate);
    cmbAspect->setCurrentIndex(FOldAspect);
    rdbSelectSize->setChecked(FOldSelectSize);
    cmbVideoSize->setCurrentIndex(FOldVideoSize);
    rdbManualSize->setChecked(FOldManualSize);
    edtWidth->setText(FOldWidth);
    edtHeight->setText(FOldHeight);
    cmbAcodec->setCurrentIndex(FOldAcodec);
    cmbAbitrate->setEditText(FOldAbitrate);
    cmbEncodeTo->setCurrentIndex(FOldEncodeTo);
    cmbQuality->setCurrentIndex(FOldQuality);
    cmbBitrate->setEditText(FOldBitrate);
    cmbChannels->setCurrentIndex(FOldChannels);
    cmbSrate->setEditText(FOldSrate);
    // The visible audio panel and MP3 pair follow the restored codec and mode.
    cmbAcodecChange();
    cmbEncodeToChange();
}

void TopSettingForm::keyPressEvent(QKeyEvent *event) {
    // Escape does not close the dialog: only its buttons and its title bar do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TopSettingForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QComboBox *>(watched))
            cmbVcodecEnter(box);
    }
    return QDialog::eventFilter(watched, event);
}
