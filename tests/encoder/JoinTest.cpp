// The join of intermediates into the output file, run with the command line that the joiner
// writes: the inputs, -o, the output, then the option builder's text with its blanks.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>

#include "CommandLines.h"
#include "Harness.h"

namespace asapi::test {
namespace {

// Three intermediates made once with the conversion command line: 3 s, 2.5 s and 2 s, the last
// without sound of its own.
class Join : public ::testing::Test {
protected:
    // Runs once for each suite built on this one.
    static void SetUpTestSuite() {
        // Every suite built on Join runs this setup and shares these statics, so without the clear
        // the list would grow and m_frames would be summed twice.
        m_intermediates.clear();
        m_frames = 0;
        // The assignment destroys any earlier TempDir, removing the folder of the previous suite.
        m_dir = std::make_unique<TempDir>();
        const char *sources[] = {"h264_aac.mp4", "mpeg4_pcm.mov", "video_only.avi"};
        for (int i = 0; i < 3; ++i) {
            // The intermediates are 0.avi, 1.avi and 2.avi, in join order.
            std::string out = (*m_dir / (std::to_string(i) + ".avi")).string();
            RunResult run = runEncoder({media(sources[i]).string(), "-o", out, "-oac", "mp3lame",
                                        "-ovc", "lavc", "-ofps", "30", "-vf", "scale=320:240"});
            // A failing ASSERT returns from setup early and leaves fewer than three intermediates.
            ASSERT_EQ(run.exitCode, 0) << run.err;
            m_intermediates.push_back(out);
            const MediaFacts facts = probe(out);
            ASSERT_TRUE(facts.video) << facts.error;
            // Frames are counted by decoding, since probe asks for Frames::Counted.
            m_frames += facts.video->frames;
        }
    }
    static void TearDownTestSuite() {
        m_intermediates.clear();
        // Resetting removes the folder once the suite is done.
        m_dir.reset();
    }

    static std::unique_ptr<TempDir> m_dir;
    static std::vector<std::string> m_intermediates;
    static long m_frames;
};

std::unique_ptr<TempDir> Join::m_dir;
std::vector<std::string> Join::m_intermediates;
long Join::m_frames = 0;

TEST_F(Join, HasTheSumOfTheIntermediatesFrames) {
    // At 30 fps, 3 s, 2.5 s and 2 s give 90, 75 and 60 frames, 225 in all.
    ASSERT_EQ(m_frames, 90 + 75 + 60);
    TempDir out;
    // The option text starts with a blank, as the builder writes it.
    RunResult run = runEncoder(joinArgs(
        m_intermediates, (out / "movie.avi").string(),
        " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
        "vbr=2:q=6 -channels 2 -vf scale=320:240 -srate 44100"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const MediaFacts facts = probe(out / "movie.avi");
    ASSERT_TRUE(facts.video) << facts.error;
    EXPECT_EQ(facts.video->frames, m_frames);
}

struct JoinCase {
    const char *name;
    const char *extension;
    const char *lavcopts;  // video options
    // "-oac pcm  " keeps the builder's trailing blanks for an encoder with no options.
    const char *audio;     // pieces 8 to 14 of the builder's text
    const char *channels;
    const char *rate;
    const char *format;  // as ffprobe names them
    const char *videoCodec;
    const char *audioCodec;
    const char *displayAspect;  // null where the container keeps none
};

// Lets gtest show a failing case by its name instead of its bytes.
std::ostream &operator<<(std::ostream &os, const JoinCase &c) {
    return os << c.name;
}

// Cases with "vbitrate=" or "abitrate=" and no value check that an empty bitrate is accepted, and
// ".xyz" checks that an unknown extension is written as AVI.
const JoinCase kJoins[] = {
    {"avi_mp3_vbr", ".avi", "vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect",
     "-oac mp3lame -lameopts vbr=2:q=6", "2", "44100", "avi", "mpeg4", "mp3", "4:3"},
    {"mpg_mp2_capped", ".mpg", "vcodec=mpeg1video:vbitrate=1200:mbd=2:autoaspect",
     "-oac lavc -lavcopts acodec=mp2:abitrate=128", "2", "44100", "mpeg", "mpeg1video", "mp2",
     "4:3"},
    // A DVD stream at the DVD's own rate. (At 192 and 160 kbit/s FFmpeg 5.1's program stream
    // reader returns one AC-3 packet twice, in ffmpeg's own DVD files as well.)
    {"vob_ac3", ".vob", "vcodec=mpeg2video:vbitrate=1500:mbd=2:aspect=16:9",
     "-oac lavc -lavcopts acodec=ac3:abitrate=224", "2", "48000", "mpeg", "mpeg2video", "ac3",
     "16:9"},
    {"mp4_mp3_cbr", ".mp4", "vcodec=mpeg4:vbitrate=800:mbd=2:aspect=16:9",
     "-oac mp3lame -lameopts cbr:br=128", "2", "44100", "mov,mp4,m4a,3gp,3g2,mj2", "mpeg4", "mp3",
     "16:9"},
    {"mov_pcm", ".mov", "vcodec=h264:vbitrate=800:mbd=2:autoaspect", "-oac pcm  ", "2", "44100",
     "mov,mp4,m4a,3gp,3g2,mj2", "h264", "pcm_s16le", "4:3"},
    {"wmv_wma", ".wmv", "vcodec=wmv2:vbitrate=800:mbd=2:autoaspect",
     "-oac lavc -lavcopts acodec=wmav2:abitrate=128", "2", "44100", "asf", "wmv2", "wmav2", "4:3"},
    {"asf_mp3_abr", ".asf", "vcodec=msmpeg4:vbitrate=800:mbd=2:autoaspect",
     "-oac mp3lame -lameopts abr:br=128", "2", "44100", "asf", "msmpeg4v3", "mp3", "4:3"},
    {"flv_mp3_vbr", ".flv", "vcodec=flv:vbitrate=800:mbd=2:autoaspect",
     "-oac mp3lame -lameopts vbr=2:q=4", "1", "22050", "flv", "flv1", "mp3", nullptr},
    {"avi_ac3_default_bitrates", ".avi", "vcodec=wmv1:vbitrate=:mbd=2:autoaspect",
     "-oac lavc -lavcopts acodec=ac3:abitrate=", "2", "48000", "avi", "wmv1", "ac3", "4:3"},
    {"avi_pcm_mono_mjpeg", ".avi", "vcodec=mjpeg:vbitrate=4000:mbd=2:autoaspect", "-oac pcm  ", "1",
     "44100", "avi", "mjpeg", "pcm_s16le", "4:3"},
    {"mp4_h264_aac", ".mp4", "vcodec=h264:vbitrate=:mbd=2:autoaspect",
     "-oac lavc -lavcopts acodec=aac:abitrate=96", "2", "44100", "mov,mp4,m4a,3gp,3g2,mj2", "h264",
     "aac", "4:3"},
    {"mkv_h264_aac", ".mkv", "vcodec=h264:vbitrate=800:mbd=2:autoaspect",
     "-oac lavc -lavcopts acodec=aac:abitrate=128", "2", "48000", "matroska,webm", "h264", "aac",
     "4:3"},
    {"mkv_mpeg4_mp3", ".mkv", "vcodec=mpeg4:vbitrate=800:mbd=2:aspect=16:9",
     "-oac mp3lame -lameopts cbr:br=128", "2", "44100", "matroska,webm", "mpeg4", "mp3", "16:9"},
    {"webm_vp9_opus", ".webm", "vcodec=vp9:vbitrate=800:mbd=2:autoaspect",
     "-oac lavc -lavcopts acodec=opus:abitrate=96", "2", "48000", "matroska,webm", "vp9", "opus",
     "4:3"},
    // Matroska keeps the display size in whole pixels: 16:9 over 320x240 shows as 427x240.
    {"webm_vp9_opus_mono_wide", ".webm", "vcodec=vp9:vbitrate=500:mbd=2:aspect=16:9",
     "-oac lavc -lavcopts acodec=opus:abitrate=48", "1", "48000", "matroska,webm", "vp9", "opus",
     "427:240"},
    {"other_extension_is_avi", ".xyz", "vcodec=msmpeg4v2:vbitrate=800:mbd=2:autoaspect",
     "-oac lavc -lavcopts acodec=mp3:abitrate=128", "2", "44100", "avi", "msmpeg4v2", "mp3", "4:3"},
};

// Taking Join as its base makes this suite run Join's setup again for its own statics.
class JoinTo : public Join, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinTo, WritesTheContainerCodecsSizeAndRateAsked) {
    const JoinCase &c = GetParam();
    TempDir out;
    const auto output = out / (std::string("movie") + c.extension);
    // avi_mp3_vbr gives " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac
    // mp3lame -lameopts vbr=2:q=6 -channels 2 -vf scale=320:240 -srate 44100".
    std::string options = std::string(" -ovc lavc -lavcopts ") + c.lavcopts + " " + c.audio +
                          " -channels " + c.channels + " -vf scale=320:240 -srate " + c.rate;
    RunResult run = runEncoder(joinArgs(m_intermediates, output.string(), options));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Any warning on standard error fails the case, not only a failed exit.
    EXPECT_EQ(run.err, "");

    const MediaFacts facts = probe(output);
    EXPECT_EQ(facts.formatName, c.format);
    ASSERT_TRUE(facts.video);
    ASSERT_TRUE(facts.audio);
    EXPECT_EQ(facts.video->codec, c.videoCodec);
    EXPECT_EQ(facts.video->width, 320);
    EXPECT_EQ(facts.video->height, 240);
    // The intermediates were made with -ofps 30, and the join keeps that rate.
    EXPECT_EQ(facts.video->frameRate, "30/1");
    EXPECT_EQ(facts.video->frames, m_frames);
    if (c.displayAspect) {
        EXPECT_EQ(facts.video->displayAspect, c.displayAspect);
    }
    EXPECT_EQ(facts.audio->codec, c.audioCodec);
    EXPECT_EQ(facts.audio->sampleRate, std::stoi(c.rate));
    EXPECT_EQ(facts.audio->channels, std::stoi(c.channels));
    // 7.5 s, allowing 0.1 s for each of the three inputs.
    EXPECT_NEAR(facts.duration, 3.0 + 2.5 + 2.0, 0.1 * 3);
    // An FLV output's repeated-tick complaints are already removed by decodeErrors.
    EXPECT_EQ(decodeErrors(output), "");
}

// Each case's name becomes its test name, so the names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Encoder, JoinTo, ::testing::ValuesIn(kJoins), [](const auto &info) {
    return std::string(info.param.name);
});

TEST_F(Join, WebmAndMkvDeclareTheirOwnDocumentType) {
    struct Case {
        const char *extension;
        const char *video;
        const char *audio;
        const char *docType;
    };
    // Two .mkv cases with the WebM codecs and with others show the document type follows the
    // extension, not the codecs.
    const Case cases[] = {{".webm", "vp9", "opus", "webm"},
                          {".mkv", "vp9", "opus", "matroska"},
                          {".mkv", "h264", "aac", "matroska"}};
    for (const Case &c : cases) {
        // Labels any failure with the case it came from, since the loop shares one test.
        SCOPED_TRACE(std::string(c.extension) + " " + c.video);
        TempDir out;
        const auto output = out / (std::string("movie") + c.extension);
        RunResult run = runEncoder(
            joinArgs(m_intermediates, output.string(),
                     std::string(" -ovc lavc -lavcopts vcodec=") + c.video +
                         ":vbitrate=800:mbd=2:autoaspect -oac lavc -lavcopts acodec=" + c.audio +
                         ":abitrate=96 -channels 2 -vf scale=320:240 -srate 48000"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(matroskaDocType(QString::fromStdString(output.string())), c.docType);
    }
}

// WebM holds no H.264: the encoder says so before it writes a byte.
TEST_F(Join, WebmRefusesH264) {
    TempDir out;
    const auto output = out / "movie.webm";
    RunResult run = runEncoder(
        joinArgs(m_intermediates, output.string(),
                 " -ovc lavc -lavcopts vcodec=h264:vbitrate=800:mbd=2:autoaspect -oac lavc "
                 "-lavcopts acodec=opus:abitrate=96 -channels 2 -vf scale=320:240 -srate 48000"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("a .webm file cannot hold h264 video"), std::string::npos) << run.err;
    // The output must not exist at all, not even as an empty file.
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Opus is decoded at 48 kHz whatever it was made from: a rate it does not take becomes 48 kHz
// instead of a failed job, and the sound still runs from the first joint to the end.
TEST_F(Join, OpusTakes48kHzForARateOfAnotherFamily) {
    TempDir out;
    const auto output = out / "movie.webm";
    RunResult run = runEncoder(
        joinArgs(m_intermediates, output.string(),
                 " -ovc lavc -lavcopts vcodec=vp9:vbitrate=800:mbd=2:autoaspect -oac lavc "
                 "-lavcopts acodec=opus:abitrate=96 -channels 2 -vf scale=320:240 -srate 44100"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const MediaFacts facts = probe(output);
    ASSERT_TRUE(facts.audio) << facts.error;
    EXPECT_EQ(facts.audio->codec, "opus");
    // 44100 was asked, yet the file holds 48 kHz.
    EXPECT_EQ(facts.audio->sampleRate, 48000);
    // The checked span ends just before 5.5 s, where the third intermediate, which has no sound of
    // its own, begins.
    EXPECT_TRUE(soundRunsOn(output, 0.1, 5.4));
}

}  // namespace
}  // namespace asapi::test
