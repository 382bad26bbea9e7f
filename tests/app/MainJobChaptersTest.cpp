// Whole jobs in the main window with the MKV, WebM and MP4 profiles, in two phases and in one
// pass: a file of the profile's kind that ffprobe reads and ffmpeg decodes cleanly, with a chapter
// at each joint named after the video on that row.
#include "MainJobFixture.h"

#include "../common/DecodeCheck.h"
#include "../common/ProbeOutput.h"

#include <ostream>

namespace {

using namespace mainjob;

struct ChapterJobCase {
    const char *name;
    const char *profile;
    bool onePass;
    const char *docType;  // Matroska's document type; empty for other containers
    const char *video;
    const char *audio;
};

std::ostream &operator<<(std::ostream &os, const ChapterJobCase &c) {
    return os << c.name;
}

const ChapterJobCase kChapterJobs[] = {
    {"MkvTwoPhases", "MKV (H.264 and AAC)", false, "matroska", "h264", "aac"},
    {"MkvOnePass", "MKV (H.264 and AAC)", true, "matroska", "h264", "aac"},
    {"WebmTwoPhases", "WebM (VP9 and Opus)", false, "webm", "vp9", "opus"},
    {"WebmOnePass", "WebM (VP9 and Opus)", true, "webm", "vp9", "opus"},
    {"Mp4TwoPhases", "MP4 (H.264 and AAC)", false, "", "h264", "aac"},
};

class MainJobChaptersTest : public MainJobTest,
                            public ::testing::WithParamInterface<ChapterJobCase> {};

TEST_P(MainJobChaptersTest, GivesAChapterAtEachJointNamedAfterItsVideo) {
    const ChapterJobCase &c = GetParam();
    // The first video under a name with blanks and letters beyond ASCII; it plays 1.52 s (38
    // pictures at 25 a second), the second 1 s, the third about 1 s.
    ASSERT_TRUE(QDir().mkpath(path("in")));
    const QString named = path(QStringLiteral("in/Fête à Zoë 1.mp4"));
    ASSERT_TRUE(QFile::copy(clip("h264_aac.mp4"), named));
    Settings settings;
    settings.openDir = false;
    settings.onePass = c.onePass;
    auto form =
        startWindow(c.profile, {named, clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")}, settings);
    smallFrames(*form);
    const QString output = path("out/joined") + form->opSettingForm->outputExt();
    form->edtOutputFile->setText(output);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    EXPECT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    EXPECT_EQ(statuses(*form), QStringList(3, status::Complete));
    const ffprobe::Facts facts = ffprobe::read(output);
    ASSERT_EQ(facts.error, "");
    ASSERT_TRUE(facts.video);
    ASSERT_TRUE(facts.audio);
    EXPECT_EQ(facts.video->codec, c.video);
    EXPECT_EQ(facts.audio->codec, c.audio);
    EXPECT_EQ(matroskaDocType(output), c.docType);
    EXPECT_NEAR(facts.duration, 1.5 + 1 + 1, 0.3);
    EXPECT_EQ(ffmpeg::decodeErrors(output), QString());

    const ffprobe::Chapters chapters = ffprobe::chapters(output);
    ASSERT_EQ(chapters.error, "");
    ASSERT_EQ(chapters.list.size(), 3u);
    const char *const titles[] = {"Fête à Zoë 1", "mpeg4_pcm", "mpeg2_mp2"};
    const double joints[] = {0, 1.52, 2.52};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(chapters.list[i].title, titles[i]);
        // Within a frame at 30 frames a second; MP4 keeps milliseconds.
        EXPECT_NEAR(chapters.list[i].start, joints[i], 1.0 / 30 + 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobChaptersTest,
                         ::testing::ValuesIn(kChapterJobs),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
