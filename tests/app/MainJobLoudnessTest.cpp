// The main window with the real encoder and shipped profiles: each row's note on what the
// joining does to its input, and whole jobs with "Even out loudness across clips".
#include "MainJobFixture.h"

#include "../common/SoundAndPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>

namespace mainjob {
namespace {

// Every column of a row shows the same note.
QString rowNote(const TMainForm &form, int row) {
    const QTreeWidgetItem *item = form.ltvTask->topLevelItem(row);
    for (int column = 1; column < form.ltvTask->columnCount(); ++column)
        EXPECT_EQ(item->toolTip(column), item->toolTip(0)) << "column " << column;
    return item->toolTip(0);
}

// What the view does when the pointer rests on a row: it asks for the tooltip.
void hover(TMainForm &form, int row) {
    QWidget *viewport = form.ltvTask->viewport();
    const QPoint at = form.ltvTask->visualItemRect(form.ltvTask->topLevelItem(row)).center();
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
}

const QString kTurned90 = QStringLiteral(
    "Turned upright: 90° clockwise\nFitted with bars: 0.55:1 picture in a 4:3 frame\n"
    "Frame rate changed: 25 to 30 frames a second");

TEST_F(MainJobTest, EachRowsTooltipSaysWhatTheJoiningDoesToIt) {
    // The MP4 profile with its classic choices: 640x480 of square pixels, 30 frames a second,
    // 44.1 kHz.
    auto form = startWindow(
        "MP4 (H.264 and AAC)",
        {clip("turned_90.mp4"), clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg"),
         media::withoutSound(), media::audioOnly(), media::path("subtitles_only.mkv")});
    ASSERT_NO_FATAL_FAILURE(classicFrame(*form));
    const QStringList expected{
        kTurned90,
        "Frame rate changed: 25 to 30 frames a second",
        "Fitted with bars: 11:9 picture in a 4:3 frame\n"
        "Frame rate changed: 24 to 30 frames a second\n"
        "Sample rate changed: 22050 Hz to 44100 Hz",
        "Fitted with bars: 1.43:1 picture in a 4:3 frame\n"
        "Frame rate changed: 29.97 to 30 frames a second\n"
        "Sample rate changed: 48000 Hz to 44100 Hz",
        "Fitted with bars: 11:9 picture in a 4:3 frame\n"
        "Frame rate changed: 25 to 30 frames a second\nSilence added: it has no sound",
        "Black picture added: it has no pictures",
        "Cannot be read: no pictures or sound were found in it",
    };
    ASSERT_EQ(form->ltvTask->topLevelItemCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rowNote(*form, row), expected[row]);
    }

    // A 16:9 frame at 48 kHz, set in the output settings: the next look at a row shows it.
    form->opSettingForm->rdbManualSize->setChecked(true);
    form->opSettingForm->edtWidth->setText("320");
    form->opSettingForm->edtHeight->setText("180");
    form->opSettingForm->cmbSrate->setCurrentIndex(
        form->opSettingForm->cmbSrate->findText("48000"));
    hover(*form, 1);
    EXPECT_EQ(rowNote(*form, 1),
              "Fitted with bars: 4:3 picture in a 16:9 frame\n"
              "Frame rate changed: 25 to 30 frames a second\n"
              "Sample rate changed: 44100 Hz to 48000 Hz");
    EXPECT_EQ(rowNote(*form, 3),
              "Fitted with bars: 1.43:1 picture in a 16:9 frame\n"
              "Frame rate changed: 29.97 to 30 frames a second");

    // A note moves with its row.
    form->ltvTask->clearSelection();
    form->ltvTask->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(form->tbtnDown, Qt::LeftButton);
    EXPECT_EQ(form->ltvTask->topLevelItem(1)->text(0), clip("turned_90.mp4"));
    EXPECT_TRUE(rowNote(*form, 1).startsWith("Turned upright: 90° clockwise\n"));
    EXPECT_TRUE(rowNote(*form, 0).startsWith("Fitted with bars: 4:3 picture in a 16:9 frame\n"));
}

TEST_F(MainJobTest, AFrameWithoutASizeFollowsTheFirstRowWithPictures) {
    auto form = startWindow("MP4 (H.264 and AAC)",
                            {media::audioOnly(), clip("turned_90.mp4"), clip("h264_aac.mp4")});
    ASSERT_NO_FATAL_FAILURE(classicFrame(*form));
    // Neither width nor height: the frame is the first picture's, upright.
    form->opSettingForm->rdbManualSize->setChecked(true);
    form->opSettingForm->edtWidth->clear();
    form->opSettingForm->edtHeight->clear();
    hover(*form, 0);
    EXPECT_EQ(rowNote(*form, 1),
              "Turned upright: 90° clockwise\nFrame rate changed: 25 to 30 frames a second");
    EXPECT_EQ(rowNote(*form, 2),
              "Fitted with bars: 4:3 picture in a 0.55:1 frame\n"
              "Frame rate changed: 25 to 30 frames a second");
    // Another row comes first: the frame follows it.
    form->ltvTask->clearSelection();
    form->ltvTask->topLevelItem(2)->setSelected(true);
    QTest::mouseClick(form->tbtnUp, Qt::LeftButton);
    EXPECT_EQ(rowNote(*form, 1), "Frame rate changed: 25 to 30 frames a second");
    EXPECT_EQ(rowNote(*form, 2), kTurned90);
}

// A note is worked out when something it depends on changes, not each time it is looked at: a
// profile edited on disk after the notes were set shows only once a setting changes.
TEST_F(MainJobTest, ARowsNoteIsWorkedOutOncePerChangeNotPerLook) {
    auto form = startWindow("MP4 (H.264 and AAC)", {clip("h264_aac.mp4")});
    ASSERT_NO_FATAL_FAILURE(classicFrame(*form));
    const QString asLoaded = "Frame rate changed: 25 to 30 frames a second";
    ASSERT_EQ(rowNote(*form, 0), asLoaded);

    // The selected 640x480 entry now stands for a 16:9 frame.
    const QString profile = m_app.path() + "Profiles/MP4 (H.264 and AAC).bpf";
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("value2=640:480"));
    text.replace("value2=640:480", "value2=320:180");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    hover(*form, 0);
    hover(*form, 0);
    EXPECT_EQ(rowNote(*form, 0), asLoaded) << "looking again works nothing out";

    const QString widened = "Fitted with bars: 4:3 picture in a 16:9 frame\n" + asLoaded;
    // A change of the output settings: the notes follow once the window has handled it, or as
    // soon as a row's tooltip is about to show.
    form->opSettingForm->cmbVbitrate->setCurrentIndex(0);
    hover(*form, 0);
    EXPECT_EQ(rowNote(*form, 0), widened);

    text.replace("value2=320:180", "value2=640:480");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    form->opSettingForm->cmbVbitrate->setCurrentIndex(1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->ltvTask->topLevelItem(0)->toolTip(0) == asLoaded; }));
    EXPECT_EQ(rowNote(*form, 0), asLoaded);
}

struct LoudnessJob {
    const char *name;
    bool onePass;
    bool even;
};

std::ostream &operator<<(std::ostream &os, const LoudnessJob &c) {
    return os << c.name;
}

class MainJobLoudness : public MainJobTest, public ::testing::WithParamInterface<LoudnessJob> {};

// Two clips recorded 12 dB apart: with the box on they meet within 1 LU, their peaks at or below
// -1 dBTP; with it off they stay 12 dB apart.
TEST_P(MainJobLoudness, TheBoxEvensTheClipsOut) {
    const LoudnessJob &c = GetParam();
    Settings settings;
    settings.openDir = false;
    settings.onePass = c.onePass;
    auto form = startWindow("MP4 (H.264 and AAC)", {clip("loud_tone.mov"), clip("quiet_tone.mov")},
                            settings);
    smallFrames(*form);
    form->SettingForm->chkEvenLoudness->setChecked(c.even);
    const QString output = path("out/joined.mp4");
    form->edtOutputFile->setText(output);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    expectIdleWindow(*form);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();

    QString error;
    const std::optional<ffmpeg::Loudness> loud = ffmpeg::loudness(output, 0.1, 1.9, &error);
    const std::optional<ffmpeg::Loudness> quiet = ffmpeg::loudness(output, 2.1, 3.9, &error);
    ASSERT_TRUE(loud && quiet) << error.toStdString();
    SCOPED_TRACE(::testing::Message() << "loud clip " << *loud << "; quiet clip " << *quiet);
    if (c.even) {
        EXPECT_NEAR(loud->integrated, quiet->integrated, 1.0);
        EXPECT_LE(loud->truePeak, -1.0);
        EXPECT_LE(quiet->truePeak, -1.0);
    } else {
        EXPECT_NEAR(loud->integrated - quiet->integrated, 12.0, 1.0);
    }
}

const LoudnessJob kLoudnessJobs[] = {
    {"TwoPhases", false, true},
    {"OnePass", true, true},
    {"BoxOff", false, false},
};

INSTANTIATE_TEST_SUITE_P(Jobs,
                         MainJobLoudness,
                         ::testing::ValuesIn(kLoudnessJobs),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mainjob
