// The output timeline: frame counts, sound and picture in step at every joint, and the progress
// text that the joiner reads.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <regex>

#include "CommandLines.h"
#include "Harness.h"

namespace asapi::test {
namespace {

TEST(Encoder, JoinOf20sAnd20sAt30FpsHas1200Frames) {
    TempDir dir;
    const std::string input = media("long_25fps.mp4").string();
    ASSERT_EQ(runEncoder(conversionArgs(input, (dir / "0.avi").string(), "160:120")).exitCode, 0);
    ASSERT_EQ(runEncoder(conversionArgs(input, (dir / "1.avi").string(), "160:120")).exitCode, 0);
    RunResult run =
        runEncoder({(dir / "0.avi").string(), (dir / "1.avi").string(), "-o",
                    (dir / "out.avi").string(), "", "-ovc", "lavc", "-lavcopts",
                    "vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect", "-oac", "mp3lame", "-lameopts",
                    "vbr=2:q=6", "-channels", "2", "-vf", "scale=160:120", "-srate", "44100"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const MediaFacts out = probe(dir / "out.avi");
    ASSERT_TRUE(out.video) << out.error;
    ASSERT_TRUE(out.audio);
    EXPECT_EQ(out.video->frames, 1200);
    EXPECT_NEAR(out.audio->duration, 40.0, 1 / 30.0);
}

// Pictures without sound, then sound without pictures, then both: silence lasts exactly as long
// as the first input and black exactly as long as the second, to the frame.
TEST(Encoder, SoundAndPictureStayInStepAtEveryJoint) {
    TempDir dir;
    const auto output = dir / "out.avi";
    RunResult run = runEncoder({media("video_only.avi").string(), media("audio_only.mp3").string(),
                                media("h264_aac.mp4").string(), "-o", output.string(), "-ovc",
                                "lavc", "-lavcopts", "vcodec=mpeg4:vbitrate=800", "-oac", "pcm",
                                "-ofps", "30", "-vf", "scale=160:120"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const MediaFacts out = probe(output);
    ASSERT_TRUE(out.video) << out.error;
    EXPECT_EQ(out.video->frames, 60 + 60 + 90);
    EXPECT_NEAR(out.duration, 7.0, 1 / 30.0);  // PCM in AVI: the file's length is the sound's

    const std::string silence = filterReport(output, "-af", "silencedetect=n=-50dB:d=0.5");
    const auto silenceEnds = reportedTimes(silence, "silence_end");
    ASSERT_EQ(silenceEnds.size(), 1u) << silence;
    EXPECT_NEAR(silenceEnds[0], 2.0, 1 / 30.0);

    const std::string black = filterReport(output, "-vf", "blackdetect=d=0.5:pix_th=0.1");
    const auto blackStarts = reportedTimes(black, "black_start");
    const auto blackEnds = reportedTimes(black, "black_end");
    ASSERT_EQ(blackStarts.size(), 1u) << black;
    ASSERT_EQ(blackEnds.size(), 1u) << black;
    EXPECT_NEAR(blackStarts[0], 2.0, 1 / 30.0 + 0.001);
    EXPECT_NEAR(blackEnds[0], 4.0, 1 / 30.0 + 0.001);
}

// The joiner reads the text after the first "Pos:" up to the next "s" as a decimal number.
TEST(Encoder, ProgressLinesParseGoOnlyForwardAndEndAtTheTotal) {
    TempDir dir;
    const std::string input = media("long_25fps.mp4").string();
    RunResult run = runEncoder({input, input, "-o", (dir / "out.avi").string(), "-ovc", "lavc",
                                "-lavcopts", "vcodec=mpeg4:vbitrate=1500", "-vf", "scale=640:480"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = progressLines(run.out);
    // One at the start, one at the end, and one whenever one is due in between (about every
    // 200 ms of work: ProgressTest.cpp).
    ASSERT_GE(lines.size(), 2u) << run.out;

    const std::regex form(
        R"(Pos: *[0-9]+\.[0-9]s +[0-9]+f \( *[0-9]+%\) +[0-9]+\.[0-9]{2}fps Trem: +[0-9]+min +[0-9]+mb  A-V:[0-9]\.[0-9]{3} \[[0-9]+:[0-9]+\])");
    double last = -1;
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::regex_match(line, form));
        auto position = joinerPosition(line);
        ASSERT_TRUE(position);
        EXPECT_GE(*position, last);
        last = *position;
    }
    EXPECT_NEAR(last, 40.0, 0.4);
    // Every line ends in a carriage return, the last one included.
    EXPECT_NE(run.out.find(lines.back() + "\r"), std::string::npos);
}

// Three inputs whose sound runs from their first sample to their last, converted once. The tones
// must run on across both joints; the flashes (pictures turning white together with a beep, 1 s
// into each input) show whether sound and pictures stay in step after every joint.
class Joints : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        m_dir = std::make_unique<TempDir>();
        m_tones.clear();
        m_flashes.clear();
        for (int i = 0; i < 3; ++i) {
            const std::string tone = (*m_dir / ("tone" + std::to_string(i) + ".avi")).string();
            const std::string flash = (*m_dir / ("flash" + std::to_string(i) + ".avi")).string();
            RunResult run = runEncoder(conversionArgs(
                media("tone_" + std::to_string(i) + ".mov").string(), tone, "160:120"));
            ASSERT_EQ(run.exitCode, 0) << run.err;
            run = runEncoder(conversionArgs(media("flash.mov").string(), flash, "160:120"));
            ASSERT_EQ(run.exitCode, 0) << run.err;
            m_tones.push_back(tone);
            m_flashes.push_back(flash);
        }
    }
    static void TearDownTestSuite() { m_dir.reset(); }

    static std::unique_ptr<TempDir> m_dir;
    static std::vector<std::string> m_tones;
    static std::vector<std::string> m_flashes;
};

std::unique_ptr<TempDir> Joints::m_dir;
std::vector<std::string> Joints::m_tones;
std::vector<std::string> Joints::m_flashes;

const char kFineSilence[] = "silencedetect=n=-50dB:d=0.003";

struct JointCase {
    const char *name;
    const char *extension;
    const char *options;
};

std::ostream &operator<<(std::ostream &os, const JointCase &c) {
    return os << c.name;
}

// The audio encoders each have their own priming: MP3, MP2, AC-3, AAC, WMA.
const JointCase kJointOutputs[] = {
    {"avi_mp3", ".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
     "vbr=2:q=6 -channels 2 -vf scale=160:120 -srate 44100"},
    {"mp4_aac", ".mp4",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100"},
    {"mpg_mp2", ".mpg",
     " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100"},
    {"vob_ac3", ".vob",
     " -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=1500:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=ac3:abitrate=224 -channels 2 -vf scale=160:120 -srate 48000"},
    {"wmv_wma", ".wmv",
     " -ovc lavc -lavcopts vcodec=wmv2:vbitrate=800:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=wmav2:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100"},
};

class JointInto : public Joints, public ::testing::WithParamInterface<JointCase> {};

TEST_P(JointInto, SoundRunsOnWithoutAGap) {
    TempDir out;
    const auto output = out / (std::string("movie") + GetParam().extension);
    RunResult run = runEncoder(joinArgs(m_tones, output.string(), GetParam().options));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The very start may hold the output encoder's own priming; the joints are at 2 s and 4 s.
    EXPECT_TRUE(soundRunsOn(output, 0.1, 5.9));
}

TEST_P(JointInto, SoundStaysInStepWithThePictures) {
    TempDir out;
    const auto output = out / (std::string("movie") + GetParam().extension);
    RunResult run = runEncoder(joinArgs(m_flashes, output.string(), GetParam().options));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Where the beep begins in the input itself, as the detector sees it.
    const auto own =
        reportedTimes(filterReport(media("flash.mov"), "-af", kFineSilence), "silence_end");
    ASSERT_FALSE(own.empty());
    const double beepAfterFlash = own[0] - 1.0;

    const auto flashes =
        reportedTimes(filterReport(output, "-vf", "blackdetect=d=0.01:pix_th=0.1"), "black_end");
    const auto beeps = reportedTimes(filterReport(output, "-af", kFineSilence), "silence_end");
    ASSERT_EQ(flashes.size(), 3u);
    ASSERT_GE(beeps.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("input " + std::to_string(i));
        EXPECT_NEAR(beeps[i] - flashes[i], beepAfterFlash, 0.005);
    }
}

INSTANTIATE_TEST_SUITE_P(Encoder,
                         JointInto,
                         ::testing::ValuesIn(kJointOutputs),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace asapi::test
