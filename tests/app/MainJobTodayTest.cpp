// Today's clips in a real window with the real encoder: a camera's 1080p at 60, a phone's clip
// held upright and a 4K clip, joined with the MP4 profile as it ships (the first video's size and
// rate, the bitrate set from them), and what a first start chooses.
#include "MainJobFixture.h"

#include "../common/ProbeOutput.h"
#include "../common/SoundAndPicture.h"

#include <QRect>

namespace {

using namespace mainjob;

QString today(const char *name) {
    return media::path("today/") + QLatin1String(name);
}

// The box around the light pixels of a picture (its bars are black).
QRect pictureIn(const std::vector<unsigned char> &grey, int width) {
    QRect picture;
    for (size_t i = 0; i < grey.size(); ++i) {
        if (grey[i] > 40)
            picture |= QRect(int(i % width), int(i / width), 1, 1);
    }
    return picture;
}

std::string text(const QRect &r) {
    return QString("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

struct TodayJob {
    const char *name;
    QStringList clips;
    bool onePass;
    int width;
    int height;
    const char *frameRate;
    // The middle of a clip of the other shape, and whether it stands between bars at the top
    // and bottom (a lying clip in an upright frame) or at the sides.
    double otherShapeAt;
    bool barsTopAndBottom;
};

std::ostream &operator<<(std::ostream &os, const TodayJob &c) {
    return os << c.name;
}

class MainJobTodayTest : public MainJobTest, public ::testing::WithParamInterface<TodayJob> {};

TEST_P(MainJobTodayTest, TheFirstClipGivesTheFrameAndTheRate) {
    const TodayJob &c = GetParam();
    Settings settings;
    settings.openDir = false;
    settings.onePass = c.onePass;
    auto form = startWindow("MP4 (H.264 and AAC)", c.clips, settings);
    const QString output = path("out/joined.mp4");
    form->edtOutputFile->setText(output);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();

    const ffprobe::Facts facts = ffprobe::read(output);
    ASSERT_TRUE(facts.video) << facts.error;
    EXPECT_EQ(facts.video->width, c.width);
    EXPECT_EQ(facts.video->height, c.height);
    EXPECT_EQ(facts.video->frameRate, c.frameRate);
    EXPECT_NEAR(facts.duration, 0.5 * c.clips.size(), 0.15);

    const auto grey = ffmpeg::greyPicture(output, c.otherShapeAt, c.width, c.height);
    ASSERT_FALSE(grey.empty());
    const QRect picture = pictureIn(grey, c.width);
    ASSERT_FALSE(picture.isEmpty());
    if (c.barsTopAndBottom) {
        EXPECT_LE(picture.left(), 2) << text(picture);
        EXPECT_GE(picture.right(), c.width - 3) << text(picture);
        EXPECT_GT(picture.top(), c.height / 4) << text(picture);
        EXPECT_LT(picture.bottom(), c.height * 3 / 4) << text(picture);
    } else {
        EXPECT_LE(picture.top(), 2) << text(picture);
        EXPECT_GE(picture.bottom(), c.height - 3) << text(picture);
        EXPECT_GT(picture.left(), c.width / 4) << text(picture);
        EXPECT_LT(picture.right(), c.width * 3 / 4) << text(picture);
    }
}

const TodayJob kTodayJobs[] = {
    // The camera's clip first: 1920x1080 at 60; the phone's stands between bars at the sides.
    {"CameraFirstInTwoPhases",
     {today("camera_60.mp4"), today("phone_upright.mp4"), today("uhd_30.mp4")},
     false,
     1920,
     1080,
     "60/1",
     0.75,
     false},
    // The phone's clip first: an upright frame at 30; the camera's lies on bars top and bottom.
    {"PhoneFirstInOnePass",
     {today("phone_upright.mp4"), today("camera_60.mp4"), today("uhd_30.mp4")},
     true,
     1080,
     1920,
     "30/1",
     0.75,
     true},
};

INSTANTIATE_TEST_SUITE_P(Today,
                         MainJobTodayTest,
                         ::testing::ValuesIn(kTodayJobs),
                         [](const auto &info) { return std::string(info.param.name); });

// The rows show the size each clip is seen at, the phone's upright.
TEST_F(MainJobTest, RowsShowTheSizeAClipIsSeenAt) {
    auto form =
        startWindow("MP4 (H.264 and AAC)",
                    {today("camera_60.mp4"), today("phone_upright.mp4"), today("uhd_30.mp4")});
    EXPECT_EQ(form->ltvTask->topLevelItem(0)->text(2), "1920x1080");
    EXPECT_EQ(form->ltvTask->topLevelItem(1)->text(2), "1080x1920");
    EXPECT_EQ(form->ltvTask->topLevelItem(2)->text(2), "3840x2160");
}

// A first start, with nothing remembered: the profile for today's clips and an output named for
// what it holds in the videos folder. What was remembered wins over both.
TEST_F(MainJobTest, AFirstStartChoosesTheMp4ProfileAndAnOutputInTheVideosFolder) {
    writePreferences({});
    platform::Places places = platform::PortablePlaces(m_app.path());
    places.videosFolder = path("Videos/");
    {
        TMainForm form(places, {});
        form.CreateDialogs();
        form.show();
        EXPECT_EQ(form.cmbProfile->currentText(), "MP4 (H.264 and AAC)");
        EXPECT_EQ(form.opSettingForm->outputExt(), ".mp4");
        EXPECT_EQ(form.edtOutputFile->text(), path("Videos/Joined video.mp4"));
        form.cmbProfile->setCurrentIndex(form.cmbProfile->findText("AVI (MPEG-4 and MP3)"));
        form.edtOutputFile->setText(path("out/mine.avi"));
        form.close();
    }
    TMainForm again(places, {});
    again.CreateDialogs();
    again.show();
    EXPECT_EQ(again.cmbProfile->currentText(), "AVI (MPEG-4 and MP3)");
    EXPECT_EQ(again.edtOutputFile->text(), path("out/mine.avi"));
}

}  // namespace
