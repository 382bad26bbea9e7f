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
)";

QStringList captions(const QComboBox *box) {
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result.append(box->itemText(i));
    return result;
}

// What the user does: pick an entry of a list box.
void choose(QComboBox *box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// What the user does: replace the text of an editable box by typing.
void type(QComboBox *box, const QString &text) {
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), text);
}

void type(QLineEdit *edit, const QString &text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

class OutputSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile = m_folder.write("MPG.bpf", kProfile);
        m_main.resize(798, 542);
        m_main.show();
    }

    // The dialog with the test profile loaded and shown, as "&Setting" shows it.
    void loadAndShow() {
        form.LoadProfile(m_profile);
        showActive();
    }

    // Shown and active, so that focus changes reach the controls as they do for a user.
    void showActive() {
        form.show();
        ASSERT_TRUE(form.isVisible());
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QString description() const { return form.memDescription->toPlainText(); }
    int messageCount() const { return static_cast<int>(m_dialogs.messages.size()); }

    ProfileFolder m_folder;
    QString m_profile;
    QWidget m_main;
    fake::Dialogs m_dialogs;
    TopSettingForm form{&m_main, m_dialogs};
};

// --- The window as made ------------------------------------------------------------------------

TEST_F(OutputSettingsTest, WindowAndControls) {
    EXPECT_EQ(form.windowTitle(), "Output Settings");
    EXPECT_EQ(form.objectName(), "opSettingForm");
    EXPECT_EQ(form.size(), QSize(413, 473));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.parentWidget(), nullptr);
    EXPECT_TRUE(form.outputExt().isEmpty());
    EXPECT_TRUE(form.profileFile().isEmpty());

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
        const auto *label = form.findChild<QLabel *>(name);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
    }
    EXPECT_EQ(form.gpbOutputSize->title(), "Output Size");
    EXPECT_EQ(form.gpbDecription->title(), "Decription");
    EXPECT_EQ(form.rdbManualSize->text(), "Manual");
    EXPECT_TRUE(form.rdbSelectSize->text().isEmpty());
    EXPECT_TRUE(form.rdbSelectSize->isChecked());
    EXPECT_FALSE(form.rdbManualSize->isChecked());
    EXPECT_EQ(form.btnOK->text(), "OK");
    EXPECT_EQ(form.btnCancel->text(), "Cancel");
    EXPECT_FALSE(form.btnOK->autoDefault() || form.btnOK->isDefault());
    EXPECT_FALSE(form.btnCancel->autoDefault() || form.btnCancel->isDefault());
    EXPECT_TRUE(form.memDescription->isReadOnly());
    EXPECT_EQ(form.memDescription->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(form.memDescription->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(form.edtWidth->objectName(), "edtWidth");
    EXPECT_EQ(form.edtHeight->objectName(), "edtHeight");
    EXPECT_EQ(form.memDescription->objectName(), "memDescription");
    EXPECT_EQ(form.panLavc->objectName(), "panLavc");
    EXPECT_EQ(form.panMP3->objectName(), "panMP3");

    struct Box {
        QComboBox *box;
        const char *name;
        const char *section;
        bool editable;
    };
    const Box boxes[] = {
        {form.cmbVcodec, "cmbVcodec", "Video Codec", false},
        {form.cmbVbitrate, "cmbVbitrate", "Video Bitrate", true},
        {form.cmbAspect, "cmbAspect", "Aspect", false},
        {form.cmbVideoSize, "cmbVideoSize", "Video Size", false},
        {form.cmbAcodec, "cmbAcodec", "Audio Codec", false},
        {form.cmbAbitrate, "cmbAbitrate", "Audio Bitrate", true},
        {form.cmbEncodeTo, "cmbEncodeTo", "MP3 Encode", false},
        {form.cmbQuality, "cmbQuality", "VBR Quality", false},
        {form.cmbBitrate, "cmbBitrate", "ABR CBR Bitrate", true},
        {form.cmbChannels, "cmbChannels", "Channels", false},
        {form.cmbSrate, "cmbSrate", "Sample Rate", true},
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(form.findChild<QComboBox *>(b.name), b.box);
        EXPECT_EQ(b.box->property("hint").toString(), QString::fromUtf8(b.section));
        EXPECT_TRUE(b.box->toolTip().isEmpty());
        EXPECT_EQ(b.box->isEditable(), b.editable);
        EXPECT_EQ(b.box->count(), 0);
    }
    EXPECT_EQ(form.cmbVideoSize->parentWidget(), form.gpbOutputSize);
    EXPECT_EQ(form.edtWidth->parentWidget(), form.gpbOutputSize);
    EXPECT_EQ(form.cmbAbitrate->parentWidget(), form.panLavc);
    EXPECT_EQ(form.cmbQuality->parentWidget(), form.panMP3);
    EXPECT_EQ(form.memDescription->parentWidget(), form.gpbDecription);
}

TEST_F(OutputSettingsTest, AudioPanelsShareOnePlaceAndSoDoTheMp3Pairs) {
    EXPECT_EQ(form.panLavc->width(), 377);
    EXPECT_EQ(form.panMP3->width(), 377);
    EXPECT_EQ(form.panMP3->pos(), form.panLavc->pos());
    EXPECT_EQ(form.labBitrate->y(), form.labQuality->y());
    EXPECT_EQ(form.cmbBitrate->y(), form.cmbQuality->y());
    EXPECT_EQ(form.cmbBitrate->x(), form.cmbQuality->x());
    EXPECT_TRUE(form.cmbBitrate->isHidden());
    EXPECT_TRUE(form.labBitrate->isHidden());
    // Every control lies inside the client area.
    for (const QWidget *child : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(child->objectName().toStdString());
        EXPECT_TRUE(form.rect().contains(child->geometry())) << child->geometry().x();
    }
}

TEST_F(OutputSettingsTest, CaptionsEndBeforeTheirControls) {
    const std::pair<const QLabel *, const QWidget *> pairs[] = {
        {form.labVcodec, form.cmbVcodec},   {form.labVbitrate, form.cmbVbitrate},
        {form.labKbit, form.cmbAspect},     {form.labAspect, form.cmbAspect},
        {form.labWidth, form.edtWidth},     {form.labHeight, form.edtHeight},
        {form.labAcodec, form.cmbAcodec},   {form.labAbitrate, form.cmbAbitrate},
        {form.labVBR, form.cmbEncodeTo},    {form.labQuality, form.cmbQuality},
        {form.labBitrate, form.cmbBitrate}, {form.labChannels, form.cmbChannels},
        {form.labSrate, form.cmbSrate},
    };
    for (const auto &[label, control] : pairs) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_LT(label->geometry().right(), control->x());
        EXPECT_GE(label->x(), 0);
    }
    // The units after their boxes.
    EXPECT_GT(form.labKbit->x(), form.cmbVbitrate->geometry().right());
    EXPECT_GT(form.labKbps->x(), form.cmbAbitrate->geometry().right());
    EXPECT_GT(form.labHz->x(), form.cmbSrate->geometry().right());
    EXPECT_LE(form.labHz->geometry().right(), form.width());
    // Controls that share a row do not overlap.
    EXPECT_LT(form.cmbChannels->geometry().right(), form.labSrate->x());
    EXPECT_LT(form.cmbEncodeTo->geometry().right(), form.labQuality->x());
}

TEST_F(OutputSettingsTest, TabOrderRunsTopToBottom) {
    const QWidget *expected[] = {form.cmbVcodec,     form.cmbVbitrate,  form.cmbAspect,
                                 form.rdbSelectSize, form.cmbVideoSize, form.rdbManualSize,
                                 form.edtWidth,      form.edtHeight,    form.cmbAcodec,
                                 form.cmbAbitrate,   form.cmbEncodeTo,  form.cmbQuality,
                                 form.cmbBitrate,    form.cmbChannels,  form.cmbSrate,
                                 form.btnOK,         form.btnCancel};
    // The chain also holds the labels and the boxes' own line edits: only the order of the
    // controls counts.
    QList<const QWidget *> chain;
    const QWidget *w = form.cmbVcodec;
    do {
        if (std::find(std::begin(expected), std::end(expected), w) != std::end(expected))
            chain.append(w);
        w = w->nextInFocusChain();
    } while (w != form.cmbVcodec);
    EXPECT_EQ(chain, QList<const QWidget *>(std::begin(expected), std::end(expected)));
}

// --- Loading a profile -------------------------------------------------------------------------

TEST_F(OutputSettingsTest, LoadFillsEveryListAndSelectsItsEntry) {
    form.edtWidth->setText("100");
    form.rdbManualSize->setChecked(true);
    form.LoadProfile(m_profile);

    EXPECT_EQ(form.outputExt(), ".mpg");
    EXPECT_EQ(form.profileFile(), m_profile);
    EXPECT_EQ(captions(form.cmbVcodec), QStringList({"MPEG-1", "MPEG-2"}));
    EXPECT_EQ(form.cmbVcodec->currentIndex(), 0);
    EXPECT_EQ(captions(form.cmbVideoSize), QStringList({"352 x 288", "640 x 480"}));
    EXPECT_EQ(form.cmbVideoSize->currentIndex(), 1);
    EXPECT_EQ(form.cmbVbitrate->currentText(), "1150");
    EXPECT_EQ(form.cmbAspect->currentText(), "Auto");
    EXPECT_EQ(form.cmbAcodec->currentText(), "MP2");
    EXPECT_EQ(form.cmbEncodeTo->currentText(), "VBR");
    EXPECT_EQ(form.cmbQuality->currentText(), "4");
    EXPECT_EQ(form.cmbBitrate->currentText(), "192");
    EXPECT_EQ(form.cmbAbitrate->currentText(), "128");
    EXPECT_EQ(form.cmbSrate->currentText(), "44100");
    EXPECT_EQ(form.cmbChannels->currentText(), "Stereo");
    // The size choice and the manual size are the user's, not the profile's.
    EXPECT_TRUE(form.rdbManualSize->isChecked());
    EXPECT_EQ(form.edtWidth->text(), "100");
    // The switches ran: MP2 shows the general audio panel, entry 0 the quality list.
    EXPECT_FALSE(form.panLavc->isHidden());
    EXPECT_TRUE(form.panMP3->isHidden());
    EXPECT_FALSE(form.cmbQuality->isHidden());
    EXPECT_TRUE(form.cmbBitrate->isHidden());
    // The last switch describes "MP3 Encode".
    EXPECT_EQ(description(), "How MP3 spends its bits.\nCurrent Value: VBR");
}

TEST_F(OutputSettingsTest, LoadingAgainReplacesTheEntriesAndTheEdits) {
    form.LoadProfile(m_profile);
    type(form.cmbVbitrate, "999");
    choose(form.cmbVcodec, 1);
    const QString other = m_folder.write(
        "Other.bpf", "[Main]\nType=MP4\n[Video Codec]\nItems=1\nCaption0=H.264\nIndex=0\n");
    form.LoadProfile(other);
    EXPECT_EQ(form.outputExt(), ".MP4");
    EXPECT_EQ(captions(form.cmbVcodec), QStringList({"H.264"}));
    EXPECT_EQ(form.cmbVcodec->currentIndex(), 0);
    // Lists that the profile leaves out are empty, editable ones without a text.
    EXPECT_EQ(form.cmbVbitrate->count(), 0);
    EXPECT_EQ(form.cmbVbitrate->currentText(), "");
    EXPECT_EQ(form.cmbAcodec->currentIndex(), -1);
    EXPECT_EQ(form.cmbSrate->currentText(), "");
}

TEST_F(OutputSettingsTest, AProfileWhoseFileWasRemovedKeepsThePreviousOne) {
    form.LoadProfile(m_profile);
    type(form.cmbSrate, "22050");
    const QString removed = m_folder.write("Removed.bpf", "[Main]\nType=flv\n");
    ASSERT_TRUE(QFile::remove(removed));
    form.LoadProfile(removed);
    EXPECT_EQ(form.outputExt(), ".mpg");
    EXPECT_EQ(form.profileFile(), m_profile);
    EXPECT_EQ(captions(form.cmbVcodec), QStringList({"MPEG-1", "MPEG-2"}));
    EXPECT_EQ(form.cmbSrate->currentText(), "22050");
}

TEST_F(OutputSettingsTest, NothingLoadedUntilAFileExists) {
    form.LoadProfile(m_folder.path("none.bpf"));
    EXPECT_TRUE(form.outputExt().isEmpty());
    EXPECT_TRUE(form.profileFile().isEmpty());
    EXPECT_EQ(form.fields(), profiles::OutputFields());
}

struct TypeCase {
    const char *name;
    const char *file;
    const char *ext;
};

std::ostream &operator<<(std::ostream &os, const TypeCase &c) {
    return os << c.name;
}

class OutputExtTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(OutputExtTest, IsADotAndTheType) {
    ProfileFolder folder;
    fake::Dialogs dialogs;
    TopSettingForm form(nullptr, dialogs);
    form.LoadProfile(folder.write("p.bpf", GetParam().file));
    EXPECT_EQ(form.outputExt(), QString::fromUtf8(GetParam().ext));
}

const TypeCase kTypeCases[] = {
    {"TypeMissing", "[Main]\n", ".avi"},
    {"CapitalsKept", "[Main]\nType=MP4\n", ".MP4"},
    {"TypeEmpty", "[Main]\nType=\n", "."},
};

INSTANTIATE_TEST_SUITE_P(OutputSettings,
                         OutputExtTest,
                         ::testing::ValuesIn(kTypeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Audio codec and MP3 mode switches -------------------------------------------------------

struct SwitchCase {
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

TEST_P(SwitchTest, ShowsThePanelAndPairOfTheChoice) {
    form.LoadProfile(m_profile);
    choose(form.cmbAcodec, GetParam().acodec);
    choose(form.cmbEncodeTo, GetParam().encodeTo);
    EXPECT_EQ(form.panMP3->isHidden(), !GetParam().mp3Panel);
    EXPECT_EQ(form.panLavc->isHidden(), GetParam().mp3Panel);
    EXPECT_EQ(form.labQuality->isHidden(), !GetParam().qualityShown);
    EXPECT_EQ(form.cmbQuality->isHidden(), !GetParam().qualityShown);
    EXPECT_EQ(form.labBitrate->isHidden(), GetParam().qualityShown);
    EXPECT_EQ(form.cmbBitrate->isHidden(), GetParam().qualityShown);
}

const SwitchCase kSwitchCases[] = {
    {"Mp2", 0, 0, false, true},
    {"Mp3Vbr", 1, 0, true, true},
    {"Mp3Abr", 1, 1, true, false},
    {"Mp3Cbr", 1, 2, true, false},
    {"Mp3NoMode", 1, -1, true, false},
    {"Pcm", 2, 0, false, true},
    {"Mp3InLowerCaseIsNotMp3", 3, 1, false, false},
};

INSTANTIATE_TEST_SUITE_P(OutputSettings,
                         SwitchTest,
                         ::testing::ValuesIn(kSwitchCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OutputSettingsTest, LoadRunsTheSwitchesForTheProfilesChoices) {
    form.LoadProfile(m_folder.write(
        "Mp3.bpf",
        "[Audio Codec]\nItems=1\nCaption0=MP3\nIndex=0\n[MP3 Encode]\nItems=2\nCaption0=VBR\n"
        "Caption1=CBR\nIndex=1\nDescription=Mode.\n"));
    EXPECT_FALSE(form.panMP3->isHidden());
    EXPECT_TRUE(form.panLavc->isHidden());
    EXPECT_FALSE(form.cmbBitrate->isHidden());
    EXPECT_TRUE(form.cmbQuality->isHidden());
    EXPECT_EQ(description(), "Mode.\nCurrent Value: CBR");
}

// --- Description box ---------------------------------------------------------------------------

TEST_F(OutputSettingsTest, DescriptionOnEnteringEachBox) {
    loadAndShow();
    choose(form.cmbAcodec, 1);  // MP3, so that the MP3 boxes can take the focus
    const std::tuple<QComboBox *, const char *> boxes[] = {
        {form.cmbVcodec, "The video compression.\nCurrent Value: MPEG-1"},
        {form.cmbVbitrate, "The video bitrate in kbit/s.\nCurrent Value: 1150"},
        {form.cmbAspect, "The shape of the picture.\nCurrent Value: Auto"},
        {form.cmbVideoSize, "The frame size.\nCurrent Value: 640 x 480"},
        {form.cmbAcodec, "The audio compression.\nCurrent Value: MP3"},
        {form.cmbEncodeTo, "How MP3 spends its bits.\nCurrent Value: VBR"},
        {form.cmbQuality, "The MP3 quality.\nCurrent Value: 4"},
        {form.cmbChannels, "Mono or stereo.\nCurrent Value: Stereo"},
        {form.cmbSrate, "Samples per second.\nCurrent Value: 44100"},
    };
    for (const auto &[box, text] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        form.btnOK->setFocus();
        form.memDescription->clear();
        box->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(description(), QString::fromUtf8(text));
    }
}

TEST_F(OutputSettingsTest, DescriptionFollowsChangesAndTyping) {
    loadAndShow();
    choose(form.cmbChannels, 0);
    EXPECT_EQ(description(), "Mono or stereo.\nCurrent Value: Mono");
    choose(form.cmbVideoSize, 0);
    EXPECT_EQ(description(), "The frame size.\nCurrent Value: 352 x 288");
    choose(form.cmbAbitrate, 2);
    EXPECT_EQ(description(), "The audio bitrate in kbit/s.\nCurrent Value: 192");
    type(form.cmbVbitrate, "12");
    EXPECT_EQ(description(), "The video bitrate in kbit/s.\nCurrent Value: 12");
    QTest::keyClick(form.cmbVbitrate->lineEdit(), Qt::Key_5);
    EXPECT_EQ(description(), "The video bitrate in kbit/s.\nCurrent Value: 125");
    QTest::keyClick(form.cmbVbitrate->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(description(), "The video bitrate in kbit/s.\nCurrent Value: 12");
    choose(form.cmbAcodec, 2);
    EXPECT_EQ(description(), "The audio compression.\nCurrent Value: PCM");
    choose(form.cmbEncodeTo, 2);
    EXPECT_EQ(description(), "How MP3 spends its bits.\nCurrent Value: CBR");
    type(form.cmbBitrate, "320");
    EXPECT_EQ(description(), "The MP3 bitrate.\nCurrent Value: 320");
}

// The description is read when it is shown, so a profile edited on disk shows its new text.
TEST_F(OutputSettingsTest, DescriptionIsReadFromTheFileEachTime) {
    loadAndShow();
    QByteArray edited(kProfile);
    edited.replace("Description=Mono or stereo.", "Description=How many speakers.");
    m_folder.write("MPG.bpf", edited);
    choose(form.cmbChannels, 0);
    EXPECT_EQ(description(), "How many speakers.\nCurrent Value: Mono");
    ASSERT_TRUE(QFile::remove(m_profile));
    choose(form.cmbChannels, 1);
    EXPECT_EQ(description(), "\nCurrent Value: Stereo");
}

TEST_F(OutputSettingsTest, DescriptionWithNoProfileLoaded) {
    showActive();
    form.edtWidth->setFocus();
    form.cmbVcodec->setFocus();
    EXPECT_EQ(description(), "\nCurrent Value: ");
    type(form.cmbSrate, "8000");
    EXPECT_EQ(description(), "\nCurrent Value: 8000");
}

// Filling and restoring the boxes is no change of the user's: the description stays.
TEST_F(OutputSettingsTest, CodeThatSetsTheBoxesLeavesTheDescriptionAlone) {
    loadAndShow();
    choose(form.cmbChannels, 0);
    form.cmbVcodec->setCurrentIndex(1);
    form.cmbVbitrate->setEditText("3000");
    EXPECT_EQ(description(), "Mono or stereo.\nCurrent Value: Mono");
}

// --- Showing and closing ---------------------------------------------------------------------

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
    form.LoadProfile(m_profile);
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        form.show();
        EXPECT_FALSE(m_main.isEnabled());
        EXPECT_TRUE(form.isEnabled());
        way.close(form);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(m_main.isEnabled());
    }
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(OutputSettingsTest, ShownWithoutBlockingAndCentredOnTheMainWindow) {
    m_main.move(100, 80);
    loadAndShow();  // returns while the dialog shows
    EXPECT_FALSE(form.isModal());
    // Within the width of a window frame, which is not known before the first showing.
    EXPECT_LE((form.geometry().center() - m_main.geometry().center()).manhattanLength(), 8);
}

TEST_F(OutputSettingsTest, EscapeAndEnterDoNotClose) {
    loadAndShow();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    form.btnOK->setFocus();
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messageCount(), 0);
}

// --- OK ----------------------------------------------------------------------------------------

struct OkCase {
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
    loadAndShow();
    GetParam().edit(form);
    const profiles::OutputFields before = form.fields();
    form.btnOK->click();
    ASSERT_EQ(messageCount(), 1);
    const fake::Message &m = m_dialogs.messages.front();
    EXPECT_EQ(m.caption, QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(m.text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(m.icon, Icon::Information);
    EXPECT_EQ(m.buttons, Buttons::Ok);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(m_main.isEnabled());
    ASSERT_TRUE(form.focusWidget());
    EXPECT_EQ(form.focusWidget()->objectName(), QString::fromUtf8(GetParam().focus));
    EXPECT_EQ(form.fields(), before);
}

void manual(TopSettingForm &f, const QString &width, const QString &height) {
    f.rdbManualSize->click();
    type(f.edtWidth, width);
    type(f.edtHeight, height);
}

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
    form.LoadProfile(m_profile);
    for (const auto &[name, edit] : cases) {
        SCOPED_TRACE(name);
        form.show();
        edit(form);
        form.btnOK->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(m_main.isEnabled());
    }
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(OutputSettingsTest, Mp2AudioBitrateIsCorrectedThenASecondOkCloses) {
    loadAndShow();
    type(form.cmbAbitrate, "129");
    form.btnOK->click();
    ASSERT_EQ(messageCount(), 1);
    EXPECT_EQ(m_dialogs.messages[0].caption, "Invalid Audio Bitrate");
    EXPECT_EQ(m_dialogs.messages[0].text,
              "The maximum value of audio bitrate for MP2 codec is 128");
    EXPECT_EQ(m_dialogs.messages[0].icon, Icon::Information);
    EXPECT_EQ(form.cmbAbitrate->currentText(), "128");
    EXPECT_EQ(form.focusWidget(), form.cmbAbitrate);
    EXPECT_TRUE(form.isVisible());
    form.btnOK->click();
    EXPECT_EQ(messageCount(), 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.fields().abitrate, "128");
}

// --- Cancel and the title bar ------------------------------------------------------------------

// The user changes every field of the snapshot.
void changeEverything(TopSettingForm &f) {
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
}

TEST_F(OutputSettingsTest, CancelPutsEveryFieldBack) {
    form.LoadProfile(m_profile);
    form.edtWidth->setText("320");
    form.show();
    const profiles::OutputFields shown = form.fields();
    changeEverything(form);
    ASSERT_TRUE(form.rdbManualSize->isChecked());
    form.btnCancel->click();

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(m_main.isEnabled());
    EXPECT_EQ(form.fields(), shown);
    EXPECT_TRUE(form.rdbSelectSize->isChecked());
    EXPECT_FALSE(form.rdbManualSize->isChecked());
    EXPECT_EQ(form.edtWidth->text(), "320");
    EXPECT_EQ(form.edtHeight->text(), "");
    // The panel and the MP3 pair follow the restored MP2 codec and VBR mode.
    EXPECT_FALSE(form.panLavc->isHidden());
    EXPECT_TRUE(form.panMP3->isHidden());
    EXPECT_FALSE(form.cmbQuality->isHidden());
    EXPECT_TRUE(form.cmbBitrate->isHidden());
    EXPECT_EQ(messageCount(), 0);
}

// Each showing takes a new snapshot: Cancel goes back to what the last OK kept.
TEST_F(OutputSettingsTest, CancelGoesBackToTheLastShowing) {
    loadAndShow();
    type(form.cmbVbitrate, "2000");
    form.btnOK->click();
    ASSERT_FALSE(form.isVisible());
    form.show();
    type(form.cmbVbitrate, "3000");
    form.rdbManualSize->click();
    form.btnCancel->click();
    EXPECT_EQ(form.cmbVbitrate->currentText(), "2000");
    EXPECT_TRUE(form.rdbSelectSize->isChecked());
}

TEST_F(OutputSettingsTest, TitleBarCloseKeepsTheEdits) {
    loadAndShow();
    changeEverything(form);
    type(form.cmbSrate, "not checked");
    const profiles::OutputFields edited = form.fields();
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(m_main.isEnabled());
    EXPECT_EQ(form.fields(), edited);
    EXPECT_TRUE(form.rdbManualSize->isChecked());
    EXPECT_EQ(messageCount(), 0);
}

// --- What a job reads --------------------------------------------------------------------------

TEST_F(OutputSettingsTest, FieldsAreTheControlsAtThatMoment) {
    loadAndShow();
    profiles::OutputFields expected;
    expected.vcodec = 0;
    expected.vbitrate = "1150";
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
    EXPECT_EQ(form.fields(), expected);
    choose(form.cmbAcodec, 3);
    EXPECT_EQ(form.fields().acodecText, "mp3");
    EXPECT_EQ(form.fields().acodec, 3);
}

// The dialog as loaded and edited, through the option builder and the frame size.
TEST_F(OutputSettingsTest, OptionsFromTheDialog) {
    loadAndShow();
    type(form.cmbVbitrate, "1500");
    choose(form.cmbAspect, 2);
    type(form.cmbAbitrate, "192");  // MP2: the encoder gets 128, the box keeps 192
    form.close();
    EXPECT_EQ(u' ' + profiles::BuildOutputOptions(form.fields(), form.profileFile()).join(u' '),
              " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1500:mbd=2:aspect=16:9 -oac lavc "
              "-lavcopts acodec=mp2:abitrate=128 -channels 2 -vf scale=640:480 -srate 44100");
    EXPECT_EQ(form.cmbAbitrate->currentText(), "192");
    EXPECT_EQ(profiles::GetFrameSize(form.fields(), form.profileFile()), "640:480");

    form.show();
    choose(form.cmbAcodec, 1);
    choose(form.cmbEncodeTo, 1);
    choose(form.cmbBitrate, 2);
    manual(form, "400", "300");
    form.btnOK->click();
    ASSERT_FALSE(form.isVisible());
    EXPECT_EQ(u' ' + profiles::BuildOutputOptions(form.fields(), form.profileFile()).join(u' '),
              " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1500:mbd=2:aspect=16:9 -oac "
              "mp3lame -lameopts abr:br=256 -channels 2 -vf scale=400:300 -srate 44100");
    EXPECT_EQ(profiles::GetFrameSize(form.fields(), form.profileFile()), "400:300");
}

// Typing keeps the selected entry; a typed caption selects its entry once the box is left or
// Enter is pressed. The MP3 bitrate is encoded from the selected entry, so what counts is visible
// in the options.
TEST_F(OutputSettingsTest, TypingSelectsAnEntryOnlyByItsCaption) {
    loadAndShow();
    choose(form.cmbAcodec, 1);
    choose(form.cmbEncodeTo, 2);
    const auto mp3Options = [this] {
        return profiles::BuildOutputOptions(form.fields(), form.profileFile()).at(7);
    };
    ASSERT_EQ(mp3Options(), "cbr:br=192");

    form.memDescription->clear();
    QTest::mouseClick(form.cmbBitrate->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(description(), "The MP3 bitrate.\nCurrent Value: 192");
    type(form.cmbBitrate, "256");
    EXPECT_EQ(form.cmbBitrate->currentIndex(), 1);
    form.cmbSrate->setFocus();
    EXPECT_EQ(form.cmbBitrate->currentIndex(), 2);
    EXPECT_EQ(mp3Options(), "cbr:br=256");

    form.cmbBitrate->setFocus();
    type(form.cmbBitrate, "999");
    form.cmbSrate->setFocus();
    EXPECT_EQ(form.cmbBitrate->currentText(), "999");
    EXPECT_EQ(mp3Options(), "cbr:br=256");

    form.cmbBitrate->setFocus();
    type(form.cmbBitrate, "128");
    QTest::keyClick(form.cmbBitrate->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(mp3Options(), "cbr:br=128");
    // Enter in a box neither closes the dialog nor adds an entry.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.cmbBitrate->count(), 3);
    EXPECT_EQ(messageCount(), 0);
}

}  // namespace
