// The output profile in the main window: the one remembered from the last run at start-up, another
// one chosen in the list, and the output settings dialog that shows it.
#include "MainJobFixture.h"

#include <QPushButton>

#include <ostream>

namespace {

using namespace mainjob;

QStringList itemTexts(const QComboBox *box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The captions of a profile's list, as its file holds them.
QStringList profileCaptions(const QString &profile, const char *section) {
    const QString file = kProfiles + '/' + profile + ".bpf";
    QStringList captions;
    const int items = platform::ini::readString(file, section, "Items", "0").toInt();
    for (int i = 0; i < items; ++i)
        captions.append(
            platform::ini::readString(file, section, "Caption" + QString::number(i), ""));
    return captions;
}

struct StoredProfileCase {
    const char *name;
    int storedIndex;        // in Preferences.ini; beyond the list when >= the number of profiles
    int selected;           // -1: none
    const char *outputExt;  // what the output settings dialog has loaded; empty: nothing
};

std::ostream &operator<<(std::ostream &os, const StoredProfileCase &c) {
    return os << c.name;
}

class MainJobStoredProfileTest : public MainJobTest,
                                 public ::testing::WithParamInterface<StoredProfileCase> {};

TEST_P(MainJobStoredProfileTest, StartUpSelectsAndLoadsIt) {
    const StoredProfileCase &c = GetParam();
    writePreferences({});
    ASSERT_TRUE(platform::ini::writeString(m_app.preferences(), "Main", "Profile",
                                           QString::number(c.storedIndex)));
    TMainForm form(m_app.path(), {});
    form.CreateDialogs();
    form.show();

    ASSERT_EQ(form.cmbProfile->count(), shippedProfiles().size());
    EXPECT_EQ(form.cmbProfile->currentIndex(), c.selected);
    const TopSettingForm &dialog = *form.opSettingForm;
    EXPECT_EQ(dialog.outputExt(), QLatin1String(c.outputExt));
    if (c.selected >= 0) {
        const QString profile = form.cmbProfile->currentText();
        EXPECT_EQ(dialog.profileFile(), m_app.path() + "Profiles/" + profile + ".bpf");
        EXPECT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions(profile, "Video Codec"));
        EXPECT_EQ(itemTexts(dialog.cmbVideoSize), profileCaptions(profile, "Video Size"));
    } else {
        EXPECT_TRUE(dialog.profileFile().isEmpty());
        EXPECT_EQ(dialog.cmbVcodec->count(), 0);
    }
    EXPECT_TRUE(m_fakes.dialogs->messages.empty()) << messageTexts().join('\n').toStdString();
}

// The shipped profiles in name order, whatever the letters' case, and the copy after them: 0 is
// ASF, 6 is MP4 and 10 is WMV after WebM, as before the copy shipped; 11 is the copy (".mkv"
// before any row), and there is no 12.
const StoredProfileCase kStoredProfiles[] = {
    {"First", 0, 0, ".asf"},  {"Inside", 6, 6, ".mp4"},   {"Last", 10, 10, ".wmv"},
    {"Copy", 11, 11, ".mkv"}, {"JustBeyond", 12, -1, ""}, {"Negative", -1, -1, ""},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobStoredProfileTest,
                         ::testing::ValuesIn(kStoredProfiles),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainJobTest, ChoosingAnotherProfileLoadsItIntoTheOutputSettings) {
    auto form = startWindow("AVI (MPEG-4 and MP3)", {});
    const TopSettingForm &dialog = *form->opSettingForm;
    ASSERT_EQ(dialog.outputExt(), ".avi");
    ASSERT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions("AVI (MPEG-4 and MP3)", "Video Codec"));

    // The next entry down, chosen with the keyboard as a user would.
    form->cmbProfile->setFocus();
    QTest::keyClick(form->cmbProfile, Qt::Key_Down);
    ASSERT_EQ(form->cmbProfile->currentText(), "FLV (Flash Video)");
    EXPECT_EQ(dialog.outputExt(), ".flv");
    EXPECT_EQ(dialog.profileFile(), m_app.path() + "Profiles/FLV (Flash Video).bpf");
    EXPECT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions("FLV (Flash Video)", "Video Codec"));
    EXPECT_EQ(itemTexts(dialog.cmbAcodec), profileCaptions("FLV (Flash Video)", "Audio Codec"));

    // And back up with the activated signal of a mouse choice.
    const int mp4 = form->cmbProfile->findText("MP4 (H.264 and AAC)");
    form->cmbProfile->setCurrentIndex(mp4);
    emit form->cmbProfile->activated(mp4);
    EXPECT_EQ(dialog.outputExt(), ".mp4");
    EXPECT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions("MP4 (H.264 and AAC)", "Video Codec"));
}

enum class DialogClose { Ok, Cancel, TitleBar };

const char *closeName(DialogClose how) {
    switch (how) {
        case DialogClose::Ok:
            return "Ok";
        case DialogClose::Cancel:
            return "Cancel";
        case DialogClose::TitleBar:
            return "TitleBar";
    }
    return "";
}

std::ostream &operator<<(std::ostream &os, DialogClose how) {
    return os << closeName(how);
}

class MainJobSettingDialogTest : public MainJobTest,
                                 public ::testing::WithParamInterface<DialogClose> {};

TEST_P(MainJobSettingDialogTest, ShowsTheOutputSettingsAndDisablesTheWindowUntilClosed) {
    auto form = startWindow("MP4 (H.264 and AAC)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")});
    TopSettingForm &dialog = *form->opSettingForm;
    ASSERT_FALSE(dialog.isVisible());
    QTest::mouseClick(form->bbtnSetting, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions("MP4 (H.264 and AAC)", "Video Codec"));

    switch (GetParam()) {
        case DialogClose::Ok:
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
            break;
        case DialogClose::Cancel:
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
            break;
        case DialogClose::TitleBar:
            dialog.close();
            break;
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(m_fakes.dialogs->messages.empty()) << messageTexts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Closes,
                         MainJobSettingDialogTest,
                         ::testing::Values(DialogClose::Ok,
                                           DialogClose::Cancel,
                                           DialogClose::TitleBar),
                         [](const auto &info) { return std::string(closeName(info.param)); });

}  // namespace

namespace {

using namespace mainjob;

// The save dialog for the output file starts on the selected profile's type, so that a name typed
// without a type gets the one the job writes: "holiday" with MP4 is holiday.mp4, never
// holiday.avi, which the job would write as holiday.avi.mp4.
TEST_F(MainJobTest, TheSaveDialogStartsOnTheSelectedProfilesType) {
    const struct {
        const char *profile;
        const char *suffix;
    } cases[] = {
        {"MP4 (H.264 and AAC)", "mp4"},
        {"MKV (H.264 and AAC)", "mkv"},
        {"WMV (Windows Media)", "wmv"},
        {"AVI (MPEG-4 and MP3)", "avi"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.profile);
        auto form = startWindow(QString::fromLatin1(c.profile), {});
        m_fakes.dialogs->saveRequests.clear();
        form->bbtnBrowser->click();
        ASSERT_EQ(m_fakes.dialogs->saveRequests.size(), 1u);
        const platform::Dialogs::SaveRequest &request = m_fakes.dialogs->saveRequests[0];
        EXPECT_EQ(request.defaultSuffix, QLatin1String(c.suffix));
        EXPECT_TRUE(request.filters.value(request.selectedFilter)
                        .contains(QStringLiteral("(*.") + QLatin1String(c.suffix) + u')'))
            << request.filters.value(request.selectedFilter).toStdString();
    }
}

}  // namespace
