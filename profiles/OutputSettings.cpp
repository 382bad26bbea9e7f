/*
 * The "Output Settings" dialog at work: construction builds the controls, lays the two audio
 * panels over one another and wires every setting control to settingsChanged. LoadProfile fills
 * each list box in the profile's load order, then sets the audio panel, the MP3 pair and the copy
 * state to match. fields() reads the controls into one OutputFields value, which the OK check,
 * Cancel's snapshot and the jobs share. FormShow takes that snapshot; OK either accepts or shows
 * the failure and focuses its control, and Cancel puts the snapshot back. The description box
 * follows the list box that gains focus or changes, read from the loaded profile file.
 */
#include "profiles/OutputSettings.h"

#include "platform/Dialogs.h"
#include "profiles/OutputChecks.h"
#include "profiles/OutputOptions.h"
#include "profiles/Profile.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using profiles::Section;

namespace {

// Both audio panels take this width once the dialog is made, so that they share one place.
constexpr int kPanelWidth = 377;

}  // namespace

TopSettingForm::TopSettingForm(QWidget *mainForm, platform::Dialogs &dialogs)
    : OwnedDialog(mainForm), m_dialogs(dialogs) {
    // The layout must come first: FormCreate moves and resizes widgets it makes, and reportChanges
    // connects to them.
    buildLayout();
    FormCreate();
    reportChanges();
}

void TopSettingForm::reportChanges() {
    for (Section section : profiles::kLoadOrder) {
        QComboBox *box = listBox(section);
        // The edit text is connected as well, so a typed value that leaves the selected entry as
        // it was is still reported.
        connect(box, &QComboBox::currentIndexChanged, this, &TopSettingForm::settingsChanged);
        connect(box, &QComboBox::editTextChanged, this, &TopSettingForm::settingsChanged);
    }
    // Switching from one radio button to the other toggles both, so one switch reports twice.
    for (QRadioButton *button : {rdbSelectSize, rdbManualSize})
        connect(button, &QRadioButton::toggled, this, &TopSettingForm::settingsChanged);
    for (QLineEdit *edit : {edtWidth, edtHeight})
        connect(edit, &QLineEdit::textChanged, this, &TopSettingForm::settingsChanged);
}

TopSettingForm::~TopSettingForm() = default;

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
        case Section::FrameRate:
            return cmbFrameRate;
    }
    return nullptr;
}

void TopSettingForm::FormCreate() {
    panLavc->resize(kPanelWidth, panLavc->height());
    // The MP3 panel takes the general panel's x and width, so the two share one place and only
    // their visibility decides which shows.
    panMP3->setGeometry(panLavc->x(), panMP3->y(), kPanelWidth, panMP3->height());
    // The bitrate pair moves onto the quality pair's row; cmbEncodeToChange shows exactly one of
    // the two pairs.
    labBitrate->move(labBitrate->x(), labQuality->y());
    cmbBitrate->move(cmbBitrate->x(), cmbQuality->y());
    panMP3->resize(kPanelWidth, panLavc->height());
}

void TopSettingForm::LoadProfile(const QString &path) {
    // A path where no file is passes over in silence: the dialog keeps what it has.
    const Result<profiles::ProfileContents> contents = profiles::ReadProfile(path);
    // Returning here, before any member is set, is what keeps outputExt() and profileFile() as
    // they were.
    if (!contents)
        return;
    // Set before the loop: cmbEncodeToChange reads the MP3 mode from FProfileFile, and
    // showDescription returns early by FCopying.
    FProfileFile = path;
    FCopying = contents->copies();
    // With no container and no file name the extension is empty (lastIndexOf gives -1, mid(0) of
    // "" is ""), so CopyOutputType falls through to "mkv" and OutputExt becomes ".mkv".
    OutputExt = u'.' + (FCopying ? profiles::CopyOutputType({}, {}, {}) : contents->type);
    for (Section section : profiles::kLoadOrder) {
        QComboBox *box = listBox(section);
        const profiles::OptionList &list = (*contents)[section];
        box->clear();
        box->addItems(list.captions);
        // Each clear and setCurrentIndex fires the index signal, so a load reports settingsChanged
        // as it goes.
        box->setCurrentIndex(list.index);
        // The panel and the pair depend on the entry just selected, so they are updated as soon as
        // their list is filled.
        if (section == Section::AudioCodec)
            cmbAcodecChange();
        else if (section == Section::Mp3Encode)
            cmbEncodeToChange();
    }
    // This runs for every load, so a profile that does not copy enables again what a copying one
    // disabled.
    showCopying();
}

void TopSettingForm::showCopying() {
    const std::initializer_list<QWidget *> choices = {
        labVcodec, labVbitrate, labKbit,    labAspect,  labFrameRate,
        labAcodec, labVBR,      labQuality, labBitrate, labAbitrate,
        labKbps,   labChannels, labSrate,   labHz,      gpbOutputSize};
    for (QWidget *choice : choices)
        choice->setEnabled(!FCopying);
    for (Section section : profiles::kLoadOrder)
        listBox(section)->setEnabled(!FCopying);
    if (FCopying)
        memDescription->setPlainText(
            tr("The videos are copied as they are: nothing here applies."));
}

profiles::OutputFields TopSettingForm::fields() const {
    profiles::OutputFields f;
    f.vcodec = cmbVcodec->currentIndex();
    // Both caption and index are kept: IsAutoBitrate needs the entry to read its value and the
    // text to see whether a number was typed over the caption.
    f.vbitrate = cmbVbitrate->currentText();
    f.vbitrateEntry = cmbVbitrate->currentIndex();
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
    // The caption, not the index, decides the audio encoder in BuildOutputOptions, by the same
    // "MP3" text as cmbAcodecChange.
    f.acodecText = cmbAcodec->currentText();
    f.bitrateEntry = cmbBitrate->currentIndex();
    f.frameRate = cmbFrameRate->currentIndex();
    return f;
}

void TopSettingForm::showDescription(QComboBox *box) {
    // While the videos are copied the description keeps saying why nothing applies.
    if (FCopying)
        return;
    // The section name comes from the box's "hint" property, and the description is read from the
    // file again each time.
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
    // The quality shows exactly while the options take LAME's VBR: by the entry's value.
    const bool vbr =
        profiles::IsVbrMode(profiles::Mp3ModeValue(FProfileFile, cmbEncodeTo->currentIndex()));
    labQuality->setVisible(vbr);
    cmbQuality->setVisible(vbr);
    labBitrate->setVisible(!vbr);
    cmbBitrate->setVisible(!vbr);
    showDescription(cmbEncodeTo);
}

void TopSettingForm::FormShow() {
    FOld = fields();
}

void TopSettingForm::btnOKClick() {
    // A copy has no choices to check.
    if (FCopying) {
        accept();
        return;
    }
    const profiles::OutputFields now = fields();
    const Result<void, profiles::CheckFailure> checked =
        profiles::CheckOutputFields(now, profiles::IsAutoBitrate(now, FProfileFile));
    if (checked) {
        accept();
        return;
    }
    const profiles::CheckFailure *failure = &checked.error();
    m_dialogs.message(this, failure->caption, failure->text, platform::Dialogs::Icon::Information,
                      platform::Dialogs::Buttons::Ok, platform::Dialogs::Button::Ok);
    // A null text means no correction; any other text, even an empty one, replaces what the user
    // typed.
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
    // Each setter here fires its change signal, so what depends on the settings works them out
    // again from the restored values.
    restoreControls(FOld);
    // The visible audio panel and MP3 pair follow the restored codec and mode.
    cmbAcodecChange();
    cmbEncodeToChange();
}

void TopSettingForm::restoreControls(const profiles::OutputFields &f) {
    cmbVcodec->setCurrentIndex(f.vcodec);
    cmbVbitrate->setCurrentIndex(f.vbitrateEntry);
    // The index goes first because selecting an entry replaces the edit text; setting the text
    // after it puts back a value typed over that entry.
    cmbVbitrate->setEditText(f.vbitrate);
    cmbAspect->setCurrentIndex(f.aspect);
    rdbSelectSize->setChecked(f.selectSize);
    cmbVideoSize->setCurrentIndex(f.videoSize);
    rdbManualSize->setChecked(f.manualSize);
    edtWidth->setText(f.width);
    edtHeight->setText(f.height);
    cmbAcodec->setCurrentIndex(f.acodec);
    cmbAbitrate->setEditText(f.abitrate);
    cmbEncodeTo->setCurrentIndex(f.encodeTo);
    cmbQuality->setCurrentIndex(f.quality);
    cmbBitrate->setEditText(f.bitrate);
    cmbChannels->setCurrentIndex(f.channels);
    cmbSrate->setEditText(f.srate);
    cmbFrameRate->setCurrentIndex(f.frameRate);
}

void TopSettingForm::keyPressEvent(QKeyEvent *event) {
    // Escape does not close the dialog: only its buttons and its title bar do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting the event keeps it from QDialog's handler, which would otherwise reject the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TopSettingForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        // Any combo box the filter watches shows its description on gaining focus; other widgets
        // pass through unchanged.
        if (auto *box = qobject_cast<QComboBox *>(watched))
            cmbVcodecEnter(box);
    }
    return QDialog::eventFilter(watched, event);
}
