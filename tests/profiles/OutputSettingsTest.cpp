/*
 * Tests the output settings dialog, TopSettingForm, against profile files written into a
 * ProfileFolder. The tests cover the controls as built, how LoadProfile fills each list from a
 * profile section and runs the panel switches, the description box, the checks OK makes, and how
 * Cancel and the title bar treat the user's edits. Each test drives the form as a user would,
 * through the choose and type helpers, and reads back the controls, fields() and the arguments
 * that BuildOutputOptions and RenderOutputOptions make from them. A fake::Dialogs records every
 * message the form would show, so a test can count and inspect messages without blocking.
 */
#include "profiles/OutputSettings.h"

#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "ProfileFiles.h"
#include "profiles/OutputOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

using Icon = platform::Dialogs::Icon;
using Buttons = platform::Dialogs::Buttons;

// A profile that offers every list, with a description for each section.
const char kProfile[] = R"([Main]
Type=mpg
[Video Codec]
Items=2
Caption0=MPEG-1
Caption1=MPEG-2
Index=0
value0=mpeg1video
value1=mpeg2video
Description=The video compression.
[Video Size]
Items=2
Caption0=352 x 288
Caption1=640 x 480
Index=1
value0=352:288
value1=640:480
Description=The frame size.
[Video Bitrate]
Items=3
Caption0=800
Caption1=1150
Caption2=2000
Index=1
Description=The video bitrate in kbit/s.
[Aspect]
Items=3
Caption0=Auto
Caption1=4:3
Caption2=16:9
Index=0
value1=4:3
value2=16:9
Description=The shape of the picture.
[Audio Codec]
Items=4
Caption0=MP2
Caption1=MP3
Caption2=PCM
Caption3=mp3
Index=0
value0=mp2
value3=mp3
Description=The audio compression.
[MP3 Encode]
Items=3
Caption0=VBR
Caption1=ABR
Caption2=CBR
Index=0
value0=vbr
value1=abr
value2=cbr
Description=How MP3 spends its bits.
[VBR Quality]
Items=3
Caption0=2
Caption1=4
Caption2=6
Index=1
value0=2
value1=4
value2=6
Description=The MP3 quality.
[ABR CBR Bitrate]
Items=3
Caption0=128
Caption1=192
Caption2=256
Index=1
value0=128
value1=192
value2=256
Description=The MP3 bitrate.
[Audio Bitrate]
Items=3
Caption0=96
Caption1=128
Caption2=192
Index=1
Description=The audio bitrate in kbit/s.
[Sample Rate]
Items=2
Caption0=44100
Caption1=48000
Index=0
Description=Samples per second.
[Channels]
Items=2
Caption0=Mono
Caption1=Stereo
Index=1
value0=1
value1=2
Description=Mono or stereo.
[Frame Rate]
Items=3
Caption0=30 (classic)
Caption1=Same as the first video
Caption2=25
Index=0
value0=30
value1=source
value2=25
Description=Pictures a second.
)";

// Returns the item texts in list order, so a whole list can be compared with one QStringList.
QStringList captions(const QComboBox *box) {
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result.append(box->itemText(i));
    return result;
}

// What the user does: pick an entry of a list box.
void choose(QComboBox *box, int index) {
    // setCurrentIndex alone does not emit activated, and
    // CodeThatSetsTheBoxesLeavesTheDescriptionAlone shows the form ignores code-made changes.
    // Emitting activated by hand makes the form react as it would to a mouse pick. An index of -1
    // clears the selection and still emits.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// What the user does: replace the text of an editable box by typing.
void type(QComboBox *box, const QString &text) {
    // Selecting all and pressing Delete empties the box, then each character is sent as its own
    // key press. This makes the box's edit signals fire once per key, as they do for a user. An
    // empty text leaves the box empty.
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), text);
}

// Same as the combo box overload, but for a plain line edit such as the width and height fields.
void type(QLineEdit *edit, const QString &text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Each test gets a fresh profile file, a shown main window and a form built on the fake dialogs.
// Members are built in declaration order, so m_main and m_dialogs exist before m_form uses them,
// and m_form is destroyed first.
class OutputSettingsTest : public ::testing::Test {
protected:
    // The main window is shown so that tests can watch it being disabled and enabled, and check
    // that the dialog is centred on it.
    void SetUp() override {
        m_profile = m_folder.write("MPG.bpf", kProfile);
        m_main.resize(798, 542);
        m_main.show();
    }

    // The dialog with the test profile loaded and shown, as "&Setting" shows it.
    void loadAndShow() {
        // The profile is loaded before showing, so the snapshot the form takes on showing holds
        // the loaded entries.
        m_form.LoadProfile(m_profile);
        ASSERT_NO_FATAL_FAILURE(showActive());
    }

    // Shown and active, so that focus changes reach the controls as they do for a user.
    void showActive() {
        // The ASSERTs here only return from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test when the window never becomes active.
        m_form.show();
        ASSERT_TRUE(m_form.isVisible());
        m_form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    }

    QString description() const { return m_form.memDescription->toPlainText(); }
    // The joining's arguments as a job renders them from the dialog and its profile.
    QStringList options() const {
        // Reads the profile file again through profileFile(), so the result reflects the file as
        // it is on disk at the moment of the call.
        return profiles::RenderOutputOptions(
            profiles::BuildOutputOptions(m_form.fields(), m_form.profileFile()));
    }
    // Counts every message the form asked the fake dialogs to show since the fixture was built.
    int messageCount() const { return static_cast<int>(m_dialogs.messages.size()); }

    ProfileFolder m_folder;
    QString m_profile;
    QWidget m_main;
    fake::Dialogs m_dialogs;
    TopSettingForm m_form{&m_main, m_dialogs};
};

// --- The window as made ------------------------------------------------------------------------

TEST_F(OutputSettingsTest, WindowAndControls) {
    // minimumSize equal to maximumSize means the user cannot resize the dialog. parentWidget is
    // null even though m_main was passed to the constructor.
    EXPECT_EQ(m_form.windowTitle(), "Output Settings");
    EXPECT_EQ(m_form.objectName(), "opSettingForm");
    EXPECT_EQ(m_form.size(), QSize(413, 473));
    EXPECT_EQ(m_form.minimumSize(), m_form.maximumSize());
    EXPECT_EQ(m_form.parentWidget(), nullptr);
    // Before any load, the extension and the profile path are both empty.
    EXPECT_TRUE(m_form.outputExt().isEmpty());
    EXPECT_TRUE(m_form.profileFile().isEmpty());

    // Each label is looked up by object name, so a renamed label fails the ASSERT under its
    // SCOPED_TRACE name instead of crashing.
    const std::pair<const char *, const char *> labels[] = {
        {"labVcodec", "Video Codec: "},
        {"labVbitrate", "Video Bitrate:"},
        {"labKbit", "kbit"},
        {"labAspect", "Aspect:"},
        {"labWidth", "Width:"},
        {"labHeight", "Height:"},
        {"labAcodec", "Audio Codec:"},
        {"labAbitrate", "Audio Bitrate:"},
        {"labKbps", "Kbps"},
        {"labVBR", "Encode To:"},
        {"labQuality", "Quality:"},
        {"labBitrate", "Bitrate:"},
        {"labChannels", "Channels:"},
        {"labSrate", "Sample Rate:"},
        {"labHz", "HZ"},
    };
    for (const auto &[name, text] : labels) {
        SCOPED_TRACE(name);
        const auto *label = m_form.findChild<QLabel *>(name);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
    }
    EXPECT_EQ(m_form.gpbOutputSize->title(), "Output Size");
    EXPECT_EQ(m_form.gpbDecription->title(), "Decription");
    EXPECT_EQ(m_form.rdbManualSize->text(), "Manual");
    EXPECT_TRUE(m_form.rdbSelectSize->text().isEmpty());
    EXPECT_TRUE(m_form.rdbSelectSize->isChecked());
    EXPECT_FALSE(m_form.rdbManualSize->isChecked());
    EXPECT_EQ(m_form.btnOK->text(), "OK");
    EXPECT_EQ(m_form.btnCancel->text(), "Cancel");
    EXPECT_FALSE(m_form.btnOK->autoDefault() || m_form.btnOK->isDefault());
    EXPECT_FALSE(m_form.btnCancel->autoDefault() || m_form.btnCancel->isDefault());
    EXPECT_TRUE(m_form.memDescription->isReadOnly());
    EXPECT_EQ(m_form.memDescription->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(m_form.memDescription->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(m_form.edtWidth->objectName(), "edtWidth");
    EXPECT_EQ(m_form.edtHeight->objectName(), "edtHeight");
    EXPECT_EQ(m_form.memDescription->objectName(), "memDescription");
    EXPECT_EQ(m_form.panLavc->objectName(), "panLavc");
    EXPECT_EQ(m_form.panMP3->objectName(), "panMP3");

    // The "hint" property of each box holds the name of the profile section it is filled from. The
    // editable boxes are the ones that take a typed number as well as a listed entry.
    struct Box {
        QComboBox *box;
        const char *name;
        const char *section;
        bool editable;
    };
    const Box boxes[] = {
        {m_form.cmbVcodec, "cmbVcodec", "Video Codec", false},
        {m_form.cmbVbitrate, "cmbVbitrate", "Video Bitrate", true},
        {m_form.cmbAspect, "cmbAspect", "Aspect", false},
        {m_form.cmbVideoSize, "cmbVideoSize", "Video Size", false},
        {m_form.cmbAcodec, "cmbAcodec", "Audio Codec", false},
        {m_form.cmbAbitrate, "cmbAbitrate", "Audio Bitrate", true},
        {m_form.cmbEncodeTo, "cmbEncodeTo", "MP3 Encode", false},
        {m_form.cmbQuality, "cmbQuality", "VBR Quality", false},
        {m_form.cmbBitrate, "cmbBitrate", "ABR CBR Bitrate", true},
        {m_form.cmbChannels, "cmbChannels", "Channels", false},
        {m_form.cmbSrate, "cmbSrate", "Sample Rate", true},
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(m_form.findChild<QComboBox *>(b.name), b.box);
        EXPECT_EQ(b.box->property("hint").toString(), QString::fromUtf8(b.section));
        EXPECT_TRUE(b.box->toolTip().isEmpty());
        EXPECT_EQ(b.box->isEditable(), b.editable);
        // Every list is empty until a profile is loaded.
        EXPECT_EQ(b.box->count(), 0);
    }
    // The parents tie the size box and the width edit to the size group, the audio bitrate box to
    // the general audio panel, and the quality box to the MP3 panel.
    EXPECT_EQ(m_form.cmbVideoSize->parentWidget(), m_form.gpbOutputSize);
    EXPECT_EQ(m_form.edtWidth->parentWidget(), m_form.gpbOutputSize);
    EXPECT_EQ(m_form.cmbAbitrate->parentWidget(), m_form.panLavc);
    EXPECT_EQ(m_form.cmbQuality->parentWidget(), m_form.panMP3);
    EXPECT_EQ(m_form.memDescription->parentWidget(), m_form.gpbDecription);
}

TEST_F(OutputSettingsTest, AudioPanelsShareOnePlaceAndSoDoTheMp3Pairs) {
    // Both audio panels share one position and width so that only one shows at a time in the same
    // place. The bitrate pair likewise sits on top of the quality pair.
    EXPECT_EQ(m_form.panLavc->width(), 377);
    EXPECT_EQ(m_form.panMP3->width(), 377);
    EXPECT_EQ(m_form.panMP3->pos(), m_form.panLavc->pos());
    EXPECT_EQ(m_form.labBitrate->y(), m_form.labQuality->y());
    EXPECT_EQ(m_form.cmbBitrate->y(), m_form.cmbQuality->y());
    EXPECT_EQ(m_form.cmbBitrate->x(), m_form.cmbQuality->x());
    EXPECT_TRUE(m_form.cmbBitrate->isHidden());
    EXPECT_TRUE(m_form.labBitrate->isHidden());
    // Every control lies inside the client area.
    for (const QWidget *child : m_form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(child->objectName().toStdString());
        // The failure message streams the x of the geometry, which helps when a control starts
        // left of the client area.
        EXPECT_TRUE(m_form.rect().contains(child->geometry())) << child->geometry().x();
    }
}

TEST_F(OutputSettingsTest, CaptionsEndBeforeTheirControls) {
    // labKbit is paired with cmbAspect because it sits on the same row, between the video bitrate
    // box and the aspect box (see the unit checks below).
    const std::pair<const QLabel *, const QWidget *> pairs[] = {
        {m_form.labVcodec, m_form.cmbVcodec},   {m_form.labVbitrate, m_form.cmbVbitrate},
        {m_form.labKbit, m_form.cmbAspect},     {m_form.labAspect, m_form.cmbAspect},
        {m_form.labWidth, m_form.edtWidth},     {m_form.labHeight, m_form.edtHeight},
        {m_form.labAcodec, m_form.cmbAcodec},   {m_form.labAbitrate, m_form.cmbAbitrate},
        {m_form.labVBR, m_form.cmbEncodeTo},    {m_form.labQuality, m_form.cmbQuality},
        {m_form.labBitrate, m_form.cmbBitrate}, {m_form.labChannels, m_form.cmbChannels},
        {m_form.labSrate, m_form.cmbSrate},
    };
    for (const auto &[label, control] : pairs) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_LT(label->geometry().right(), control->x());
        EXPECT_GE(label->x(), 0);
    }
    // The units after their boxes.
    EXPECT_GT(m_form.labKbit->x(), m_form.cmbVbitrate->geometry().right());
    EXPECT_GT(m_form.labKbps->x(), m_form.cmbAbitrate->geometry().right());
    EXPECT_GT(m_form.labHz->x(), m_form.cmbSrate->geometry().right());
    EXPECT_LE(m_form.labHz->geometry().right(), m_form.width());
    // Controls that share a row do not overlap.
    EXPECT_LT(m_form.cmbChannels->geometry().right(), m_form.labSrate->x());
    EXPECT_LT(m_form.cmbEncodeTo->geometry().right(), m_form.labQuality->x());
}

TEST_F(OutputSettingsTest, TabOrderRunsTopToBottom) {
    const QWidget *expected[] = {m_form.cmbVcodec,     m_form.cmbVbitrate,  m_form.cmbAspect,
                                 m_form.rdbSelectSize, m_form.cmbVideoSize, m_form.rdbManualSize,
                                 m_form.edtWidth,      m_form.edtHeight,    m_form.cmbFrameRate,
                                 m_form.cmbAcodec,     m_form.cmbAbitrate,  m_form.cmbEncodeTo,
                                 m_form.cmbQuality,    m_form.cmbBitrate,   m_form.cmbChannels,
                                 m_form.cmbSrate,      m_form.btnOK,        m_form.btnCancel};
    // The chain also holds the labels and the boxes' own line edits: only the order of the
    // controls counts.
    QList<const QWidget *> chain;
    // The focus chain is circular, so walking nextInFocusChain from cmbVcodec returns to it and
    // the loop ends. Only widgets named in expected are kept, in the order the chain meets them.
    const QWidget *w = m_form.cmbVcodec;
    do {
        if (std::find(std::begin(expected), std::end(expected), w) != std::end(expected))
            chain.append(w);
        w = w->nextInFocusChain();
    } while (w != m_form.cmbVcodec);
    EXPECT_EQ(chain, QList<const QWidget *>(std::begin(expected), std::end(expected)));
}

// --- Loading a profile -------------------------------------------------------------------------

TEST_F(OutputSettingsTest, LoadFillsEveryListAndSelectsItsEntry) {
    // The manual size choice and width are set before loading, to show that LoadProfile leaves
    // them as they were.
    m_form.edtWidth->setText("100");
    m_form.rdbManualSize->setChecked(true);
    m_form.LoadProfile(m_profile);

    // outputExt is a dot plus the profile's Type, so Type=mpg gives ".mpg".
    EXPECT_EQ(m_form.outputExt(), ".mpg");
    EXPECT_EQ(m_form.profileFile(), m_profile);
    EXPECT_EQ(captions(m_form.cmbVcodec), QStringList({"MPEG-1", "MPEG-2"}));
    EXPECT_EQ(m_form.cmbVcodec->currentIndex(), 0);
    EXPECT_EQ(captions(m_form.cmbVideoSize), QStringList({"352 x 288", "640 x 480"}));
    // Each list selects the entry its section's Index names: Video Size has Index=1, which is "640
    // x 480".
    EXPECT_EQ(m_form.cmbVideoSize->currentIndex(), 1);
    EXPECT_EQ(m_form.cmbVbitrate->currentText(), "1150");
    EXPECT_EQ(m_form.cmbAspect->currentText(), "Auto");
    EXPECT_EQ(m_form.cmbAcodec->currentText(), "MP2");
    EXPECT_EQ(m_form.cmbEncodeTo->currentText(), "VBR");
    EXPECT_EQ(m_form.cmbQuality->currentText(), "4");
    EXPECT_EQ(m_form.cmbBitrate->currentText(), "192");
    EXPECT_EQ(m_form.cmbAbitrate->currentText(), "128");
    EXPECT_EQ(m_form.cmbSrate->currentText(), "44100");
    EXPECT_EQ(m_form.cmbChannels->currentText(), "Stereo");
    // The size choice and the manual size are the user's, not the profile's.
    EXPECT_TRUE(m_form.rdbManualSize->isChecked());
    EXPECT_EQ(m_form.edtWidth->text(), "100");
    // The switches ran: MP2 shows the general audio panel, entry 0 the quality list.
    EXPECT_FALSE(m_form.panLavc->isHidden());
    EXPECT_TRUE(m_form.panMP3->isHidden());
    EXPECT_FALSE(m_form.cmbQuality->isHidden());
    EXPECT_TRUE(m_form.cmbBitrate->isHidden());
    // The last switch describes "MP3 Encode".
    EXPECT_EQ(description(), "How MP3 spends its bits.\nCurrent Value: VBR");
}

TEST_F(OutputSettingsTest, LoadingAgainReplacesTheEntriesAndTheEdits) {
    m_form.LoadProfile(m_profile);
    // The typed 999 and the picked MPEG-2 are edits that the second load must replace.
    type(m_form.cmbVbitrate, "999");
    choose(m_form.cmbVcodec, 1);
    const QString other = m_folder.write(
        "Other.bpf", "[Main]\nType=MP4\n[Video Codec]\nItems=1\nCaption0=H.264\nIndex=0\n");
    m_form.LoadProfile(other);
    // Type=MP4 keeps its capitals, giving ".MP4".
    EXPECT_EQ(m_form.outputExt(), ".MP4");
    EXPECT_EQ(captions(m_form.cmbVcodec), QStringList({"H.264"}));
    EXPECT_EQ(m_form.cmbVcodec->currentIndex(), 0);
    // Lists that the profile leaves out are empty, editable ones without a text.
    EXPECT_EQ(m_form.cmbVbitrate->count(), 0);
    EXPECT_EQ(m_form.cmbVbitrate->currentText(), "");
    EXPECT_EQ(m_form.cmbAcodec->currentIndex(), -1);
    EXPECT_EQ(m_form.cmbSrate->currentText(), "");
}

TEST_F(OutputSettingsTest, AProfileWhoseFileWasRemovedKeepsThePreviousOne) {
    m_form.LoadProfile(m_profile);
    type(m_form.cmbSrate, "22050");
    // The file is written and removed at once, so the path exists in name only when LoadProfile
    // sees it.
    const QString removed = m_folder.write("Removed.bpf", "[Main]\nType=flv\n");
    ASSERT_TRUE(QFile::remove(removed));
    // A missing file changes nothing: the extension, the path, the lists and the typed sample rate
    // all stay from the previous profile.
    m_form.LoadProfile(removed);
    EXPECT_EQ(m_form.outputExt(), ".mpg");
    EXPECT_EQ(m_form.profileFile(), m_profile);
    EXPECT_EQ(captions(m_form.cmbVcodec), QStringList({"MPEG-1", "MPEG-2"}));
    EXPECT_EQ(m_form.cmbSrate->currentText(), "22050");
}

TEST_F(OutputSettingsTest, NothingLoadedUntilAFileExists) {
    m_form.LoadProfile(m_folder.path("none.bpf"));
    EXPECT_TRUE(m_form.outputExt().isEmpty());
    EXPECT_TRUE(m_form.profileFile().isEmpty());
    // With no file found, fields() equals a default-built OutputFields.
    EXPECT_EQ(m_form.fields(), profiles::OutputFields());
}

// name labels the generated test, file is the profile text, and ext is the outputExt expected
// after loading it.
struct TypeCase {
    const char *name;
    const char *file;
    const char *ext;
};

// Lets gtest print a failing parameter by its name instead of by its bytes.
std::ostream &operator<<(std::ostream &os, const TypeCase &c) {
    return os << c.name;
}

class OutputExtTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(OutputExtTest, IsADotAndTheType) {
    ProfileFolder folder;
    fake::Dialogs dialogs;
    // This test builds its own folder, dialogs and form with no main window, because it only reads
    // outputExt after a load.
    TopSettingForm form(nullptr, dialogs);
    form.LoadProfile(folder.write("p.bpf", GetParam().file));
    EXPECT_EQ(form.outputExt(), QString::fromUtf8(GetParam().ext));
}

// A missing Type gives ".avi" and an empty one gives just ".". A copy type in any case gives
// ".mkv" instead of ".copy".
const TypeCase kTypeCases[] = {
    {"TypeMissing", "[Main]\n", ".avi"},
    {"CapitalsKept", "[Main]\nType=MP4\n", ".MP4"},
    {"TypeEmpty", "[Main]\nType=\n", "."},
    // The copy's type follows the first video, which the dialog does not know.
    {"CopyHoldsAnyCodec", "[Main]\nType=copy\n", ".mkv"},
    {"CopyInCapitals", "[Main]\nType=COPY\n", ".mkv"},
};

// The generator turns each case's name into the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(OutputSettings,
                         OutputExtTest,
                         ::testing::ValuesIn(kTypeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Audio codec and MP3 mode switches -------------------------------------------------------

struct SwitchCase {
    // acodec and encodeTo are entry indexes in kProfile's Audio Codec list (0 MP2, 1 MP3, 2 PCM, 3
    // mp3) and MP3 Encode list (0 VBR, 1 ABR, 2 CBR, -1 none). mp3Panel and qualityShown are the
    // visibility expected after both choices.
    const char *name;
    int acodec;
    int encodeTo;
    bool mp3Panel;
    bool qualityShown;
};

std::ostream &operator<<(std::ostream &os, const SwitchCase &c) {
    return os << c.name;
}

class SwitchTest : public OutputSettingsTest, public ::testing::WithParamInterface<SwitchCase> {};

// The codec is chosen before the mode, so the panel follows the caption and the quality or bitrate
// pair follows the mode. For example, Mp3Abr (1, 1) shows the MP3 panel and, with the value "abr"
// not being vbr, shows the bitrate pair.
TEST_P(SwitchTest, ShowsThePanelAndPairOfTheChoice) {
    m_form.LoadProfile(m_profile);
    choose(m_form.cmbAcodec, GetParam().acodec);
    choose(m_form.cmbEncodeTo, GetParam().encodeTo);
    EXPECT_EQ(m_form.panMP3->isHidden(), !GetParam().mp3Panel);
    EXPECT_EQ(m_form.panLavc->isHidden(), GetParam().mp3Panel);
    EXPECT_EQ(m_form.labQuality->isHidden(), !GetParam().qualityShown);
    EXPECT_EQ(m_form.cmbQuality->isHidden(), !GetParam().qualityShown);
    EXPECT_EQ(m_form.labBitrate->isHidden(), GetParam().qualityShown);
    EXPECT_EQ(m_form.cmbBitrate->isHidden(), GetParam().qualityShown);
}

// The Mp2 and Pcm cases show the pair still follows the mode while the MP3 panel is hidden. The
// last case shows the caption check is case-sensitive: "mp3" keeps the general panel, yet ABR
// still shows the bitrate pair.
const SwitchCase kSwitchCases[] = {
    {"Mp2", 0, 0, false, true},
    {"Mp3Vbr", 1, 0, true, true},
    {"Mp3Abr", 1, 1, true, false},
    {"Mp3Cbr", 1, 2, true, false},
    // No entry: the "MP3 Encode" value is the default "vbr", as the options take it.
    {"Mp3NoMode", 1, -1, true, true},
    {"Pcm", 2, 0, false, true},
    {"Mp3InLowerCaseIsNotMp3", 3, 1, false, false},
};

INSTANTIATE_TEST_SUITE_P(OutputSettings,
                         SwitchTest,
                         ::testing::ValuesIn(kSwitchCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OutputSettingsTest, LoadRunsTheSwitchesForTheProfilesChoices) {
    // The profile has only the two audio sections. Index=1 in MP3 Encode selects CBR, so loading
    // alone must show the MP3 panel with the bitrate pair.
    m_form.LoadProfile(m_folder.write(
        "Mp3.bpf",
        "[Audio Codec]\nItems=1\nCaption0=MP3\nIndex=0\n[MP3 Encode]\nItems=2\nCaption0=VBR\n"
        "Caption1=CBR\nIndex=1\nvalue0=vbr\nvalue1=cbr\nDescription=Mode.\n"));
    EXPECT_FALSE(m_form.panMP3->isHidden());
    EXPECT_TRUE(m_form.panLavc->isHidden());
    EXPECT_FALSE(m_form.cmbBitrate->isHidden());
    EXPECT_TRUE(m_form.cmbQuality->isHidden());
    EXPECT_EQ(description(), "Mode.\nCurrent Value: CBR");
}

// The quality or the bitrate shows as the options take it: by the entry's value, wherever the
// VBR entry stands in the list.
TEST_F(OutputSettingsTest, VbrPairFollowsTheEntrysValueInAnyOrder) {
    // CBR stands first and the upper-case "VBR" value last, so only entry 1, whose value is
    // lower-case vbr, counts as VBR.
    m_form.LoadProfile(m_folder.write(
        "CbrFirst.bpf",
        "[Audio Codec]\nItems=1\nCaption0=MP3\nIndex=0\n[MP3 Encode]\nItems=3\nCaption0=CBR\n"
        "Caption1=VBR\nCaption2=VBR in capitals\nIndex=0\nvalue0=cbr\nvalue1=vbr\nvalue2=VBR\n"
        "[VBR Quality]\nItems=1\nCaption0=4\nIndex=0\nvalue0=4\n[ABR CBR Bitrate]\nItems=1\n"
        "Caption0=160\nIndex=0\nvalue0=160\n"));
    for (const int entry : {0, 1, 2}) {
        SCOPED_TRACE(entry);
        choose(m_form.cmbEncodeTo, entry);
        const bool vbr =
            profiles::BuildOutputOptions(m_form.fields(), m_form.profileFile()).mp3Vbr();
        EXPECT_EQ(vbr, entry == 1);
        EXPECT_EQ(m_form.cmbQuality->isHidden(), !vbr);
        EXPECT_EQ(m_form.labQuality->isHidden(), !vbr);
        EXPECT_EQ(m_form.cmbBitrate->isHidden(), vbr);
        EXPECT_EQ(m_form.labBitrate->isHidden(), vbr);
        // Argument 7 is the one after -lameopts, as the list traced in OptionsFromTheDialog shows.
        // VBR renders the quality value (q=4), while other modes render the entry's own value with
        // the bitrate, so entry 2 gives "VBR:br=160".
        EXPECT_EQ(options().at(7), vbr ? "vbr=2:q=4" : (entry == 0 ? "cbr:br=160" : "VBR:br=160"));
    }
}

// --- Description box ---------------------------------------------------------------------------

TEST_F(OutputSettingsTest, DescriptionOnEnteringEachBox) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    // Hidden widgets cannot take the focus, so MP3 is chosen first; that hides cmbAbitrate, and
    // VBR keeps cmbBitrate hidden, which is why neither is in the table.
    choose(m_form.cmbAcodec, 1);  // MP3, so that the MP3 boxes can take the focus
    const std::tuple<QComboBox *, const char *> boxes[] = {
        {m_form.cmbVcodec, "The video compression.\nCurrent Value: MPEG-1"},
        {m_form.cmbVbitrate, "The video bitrate in kbit/s.\nCurrent Value: 1150"},
        {m_form.cmbAspect, "The shape of the picture.\nCurrent Value: Auto"},
        {m_form.cmbVideoSize, "The frame size.\nCurrent Value: 640 x 480"},
        {m_form.cmbAcodec, "The audio compression.\nCurrent Value: MP3"},
        {m_form.cmbEncodeTo, "How MP3 spends its bits.\nCurrent Value: VBR"},
        {m_form.cmbQuality, "The MP3 quality.\nCurrent Value: 4"},
        {m_form.cmbChannels, "Mono or stereo.\nCurrent Value: Stereo"},
        {m_form.cmbSrate, "Samples per second.\nCurrent Value: 44100"},
    };
    for (const auto &[box, text] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Focus is moved to OK and the box cleared first, so each setFocus is a fresh focus-in and
        // the text comes from that focus-in alone. Each expected text is the section's
        // Description, a newline, then "Current Value: " with the box's text.
        m_form.btnOK->setFocus();
        m_form.memDescription->clear();
        box->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(description(), QString::fromUtf8(text));
    }
}

TEST_F(OutputSettingsTest, DescriptionFollowsChangesAndTyping) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    choose(m_form.cmbChannels, 0);
    EXPECT_EQ(description(), "Mono or stereo.\nCurrent Value: Mono");
    choose(m_form.cmbVideoSize, 0);
    EXPECT_EQ(description(), "The frame size.\nCurrent Value: 352 x 288");
    choose(m_form.cmbAbitrate, 2);
    EXPECT_EQ(description(), "The audio bitrate in kbit/s.\nCurrent Value: 192");
    type(m_form.cmbVbitrate, "12");
    EXPECT_EQ(description(), "The video bitrate in kbit/s.\nCurrent Value: 12");
    // One key press updates the description at once: 12 then 5 gives 125, and Backspace goes back
    // to 12.
    QTest::keyClick(m_form.cmbVbitrate->lineEdit(), Qt::Key_5);
    EXPECT_EQ(description(), "The video bitrate in kbit/s.\nCurrent Value: 125");
    QTest::keyClick(m_form.cmbVbitrate->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(description(), "The video bitrate in kbit/s.\nCurrent Value: 12");
    // Picking PCM hides the MP3 panel, yet choose still reaches the hidden Encode and bitrate
    // boxes, and their descriptions still update.
    choose(m_form.cmbAcodec, 2);
    EXPECT_EQ(description(), "The audio compression.\nCurrent Value: PCM");
    choose(m_form.cmbEncodeTo, 2);
    EXPECT_EQ(description(), "How MP3 spends its bits.\nCurrent Value: CBR");
    type(m_form.cmbBitrate, "320");
    EXPECT_EQ(description(), "The MP3 bitrate.\nCurrent Value: 320");
}

// The description is read when it is shown, so a profile edited on disk shows its new text.
TEST_F(OutputSettingsTest, DescriptionIsReadFromTheFileEachTime) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    QByteArray edited(kProfile);
    // Only the Channels description is rewritten, and the file is saved under the same name the
    // form has loaded.
    edited.replace("Description=Mono or stereo.", "Description=How many speakers.");
    m_folder.write("MPG.bpf", edited);
    choose(m_form.cmbChannels, 0);
    EXPECT_EQ(description(), "How many speakers.\nCurrent Value: Mono");
    ASSERT_TRUE(QFile::remove(m_profile));
    choose(m_form.cmbChannels, 1);
    // Once the file is gone, the description part is empty but the current value is still shown.
    EXPECT_EQ(description(), "\nCurrent Value: Stereo");
}

TEST_F(OutputSettingsTest, DescriptionWithNoProfileLoaded) {
    ASSERT_NO_FATAL_FAILURE(showActive());
    // Focus passes through edtWidth first so that moving to cmbVcodec is a focus change, even if
    // cmbVcodec held the focus on showing.
    m_form.edtWidth->setFocus();
    m_form.cmbVcodec->setFocus();
    // With no profile, both the description and the value are empty, leaving only the fixed text.
    EXPECT_EQ(description(), "\nCurrent Value: ");
    type(m_form.cmbSrate, "8000");
    EXPECT_EQ(description(), "\nCurrent Value: 8000");
}

// Filling and restoring the boxes is no change of the user's: the description stays.
TEST_F(OutputSettingsTest, CodeThatSetsTheBoxesLeavesTheDescriptionAlone) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    choose(m_form.cmbChannels, 0);
    // setCurrentIndex and setEditText come from code, not the user, so the Channels text must
    // survive both.
    m_form.cmbVcodec->setCurrentIndex(1);
    m_form.cmbVbitrate->setEditText("3000");
    EXPECT_EQ(description(), "Mono or stereo.\nCurrent Value: Mono");
}

// --- Showing and closing ---------------------------------------------------------------------

// A profile that copies: no choice applies, and the dialog says so; OK checks nothing; the next
// profile that encodes offers every choice again.
TEST_F(OutputSettingsTest, ACopyDisablesEveryChoiceAndSaysWhy) {
    // The copy profile is kProfile with only its Type changed, so every list still fills and only
    // the copy switch differs.
    QByteArray copy = kProfile;
    copy.replace("Type=mpg", "Type=copy");
    const QString copyProfile = m_folder.write("Keep.bpf", copy);
    const QString why = "The videos are copied as they are: nothing here applies.";
    // Gathers every combo box and label, plus the two size radio buttons and the width and height
    // edits: the set a copy must disable.
    const auto choices = [this] {
        QList<QWidget *> widgets;
        for (QComboBox *box : m_form.findChildren<QComboBox *>())
            widgets << box;
        for (QLabel *label : m_form.findChildren<QLabel *>())
            widgets << label;
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 m_form.rdbSelectSize, m_form.rdbManualSize, m_form.edtWidth, m_form.edtHeight})
            widgets << widget;
        return widgets;
    };

    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    EXPECT_FALSE(m_form.copying());
    for (QWidget *choice : choices())
        EXPECT_TRUE(choice->isEnabled()) << choice->objectName().toStdString();

    m_form.LoadProfile(copyProfile);
    EXPECT_TRUE(m_form.copying());
    for (QWidget *choice : choices())
        EXPECT_FALSE(choice->isEnabled()) << choice->objectName().toStdString();
    EXPECT_EQ(description(), why);
    EXPECT_TRUE(m_form.btnOK->isEnabled());
    EXPECT_TRUE(m_form.btnCancel->isEnabled());
    // A copy renders only the copy arguments for video and audio, whatever the boxes hold.
    EXPECT_EQ(options(), QStringList({"-ovc", "copy", "-oac", "copy"}));
    // A text no check would pass is no matter: nothing of it reaches the encoder.
    m_form.cmbVbitrate->setEditText("fast");
    // OK closes with no message even though "fast" would fail the video bitrate check for an
    // encoding profile.
    m_form.btnOK->click();
    EXPECT_EQ(messageCount(), 0);
    EXPECT_FALSE(m_form.isVisible());

    // Loading the encoding profile again must re-enable every choice and replace the copy text.
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    EXPECT_FALSE(m_form.copying());
    for (QWidget *choice : choices())
        EXPECT_TRUE(choice->isEnabled()) << choice->objectName().toStdString();
    EXPECT_NE(description(), why);
}

TEST_F(OutputSettingsTest, MainWindowIsDisabledWhileTheDialogShows) {
    struct Way {
        const char *name;
        std::function<void(TopSettingForm &)> close;
    };
    const Way ways[] = {
        {"OK", [](TopSettingForm &f) { f.btnOK->click(); }},
        {"Cancel", [](TopSettingForm &f) { f.btnCancel->click(); }},
        {"TitleBar", [](TopSettingForm &f) { f.close(); }},
    };
    // One load serves all three ways, because none of them changes what the next showing needs.
    // The loaded profile passes every check, so OK closes at once.
    m_form.LoadProfile(m_profile);
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        m_form.show();
        // The dialog is not modal, so the main window is disabled by the form itself while shown,
        // and must be enabled again by each way of closing.
        EXPECT_FALSE(m_main.isEnabled());
        EXPECT_TRUE(m_form.isEnabled());
        way.close(m_form);
        EXPECT_FALSE(m_form.isVisible());
        EXPECT_TRUE(m_main.isEnabled());
    }
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(OutputSettingsTest, ShownWithoutBlockingAndCentredOnTheMainWindow) {
    m_main.move(100, 80);
    ASSERT_NO_FATAL_FAILURE(loadAndShow());  // returns while the dialog shows
    EXPECT_FALSE(m_form.isModal());
    // Within the width of a window frame, which is not known before the first showing.
    EXPECT_LE((m_form.geometry().center() - m_main.geometry().center()).manhattanLength(), 8);
}

TEST_F(OutputSettingsTest, EscapeAndEnterDoNotClose) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    QTest::keyClick(&m_form, Qt::Key_Escape);
    EXPECT_TRUE(m_form.isVisible());
    // With OK focused, Return still leaves the dialog open; WindowAndControls checks that OK is
    // neither default nor auto-default.
    m_form.btnOK->setFocus();
    QTest::keyClick(&m_form, Qt::Key_Return);
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_EQ(messageCount(), 0);
}

// --- OK ----------------------------------------------------------------------------------------

struct OkCase {
    // edit puts one bad value into the form. caption and text are the expected message, and focus
    // is the object name of the control that should get the focus.
    const char *name;
    std::function<void(TopSettingForm &)> edit;
    const char *caption;
    const char *text;
    const char *focus;
};

std::ostream &operator<<(std::ostream &os, const OkCase &c) {
    return os << c.name;
}

class OkCheckTest : public OutputSettingsTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkCheckTest, RefusesWithAMessageAndMovesTheFocus) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    GetParam().edit(m_form);
    // The fields are taken after the edit so the test can show that a refused OK changes none of
    // them.
    const profiles::OutputFields before = m_form.fields();
    m_form.btnOK->click();
    // Exactly one message proves the checks stop at the first failure instead of reporting each
    // bad field.
    ASSERT_EQ(messageCount(), 1);
    const fake::Message &m = m_dialogs.messages.front();
    EXPECT_EQ(m.caption, QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(m.text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(m.icon, Icon::Information);
    EXPECT_EQ(m.buttons, Buttons::Ok);
    EXPECT_TRUE(m_form.isVisible());
    // A refused OK keeps the dialog open, so the main window must stay disabled.
    EXPECT_FALSE(m_main.isEnabled());
    ASSERT_TRUE(m_form.focusWidget());
    EXPECT_EQ(m_form.focusWidget()->objectName(), QString::fromUtf8(GetParam().focus));
    EXPECT_EQ(m_form.fields(), before);
}

void manual(TopSettingForm &f, const QString &width, const QString &height) {
    // Clicking Manual makes the width and height checks apply; in select-size mode they are
    // skipped (see OkPassesWhenEveryCheckDoes).
    f.rdbManualSize->click();
    type(f.edtWidth, width);
    type(f.edtHeight, height);
}

// The cases fix the order of the checks: the video bitrate is checked before width, height, sample
// rate and audio bitrate. The width is checked before the height, since "x" in the height goes
// unreported when the width is empty. The sample rate is checked before the audio bitrate. "57 6"
// with a space and "44.1" with a point are both refused.
const OkCase kOkCases[] = {
    {"VideoBitrate", [](TopSettingForm &f) { type(f.cmbVbitrate, "fast"); },
     "Invalid Video Bitrate", "The video bitrate is invalid.", "cmbVbitrate"},
    {"VideoBitrateBeforeAllOthers",
     [](TopSettingForm &f) {
         type(f.cmbVbitrate, "");
         manual(f, "", "");
         type(f.cmbSrate, "");
         type(f.cmbAbitrate, "");
     },
     "Invalid Video Bitrate", "The video bitrate is invalid.", "cmbVbitrate"},
    {"Width", [](TopSettingForm &f) { manual(f, "", "x"); }, "Invalid Width",
     "The output width is invalid.", "edtWidth"},
    {"Height", [](TopSettingForm &f) { manual(f, "720", "57 6"); }, "Invalid Height",
     "The output height is invalid.", "edtHeight"},
    {"SampleRate",
     [](TopSettingForm &f) {
         type(f.cmbSrate, "44.1");
         type(f.cmbAbitrate, "");
     },
     "Invalid Sample Rate", "The sample rate is invalid.", "cmbSrate"},
    {"AudioBitrate", [](TopSettingForm &f) { type(f.cmbAbitrate, "128k"); },
     "Invalid Audio Bitrate", "The Audio bitrate is invalid.", "cmbAbitrate"},
    // The audio bitrate box is hidden behind the MP3 panel: the user reaches it by the codec.
    {"AudioBitrateWhileMp3Shows",
     [](TopSettingForm &f) {
         // The audio bitrate is emptied while its panel still shows, then MP3 hides it, so the
         // focus must go to the codec box instead of a hidden control.
         type(f.cmbAbitrate, "");
         choose(f.cmbAcodec, 1);
     },
     "Invalid Audio Bitrate", "The Audio bitrate is invalid.", "cmbAcodec"},
};

INSTANTIATE_TEST_SUITE_P(OutputSettings,
                         OkCheckTest,
                         ::testing::ValuesIn(kOkCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OutputSettingsTest, OkPassesWhenEveryCheckDoes) {
    // The cases share one loaded form, so edits carry over: the width and height from the second
    // case stay until ManualSize types over them. A negative video bitrate and bad sizes in
    // select-size mode are all accepted.
    const std::pair<const char *, std::function<void(TopSettingForm &)>> cases[] = {
        {"AsLoaded", [](TopSettingForm &) {}},
        {"ListSizeWithEmptyWidthAndHeight",
         [](TopSettingForm &f) {
             type(f.edtWidth, "");
             type(f.edtHeight, "wide");
         }},
        {"NegativeVideoBitrate", [](TopSettingForm &f) { type(f.cmbVbitrate, "-5"); }},
        {"ManualSize", [](TopSettingForm &f) { manual(f, "720", "576"); }},
        {"Mp2At128", [](TopSettingForm &f) { type(f.cmbAbitrate, "128"); }},
    };
    m_form.LoadProfile(m_profile);
    for (const auto &[name, edit] : cases) {
        SCOPED_TRACE(name);
        // show takes a new snapshot each time, so each case starts from what the previous OK kept.
        m_form.show();
        edit(m_form);
        m_form.btnOK->click();
        EXPECT_FALSE(m_form.isVisible());
        EXPECT_TRUE(m_main.isEnabled());
    }
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(OutputSettingsTest, Mp2AudioBitrateIsCorrectedThenASecondOkCloses) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    // 129 is one above the limit that the MP2 message names.
    type(m_form.cmbAbitrate, "129");
    m_form.btnOK->click();
    ASSERT_EQ(messageCount(), 1);
    EXPECT_EQ(m_dialogs.messages[0].caption, "Invalid Audio Bitrate");
    EXPECT_EQ(m_dialogs.messages[0].text,
              "The maximum value of audio bitrate for MP2 codec is 128");
    EXPECT_EQ(m_dialogs.messages[0].icon, Icon::Information);
    // The refused OK also writes the limit into the box and focuses it, so the second OK passes
    // with no new message.
    EXPECT_EQ(m_form.cmbAbitrate->currentText(), "128");
    EXPECT_EQ(m_form.focusWidget(), m_form.cmbAbitrate);
    EXPECT_TRUE(m_form.isVisible());
    m_form.btnOK->click();
    EXPECT_EQ(messageCount(), 1);
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.fields().abitrate, "128");
}

// --- The frame rate and the automatic bitrate ---------------------------------------------------

TEST_F(OutputSettingsTest, TheFrameRateListComesFromTheProfile) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    // The captions are shown as written, while the options take each entry's value.
    EXPECT_EQ(captions(m_form.cmbFrameRate),
              QStringList({"30 (classic)", "Same as the first video", "25"}));
    EXPECT_EQ(m_form.cmbFrameRate->currentIndex(), 0);
    EXPECT_EQ(m_form.cmbFrameRate->property("hint").toString(), "Frame Rate");
    // Entry 0's value is "30", not its caption "30 (classic)", and entry 1's value is "source".
    EXPECT_EQ(profiles::BuildOutputOptions(m_form.fields(), m_form.profileFile()).frameRate, "30");
    choose(m_form.cmbFrameRate, 1);
    EXPECT_EQ(description(), "Pictures a second.\nCurrent Value: Same as the first video");
    EXPECT_EQ(profiles::BuildOutputOptions(m_form.fields(), m_form.profileFile()).frameRate,
              "source");
}

// "Auto" is no number, yet OK takes it: the bitrate is worked out from the frame at Start. A
// number typed over it is checked as any other.
TEST_F(OutputSettingsTest, OkTakesTheAutomaticBitrate) {
    QByteArray profile(kProfile);
    // An Auto entry with value "auto" is added as entry 3, and Items is raised to 4 so that entry
    // 3 exists in the list.
    profile.replace("Caption2=2000\nIndex=1\n",
                    "Caption2=2000\nCaption3=Auto\nIndex=1\nvalue3=auto\n");
    profile.replace("[Video Bitrate]\nItems=3", "[Video Bitrate]\nItems=4");
    m_form.LoadProfile(m_folder.write("Auto.bpf", profile));
    m_form.show();
    choose(m_form.cmbVbitrate, 3);
    EXPECT_EQ(m_form.cmbVbitrate->currentText(), "Auto");
    // Entry 3 builds to kAutoBitrate instead of a number, which is why OK accepts text that the
    // number check would refuse.
    EXPECT_EQ(profiles::BuildOutputOptions(m_form.fields(), m_form.profileFile()).videoBitrate,
              profiles::kAutoBitrate);
    m_form.btnOK->click();
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(messageCount(), 0);

    m_form.show();
    // The typed text replaces Auto, so the ordinary check applies and refuses "fast".
    type(m_form.cmbVbitrate, "fast");
    m_form.btnOK->click();
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_EQ(messageCount(), 1);
}

// --- Cancel and the title bar ------------------------------------------------------------------

// The user changes every field of the snapshot.
void changeEverything(TopSettingForm &f) {
    // Every field is changed: MP3 with CBR, plus a quality pick made while the quality box is
    // hidden, and Manual size with a typed width and height.
    choose(f.cmbVcodec, 1);
    type(f.cmbVbitrate, "2500");
    choose(f.cmbAspect, 2);
    choose(f.cmbVideoSize, 0);
    f.rdbManualSize->click();
    type(f.edtWidth, "720");
    type(f.edtHeight, "576");
    choose(f.cmbAcodec, 1);
    type(f.cmbAbitrate, "96");
    choose(f.cmbEncodeTo, 2);
    choose(f.cmbQuality, 0);
    type(f.cmbBitrate, "256");
    choose(f.cmbChannels, 0);
    type(f.cmbSrate, "48000");
    choose(f.cmbFrameRate, 2);
}

TEST_F(OutputSettingsTest, CancelPutsEveryFieldBack) {
    m_form.LoadProfile(m_profile);
    // The width is set before show, so the snapshot holds 320 and Cancel must restore it.
    m_form.edtWidth->setText("320");
    m_form.show();
    const profiles::OutputFields shown = m_form.fields();
    changeEverything(m_form);
    ASSERT_TRUE(m_form.rdbManualSize->isChecked());
    m_form.btnCancel->click();

    EXPECT_FALSE(m_form.isVisible());
    EXPECT_TRUE(m_main.isEnabled());
    EXPECT_EQ(m_form.fields(), shown);
    // Cancel restores the radio choice and the edits as well as the lists, and reruns the switches
    // for MP2 and VBR.
    EXPECT_TRUE(m_form.rdbSelectSize->isChecked());
    EXPECT_FALSE(m_form.rdbManualSize->isChecked());
    EXPECT_EQ(m_form.edtWidth->text(), "320");
    EXPECT_EQ(m_form.edtHeight->text(), "");
    // The panel and the MP3 pair follow the restored MP2 codec and VBR mode.
    EXPECT_FALSE(m_form.panLavc->isHidden());
    EXPECT_TRUE(m_form.panMP3->isHidden());
    EXPECT_FALSE(m_form.cmbQuality->isHidden());
    EXPECT_TRUE(m_form.cmbBitrate->isHidden());
    EXPECT_EQ(messageCount(), 0);
}

// Each showing takes a new snapshot: Cancel goes back to what the last OK kept.
TEST_F(OutputSettingsTest, CancelGoesBackToTheLastShowing) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    // OK keeps 2000, and the next show takes that as the snapshot Cancel returns to.
    type(m_form.cmbVbitrate, "2000");
    m_form.btnOK->click();
    ASSERT_FALSE(m_form.isVisible());
    m_form.show();
    type(m_form.cmbVbitrate, "3000");
    m_form.rdbManualSize->click();
    m_form.btnCancel->click();
    EXPECT_EQ(m_form.cmbVbitrate->currentText(), "2000");
    EXPECT_TRUE(m_form.rdbSelectSize->isChecked());
}

TEST_F(OutputSettingsTest, TitleBarCloseKeepsTheEdits) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    changeEverything(m_form);
    // A text the sample rate check would refuse, to show that closing by the title bar runs no
    // check.
    type(m_form.cmbSrate, "not checked");
    const profiles::OutputFields edited = m_form.fields();
    m_form.close();
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_TRUE(m_main.isEnabled());
    // The title bar keeps every edit as it stands, unlike Cancel, which restores the snapshot.
    EXPECT_EQ(m_form.fields(), edited);
    EXPECT_TRUE(m_form.rdbManualSize->isChecked());
    EXPECT_EQ(messageCount(), 0);
}

// --- What a job reads --------------------------------------------------------------------------

TEST_F(OutputSettingsTest, FieldsAreTheControlsAtThatMoment) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    // The expected values follow kProfile's Index lines, and vbitrateEntry and bitrateEntry are
    // list indexes beside the box texts. For example, Video Bitrate Index=1 gives entry 1 with
    // text "1150".
    profiles::OutputFields expected;
    expected.vcodec = 0;
    expected.vbitrate = "1150";
    expected.vbitrateEntry = 1;
    expected.aspect = 0;
    expected.selectSize = true;
    expected.videoSize = 1;
    expected.manualSize = false;
    expected.acodec = 0;
    expected.abitrate = "128";
    expected.encodeTo = 0;
    expected.quality = 1;
    expected.bitrate = "192";
    expected.channels = 1;
    expected.srate = "44100";
    expected.acodecText = "MP2";
    expected.bitrateEntry = 1;
    expected.frameRate = 0;
    EXPECT_EQ(m_form.fields(), expected);
    // acodecText is the caption of the chosen entry, so entry 3 gives the lower-case "mp3".
    choose(m_form.cmbAcodec, 3);
    EXPECT_EQ(m_form.fields().acodecText, "mp3");
    EXPECT_EQ(m_form.fields().acodec, 3);
}

// The dialog as loaded and edited, through the option builder and the frame size.
TEST_F(OutputSettingsTest, OptionsFromTheDialog) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    type(m_form.cmbVbitrate, "1500");
    choose(m_form.cmbAspect, 2);
    // close() skips the OK check, so the box keeps 192, above the MP2 limit, while the options cap
    // it at 128.
    type(m_form.cmbAbitrate, "192");  // MP2: the encoder gets 128, the box keeps 192
    m_form.close();
    // Traced from kProfile: MPEG-1 gives mpeg1video, typed 1500, Aspect entry 2 gives 16:9,
    // Channels Stereo gives 2, Video Size entry 1 gives scale 640:480, and the sample rate text is
    // 44100.
    EXPECT_EQ(u' ' + options().join(u' '),
              " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1500:mbd=2:aspect=16:9 -oac lavc "
              "-lavcopts acodec=mp2:abitrate=128 -channels 2 -vf scale=640:480 -srate 44100");
    EXPECT_EQ(m_form.cmbAbitrate->currentText(), "192");
    EXPECT_EQ(
        profiles::BuildOutputOptions(m_form.fields(), m_form.profileFile()).conversionSize.text,
        "640:480");

    m_form.show();
    // MP3 with ABR and bitrate entry 2 render abr:br=256, and the manual size replaces the scale
    // and the conversion size with 400:300.
    choose(m_form.cmbAcodec, 1);
    choose(m_form.cmbEncodeTo, 1);
    choose(m_form.cmbBitrate, 2);
    manual(m_form, "400", "300");
    m_form.btnOK->click();
    ASSERT_FALSE(m_form.isVisible());
    EXPECT_EQ(u' ' + options().join(u' '),
              " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1500:mbd=2:aspect=16:9 -oac "
              "mp3lame -lameopts abr:br=256 -channels 2 -vf scale=400:300 -srate 44100");
    EXPECT_EQ(
        profiles::BuildOutputOptions(m_form.fields(), m_form.profileFile()).conversionSize.text,
        "400:300");
}

// Typing keeps the selected entry; a typed caption selects its entry once the box is left or
// Enter is pressed. The MP3 bitrate is encoded from the selected entry, so what counts is visible
// in the options.
TEST_F(OutputSettingsTest, TypingSelectsAnEntryOnlyByItsCaption) {
    ASSERT_NO_FATAL_FAILURE(loadAndShow());
    choose(m_form.cmbAcodec, 1);
    choose(m_form.cmbEncodeTo, 2);
    const auto mp3Options = [this] { return options().at(7); };
    // CBR with bitrate entry 1 renders cbr:br=192.
    ASSERT_EQ(mp3Options(), "cbr:br=192");

    m_form.memDescription->clear();
    // A mouse click in the line edit also counts as entering the box and writes its description.
    QTest::mouseClick(m_form.cmbBitrate->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(description(), "The MP3 bitrate.\nCurrent Value: 192");
    type(m_form.cmbBitrate, "256");
    // While typing, the selected entry stays at 1. Leaving the box selects entry 2, whose caption
    // is 256.
    EXPECT_EQ(m_form.cmbBitrate->currentIndex(), 1);
    m_form.cmbSrate->setFocus();
    EXPECT_EQ(m_form.cmbBitrate->currentIndex(), 2);
    EXPECT_EQ(mp3Options(), "cbr:br=256");

    m_form.cmbBitrate->setFocus();
    // No caption matches 999, so leaving keeps entry 2: the box shows 999 but the options still
    // use 256.
    type(m_form.cmbBitrate, "999");
    m_form.cmbSrate->setFocus();
    EXPECT_EQ(m_form.cmbBitrate->currentText(), "999");
    EXPECT_EQ(mp3Options(), "cbr:br=256");

    m_form.cmbBitrate->setFocus();
    type(m_form.cmbBitrate, "128");
    // Return selects entry 0 for the typed caption 128 at once, without leaving the box.
    QTest::keyClick(m_form.cmbBitrate->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(mp3Options(), "cbr:br=128");
    // Enter in a box neither closes the dialog nor adds an entry.
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_EQ(m_form.cmbBitrate->count(), 3);
    EXPECT_EQ(messageCount(), 0);
}

}  // namespace
