/*
 * Builds the output settings dialog of TopSettingForm as a fixed-size window: option list boxes,
 * an output-size group, two audio panels and a read-only description box. Every list box carries
 * its profile section's file name in the "hint" property, and every captioned control gets a label
 * right-aligned against it that also names it. The tab order is then set from top to bottom. Last,
 * the box of each section in kLoadOrder gets the form as its event filter and is wired to a change
 * handler: the audio codec and MP3 encoding boxes each have their own, and every other box goes to
 * cmbVcodecChange with the box itself.
 */
#include "profiles/OutputSettings.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

// The output settings dialog's controls, their captions, places and sizes, and the signals they
// send.

using profiles::Section;

namespace {

// The dialog's client size in pixels. The right edges at 16 + 377 = 393 leave 20 to 413, and the
// buttons' bottom at 432 + 25 = 457 leaves 16 to 473.
constexpr int kClientWidth = 413;
constexpr int kClientHeight = 473;

// Creates a combo box at geometry and stores sectionName(section) in its "hint" property, for
// example "Video Bitrate" for Section::VideoBitrate. An editable box also accepts free text
// besides its entries.
QComboBox *makeList(QWidget *parent,
                    const char *name,
                    Section section,
                    bool editable,
                    const QRect &geometry) {
    auto *box = makeAt<QComboBox>(parent, name, geometry);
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

}  // namespace

void TopSettingForm::buildLayout() {
    makeFixedDialog(this, "opSettingForm", tr("Output Settings"), {kClientWidth, kClientHeight},
                    DialogFont::Owners);

    labVcodec = makeLabel(this, "labVcodec", tr("Video Codec: "), 16, 19);
    // Not editable, so only an entry of the profile can be chosen. The bitrate box below is
    // editable, so a number can be typed there.
    cmbVcodec = makeList(this, "cmbVcodec", Section::VideoCodec, false, {104, 16, 289, 21});

    labVbitrate = makeLabel(this, "labVbitrate", tr("Video Bitrate:"), 16, 51);
    cmbVbitrate = makeList(this, "cmbVbitrate", Section::VideoBitrate, true, {104, 48, 73, 21});
    // The unit caption sits 5 px right of the box, which ends at 104 + 73 = 177.
    labKbit = makeLabel(this, "labKbit", tr("kbit"), 182, 51);
    labAspect = makeLabel(this, "labAspect", tr("Aspect:"), 222, 51);
    cmbAspect = makeList(this, "cmbAspect", Section::Aspect, false, {272, 48, 121, 21});

    gpbOutputSize = makeAt<QGroupBox>(this, "gpbOutputSize", tr("Output Size"), {16, 80, 377, 81});
    // Has no caption of its own; its accessible name is set after the labels are paired.
    rdbSelectSize = makeAt<QRadioButton>(gpbOutputSize, "rdbSelectSize", {12, 22, 17, 17});
    // Both radio buttons share the group as parent, so Qt keeps them mutually exclusive, and the
    // list choice starts checked.
    rdbSelectSize->setChecked(true);
    cmbVideoSize =
        makeList(gpbOutputSize, "cmbVideoSize", Section::VideoSize, false, {32, 20, 329, 21});
    rdbManualSize =
        makeAt<QRadioButton>(gpbOutputSize, "rdbManualSize", tr("Manual"), {12, 52, 68, 17});
    labWidth = makeLabel(gpbOutputSize, "labWidth", tr("Width:"), 88, 54);
    edtWidth = makeAt<QLineEdit>(gpbOutputSize, "edtWidth", {128, 50, 81, 21});
    labHeight = makeLabel(gpbOutputSize, "labHeight", tr("Height:"), 224, 54);
    edtHeight = makeAt<QLineEdit>(gpbOutputSize, "edtHeight", {272, 50, 89, 21});

    // The frame rate, on a row of its own below the frame size: the rows below it move down by
    // one, and the description box gives up that much height.
    labFrameRate = makeLabel(this, "labFrameRate", tr("Frame Rate:"), 16, 179);
    // The output-size group ends at 80 + 81 = 161, and the rows below it keep the 32 px step (176,
    // 208, 280).
    cmbFrameRate = makeList(this, "cmbFrameRate", Section::FrameRate, false, {104, 176, 289, 21});

    labAcodec = makeLabel(this, "labAcodec", tr("Audio Codec:"), 16, 211);
    cmbAcodec = makeList(this, "cmbAcodec", Section::AudioCodec, false, {104, 208, 289, 21});

    // The two audio panels are drawn side by side; FormCreate lays them on top of each other.
    panLavc = makeAt<QWidget>(this, "panLavc", {16, 236, 185, 33});
    labAbitrate = makeLabel(panLavc, "labAbitrate", tr("Audio Bitrate:"), 0, 11);
    cmbAbitrate = makeList(panLavc, "cmbAbitrate", Section::AudioBitrate, true, {88, 8, 73, 21});
    labKbps = makeLabel(panLavc, "labKbps", tr("Kbps"), 166, 11);

    panMP3 = makeAt<QWidget>(this, "panMP3", {208, 236, 185, 60});
    labVBR = makeLabel(panMP3, "labVBR", tr("Encode To:"), 0, 11);
    cmbEncodeTo = makeList(panMP3, "cmbEncodeTo", Section::Mp3Encode, false, {88, 8, 129, 21});
    labQuality = makeLabel(panMP3, "labQuality", tr("Quality:"), 224, 11);
    cmbQuality = makeList(panMP3, "cmbQuality", Section::VbrQuality, false, {272, 8, 105, 21});
    labBitrate = makeLabel(panMP3, "labBitrate", tr("Bitrate:"), 224, 40);
    cmbBitrate = makeList(panMP3, "cmbBitrate", Section::AbrCbrBitrate, true, {272, 37, 105, 21});
    // Only the Quality row shows at first; Bitrate waits one row below in the same column.
    labBitrate->hide();
    cmbBitrate->hide();

    labChannels = makeLabel(this, "labChannels", tr("Channels:"), 16, 283);
    cmbChannels = makeList(this, "cmbChannels", Section::Channels, false, {104, 280, 89, 21});
    labSrate = makeLabel(this, "labSrate", tr("Sample Rate:"), 208, 283);
    cmbSrate = makeList(this, "cmbSrate", Section::SampleRate, true, {296, 280, 65, 21});
    labHz = makeLabel(this, "labHz", tr("HZ"), 366, 283);

    // Ends at 312 + 105 = 417, 15 px above the buttons.
    gpbDecription = makeAt<QGroupBox>(this, "gpbDecription", tr("Decription"), {16, 312, 377, 105});
    memDescription = makeAt<QPlainTextEdit>(gpbDecription, "memDescription", {12, 20, 353, 73});
    memDescription->setReadOnly(true);
    memDescription->setFrameShape(QFrame::NoFrame);
    memDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Without focus, Tab passes over the description, and it is left out of the tab chain below.
    memDescription->setFocusPolicy(Qt::NoFocus);
    // The background of the group around it.
    memDescription->viewport()->setAutoFillBackground(false);
    // Together with the viewport no longer filling its background, the group box shows through the
    // text.
    memDescription->setStyleSheet(QStringLiteral("background: transparent;"));

    // Each label paired with the control it captions. rdbSelectSize has no label, so it is named
    // on its own after the loop.
    const std::pair<QLabel *, QWidget *> captioned[] = {
        {labVcodec, cmbVcodec},       {labVbitrate, cmbVbitrate}, {labAspect, cmbAspect},
        {labWidth, edtWidth},         {labHeight, edtHeight},     {labAcodec, cmbAcodec},
        {labAbitrate, cmbAbitrate},   {labVBR, cmbEncodeTo},      {labQuality, cmbQuality},
        {labBitrate, cmbBitrate},     {labChannels, cmbChannels}, {labSrate, cmbSrate},
        {labFrameRate, cmbFrameRate},
    };
    for (const auto &[label, control] : captioned) {
        alignRightOf(label, control);
        nameBy(label, control);
    }
    rdbSelectSize->setAccessibleName(tr("A size from the list"));

    // Neither button answers Enter.
    btnOK = makeButton(this, "btnOK", tr("OK"), {232, 432, 75, 25});
    btnCancel = makeButton(this, "btnCancel", tr("Cancel"), {318, 432, 75, 25});

    // Follows the rows top to bottom and left to right. cmbBitrate stays in the chain while
    // hidden, because Qt passes over hidden widgets when moving focus.
    setTabOrder(cmbVcodec, cmbVbitrate);
    setTabOrder(cmbVbitrate, cmbAspect);
    setTabOrder(cmbAspect, rdbSelectSize);
    setTabOrder(rdbSelectSize, cmbVideoSize);
    setTabOrder(cmbVideoSize, rdbManualSize);
    setTabOrder(rdbManualSize, edtWidth);
    setTabOrder(edtWidth, edtHeight);
    setTabOrder(edtHeight, cmbFrameRate);
    setTabOrder(cmbFrameRate, cmbAcodec);
    setTabOrder(cmbAcodec, cmbAbitrate);
    setTabOrder(cmbAbitrate, cmbEncodeTo);
    setTabOrder(cmbEncodeTo, cmbQuality);
    setTabOrder(cmbQuality, cmbBitrate);
    setTabOrder(cmbBitrate, cmbChannels);
    setTabOrder(cmbChannels, cmbSrate);
    setTabOrder(cmbSrate, btnOK);
    setTabOrder(btnOK, btnCancel);

    // Runs over all twelve sections, so each list box gets the form as event filter and exactly
    // one change connection.
    for (Section section : profiles::kLoadOrder) {
        QComboBox *box = listBox(section);
        box->installEventFilter(this);
        if (box == cmbAcodec) {
            // activated is emitted only for a choice made by the user, never by setCurrentIndex,
            // so filling the box from a profile does not call the handler.
            connect(box, &QComboBox::activated, this, &TopSettingForm::cmbAcodecChange);
        } else if (box == cmbEncodeTo) {
            connect(box, &QComboBox::activated, this, &TopSettingForm::cmbEncodeToChange);
        } else {
            // Only what the user does counts as a change: filling and restoring the boxes
            // from code leaves the description alone.
            connect(box, &QComboBox::activated, this, [this, box] { cmbVcodecChange(box); });
            // Only the editable boxes have a line edit: video bitrate, audio bitrate, ABR/CBR
            // bitrate and sample rate. In these, each typed key reports a change.
            if (box->lineEdit())
                connect(box->lineEdit(), &QLineEdit::textEdited, this,
                        [this, box] { cmbVcodecChange(box); });
        }
    }
    connect(btnOK, &QPushButton::clicked, this, &TopSettingForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TopSettingForm::btnCancelClick);
}
