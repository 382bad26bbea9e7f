// The copy profile in a real window with the real encoder: clips that match are joined as they
// are, and clips that do not are refused at Start before anything is written.
#include "MainJobFixture.h"

#include "../common/DecodeCheck.h"
#include "../common/ProbeOutput.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace mainjob;

QString copyClip(const char *name) {
    return media::path("copy/") + QLatin1String(name);
}

// A row's note, as its tooltip shows it.
QString note(const TMainForm &form, int row) {
    return form.ltvTask->topLevelItem(row)->toolTip(0);
}

class MainJobCopyTest : public MainJobTest, public ::testing::WithParamInterface<bool> {};

// In either setting of one pass: one run, the clips' own codecs and size, a chapter at each joint,
// the output's type from the first clip.
TEST_P(MainJobCopyTest, JoinsClipsThatMatchAsTheyAre) {
    Settings settings;
    settings.openDir = false;
    settings.onePass = GetParam();
    auto form = startWindow(kCopyProfile, {copyClip("a.mp4"), copyClip("b.mp4"), copyClip("c.mp4")},
                            settings);
    QCoreApplication::processEvents();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(note(*form, row), "Copied as it is") << row;
    // The name without a type: the copy gives it the first clip's.
    form->edtOutputFile->setText(path("out/joined"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    ASSERT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    const QString output = path("out/joined.mp4");
    EXPECT_EQ(form->edtOutputFile->text(), output);
    EXPECT_EQ(statuses(*form), QStringList(3, status::Complete));
    EXPECT_EQ(outFiles(), QStringList{"joined.mp4"});
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    expectIdleWindow(*form);

    const ffprobe::Facts facts = ffprobe::read(output, ffprobe::Frames::Counted);
    ASSERT_EQ(facts.error, "");
    EXPECT_NE(facts.formatName.find("mp4"), std::string::npos) << facts.formatName;
    ASSERT_TRUE(facts.video);
    ASSERT_TRUE(facts.audio);
    EXPECT_EQ(facts.video->codec, "h264");
    EXPECT_EQ(facts.video->width, 160);
    EXPECT_EQ(facts.video->height, 120);
    // Every picture of the three clips of 25 each.
    EXPECT_EQ(facts.video->frames, 75);
    EXPECT_EQ(facts.audio->codec, "aac");
    EXPECT_EQ(facts.audio->sampleRate, 44100);
    EXPECT_EQ(facts.audio->channels, 2);
    EXPECT_NEAR(facts.duration, 3, 0.15);
    EXPECT_EQ(ffmpeg::decodeErrors(output), QString());

    const ffprobe::Chapters chapters = ffprobe::chapters(output);
    ASSERT_EQ(chapters.error, "");
    ASSERT_EQ(chapters.list.size(), 3u);
    const char *const titles[] = {"a", "b", "c"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(chapters.list[i].title, titles[i]);
        // Within a picture of the joint, which follows the sound by up to one audio frame.
        EXPECT_NEAR(chapters.list[i].start, double(i), 1.0 / 25 + 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(OnePassSetting, MainJobCopyTest, ::testing::Bool(), [](const auto &info) {
    return info.param ? "OnePassOn" : "OnePassOff";
});

struct MismatchCase {
    const char *name;
    const char *clip;  // the third of a.mp4, b.mp4 and it
    const char *difference;
};

std::ostream &operator<<(std::ostream &os, const MismatchCase &c) {
    return os << c.name;
}

class MainJobCopyRefusalTest : public MainJobTest,
                               public ::testing::WithParamInterface<MismatchCase> {};

// The message names the clip and what differs; the rows' notes said so before; nothing is
// written, in the output folder or the temp folder.
TEST_P(MainJobCopyRefusalTest, NamesTheClipAndWritesNothing) {
    const MismatchCase &c = GetParam();
    auto form = startWindow(kCopyProfile, {copyClip("a.mp4"), copyClip("b.mp4"), copyClip(c.clip)});
    QCoreApplication::processEvents();
    EXPECT_EQ(note(*form, 1), "Copied as it is");
    EXPECT_EQ(note(*form, 2), c.difference);
    ASSERT_TRUE(QDir().mkpath(path("temp")));
    const QStringList outBefore = outFiles();
    const QStringList tempBefore = tempFiles();
    form->edtOutputFile->setText(path("out/joined.mp4"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u) << messageTexts().join('\n').toStdString();
    const fake::Message &message = m_fakes.dialogs->messages[0];
    EXPECT_EQ(message.caption, "Videos Do Not Match");
    EXPECT_EQ(message.icon, Icon::Information);
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("%1 cannot be joined as it is: %2.")
                                            .arg(QLatin1String(c.clip), c.difference)))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains("Choose a profile that re-encodes"))
        << message.text.toStdString();
    EXPECT_EQ(statuses(*form), QStringList(3, status::OK));
    EXPECT_EQ(outFiles(), outBefore);
    EXPECT_EQ(tempFiles(), tempBefore);
    expectIdleWindow(*form);
}

const MismatchCase kMismatches[] = {
    {"FrameSize", "size.mp4", "176x144 against 160x120 of a.mp4"},
    {"FrameRate", "rate.mp4", "frame rate 30 against 25 of a.mp4"},
    {"SampleRate", "rate48k.mp4", "48000 Hz against 44100 Hz of a.mp4"},
    {"NoSound", "silent.mp4", "streams video against video, audio of a.mp4"},
};

INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobCopyRefusalTest,
                         ::testing::ValuesIn(kMismatches),
                         [](const auto &info) { return std::string(info.param.name); });

// While the copy profile is selected even loudness does not apply, and the Settings dialog says
// so; another profile offers it again.
TEST_F(MainJobTest, TheCopyProfileTakesEvenLoudnessOutOfTheSettings) {
    auto form = startWindow(kCopyProfile, {});
    EXPECT_EQ(form->opSettingForm->outputExt(), ".mkv");
    form->tbtnSetting->click();
    TSettingForm &settings = *form->SettingForm;
    ASSERT_TRUE(settings.isVisible());
    EXPECT_FALSE(settings.chkEvenLoudness->isEnabled());
    EXPECT_TRUE(settings.labEvenLoudness->isVisible());
    settings.btnCancel->click();

    const int mp4 = form->cmbProfile->findText("MP4 (H.264 and AAC)");
    form->cmbProfile->setCurrentIndex(mp4);
    emit form->cmbProfile->activated(mp4);
    form->tbtnSetting->click();
    EXPECT_TRUE(settings.chkEvenLoudness->isEnabled());
    EXPECT_FALSE(settings.labEvenLoudness->isVisible());
    settings.btnCancel->click();
}

}  // namespace
