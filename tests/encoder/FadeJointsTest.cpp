// -fadejoints from outside: clips of one bright colour and a steady tone, joined with and without
// the switch, in two phases into every output type and in one pass over sources with cuts. The
// output's pictures and sound are read back by their own times and compared with the same join
// without the switch: black and silent at each joint, about half a quarter second either side,
// untouched a second away, and of the same length.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CommandLines.h"
#include "Harness.h"

namespace asapi::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFps = 30;
constexpr int kSampleRate = 44100;

// The colour of the middle of one picture, and when it shows.
struct Shot {
    double time = 0;
    std::array<int, 3> rgb{};
};

// Every picture of the file in order, as ffmpeg decodes and times it: the mean colour of a
// 16 x 16 square in its middle.
std::vector<Shot> shotsOf(const fs::path &file) {
    const RunResult run = runProgram(
        "ffmpeg", {"-nostdin", "-hide_banner", "-nostats", "-i", file.string(), "-map", "0:v:0",
                   "-vf", "crop=16:16:(iw-16)/2:(ih-16)/2,scale=1:1:flags=area,showinfo",
                   "-fps_mode", "passthrough", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"});
    const std::vector<double> times = reportedTimes(run.err, "pts_time");
    std::vector<Shot> shots;
    if (run.exitCode != 0 || times.size() * 3 != run.out.size())
        return shots;
    for (size_t i = 0; i < times.size(); ++i) {
        Shot shot;
        shot.time = times[i];
        for (int c = 0; c < 3; ++c)
            shot.rgb[c] = static_cast<unsigned char>(run.out[i * 3 + c]);
        shots.push_back(shot);
    }
    return shots;
}

// The file's sound mixed to one channel, each sample where its timestamps place it.
std::vector<float> soundOf(const fs::path &file) {
    const RunResult run =
        runProgram("ffmpeg", {"-nostdin", "-v", "error", "-i", file.string(), "-map", "0:a:0",
                              "-af", "aresample=async=1:first_pts=0", "-ac", "1", "-ar",
                              std::to_string(kSampleRate), "-f", "f32le", "-"});
    std::vector<float> samples(run.out.size() / sizeof(float));
    std::memcpy(samples.data(), run.out.data(), samples.size() * sizeof(float));
    return samples;
}

// The sound's strength over the 20 ms around `seconds`.
double rmsAround(const std::vector<float> &sound, double seconds) {
    const auto from = static_cast<size_t>(std::max(0.0, (seconds - 0.01) * kSampleRate));
    const auto to = std::min(sound.size(), static_cast<size_t>((seconds + 0.01) * kSampleRate));
    if (to <= from)
        return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(sound[i]) * sound[i];
    return std::sqrt(sum / double(to - from));
}

// A picture of the output, counted at 30 fps, and how strongly it and the sound at its time show.
struct Mark {
    int frame;
    double gain;
};

// A joint at frame 60 between two clips of 2 s.
const std::vector<Mark> kOneJoint = {{30, 1}, {53, 7 / 15.0}, {60, 0}, {67, 7 / 15.0}, {90, 1}};

// The faded output against the plain one at each mark, and both of one length.
void expectFades(const fs::path &plain, const fs::path &faded, const std::vector<Mark> &marks) {
    const std::vector<Shot> plainShots = shotsOf(plain);
    const std::vector<Shot> fadedShots = shotsOf(faded);
    ASSERT_FALSE(plainShots.empty()) << plain;
    ASSERT_EQ(fadedShots.size(), plainShots.size()) << "the pictures' count changed";
    const std::vector<float> plainSound = soundOf(plain);
    const std::vector<float> fadedSound = soundOf(faded);
    ASSERT_FALSE(plainSound.empty()) << plain;
    EXPECT_NEAR(double(fadedSound.size()), double(plainSound.size()), kSampleRate / kFps)
        << "the sound's length changed";
    EXPECT_NEAR(probe(faded).duration, probe(plain).duration, 1.0 / kFps);

    for (const Mark &mark : marks) {
        SCOPED_TRACE("frame " + std::to_string(mark.frame) + ", gain " + std::to_string(mark.gain));
        ASSERT_LT(size_t(mark.frame), plainShots.size());
        const Shot &was = plainShots[mark.frame];
        const Shot &is = fadedShots[mark.frame];
        EXPECT_NEAR(is.time, was.time, 0.001);
        // The brightest of red, green and blue in the plain picture: RGB's black is 0 whatever
        // range the pixels had.
        const int c = int(std::max_element(was.rgb.begin(), was.rgb.end()) - was.rgb.begin());
        ASSERT_GE(was.rgb[c], 150) << "the plain picture is not bright there";
        if (mark.gain == 0) {
            EXPECT_LE(*std::max_element(is.rgb.begin(), is.rgb.end()), 10)
                << is.rgb[0] << " " << is.rgb[1] << " " << is.rgb[2];
        } else if (mark.gain == 1) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(is.rgb[i], was.rgb[i], 6) << "component " << i;
        } else {
            EXPECT_NEAR(is.rgb[c] / double(was.rgb[c]), mark.gain, 0.1);
        }

        const double plainRms = rmsAround(plainSound, was.time);
        const double fadedRms = rmsAround(fadedSound, is.time);
        ASSERT_GT(plainRms, 0.02) << "the plain sound is not steady there";
        if (mark.gain == 0)
            EXPECT_LT(fadedRms, 0.05 * plainRms) << fadedRms << " against " << plainRms;
        else
            EXPECT_NEAR(fadedRms / plainRms, mark.gain, 0.1) << fadedRms << " against " << plainRms;
    }
}

// The outputs of the joining as the option builder writes them, at the clips' own size.
struct FadeOutput {
    const char *name;
    const char *extension;
    const char *options;
};

std::ostream &operator<<(std::ostream &os, const FadeOutput &o) {
    return os << o.name;
}

const FadeOutput kOutputs[] = {
    {"avi_mpeg4_ac3", ".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=ac3:abitrate=192 -channels 2 -vf scale=160:120 -srate 48000"},
    {"avi_mpeg4_mp3", ".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:autoaspect -oac mp3lame -lameopts "
     "vbr=2:q=4 -channels 2 -vf scale=160:120 -srate 44100"},
    {"avi_mpeg4_pcm", ".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:autoaspect -oac pcm -channels 2 -vf "
     "scale=160:120 -srate 44100"},
    // Full-range pixels: black's luma is 0, not 16.
    {"avi_mjpeg_pcm", ".avi",
     " -ovc lavc -lavcopts vcodec=mjpeg:autoaspect -oac pcm -channels 2 -vf scale=160:120 -srate "
     "44100"},
    {"mpg_mpeg1_mp2", ".mpg",
     " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1150:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100"},
    {"mp4_h264_aac", ".mp4",
     " -ovc lavc -lavcopts vcodec=h264:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100"},
    {"mov_mpeg4_aac", ".mov",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100"},
    {"wmv_wmv2_wma", ".wmv",
     " -ovc lavc -lavcopts vcodec=wmv2:vbitrate=1000:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=wmav2:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100"},
    {"asf_wmv2_wma", ".asf",
     " -ovc lavc -lavcopts vcodec=wmv2:vbitrate=768:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=wmav2:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100"},
    {"vob_mpeg2_ac3", ".vob",
     " -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=6000:mbd=2:aspect=4:3 -oac lavc -lavcopts "
     "acodec=ac3:abitrate=224 -channels 2 -vf scale=160:120 -srate 48000"},
    {"flv_flv1_mp3", ".flv",
     " -ovc lavc -lavcopts vcodec=flv:vbitrate=600:mbd=2:autoaspect -oac mp3lame -lameopts "
     "vbr=2:q=5 -channels 2 -vf scale=160:120 -srate 44100"},
    {"mkv_h264_aac", ".mkv",
     " -ovc lavc -lavcopts vcodec=h264:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100"},
    {"webm_vp9_opus", ".webm",
     " -ovc lavc -lavcopts vcodec=vp9:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=opus:abitrate=96 -channels 2 -vf scale=160:120 -srate 48000"},
};

// Runs the encoder, which must write its output without a word.
void encode(const std::vector<std::string> &args) {
    const RunResult run = runEncoder(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

std::vector<std::string> withFades(std::vector<std::string> args) {
    args.push_back("-fadejoints");
    return args;
}

// The two clips converted once, as the job converts them before it joins.
class FadeJointsInTheJoin : public ::testing::TestWithParam<FadeOutput> {
protected:
    static void SetUpTestSuite() {
        m_dir = std::make_unique<TempDir>();
        m_intermediates.clear();
        for (int i = 0; i < 2; ++i) {
            const std::string out = (*m_dir / (std::to_string(i) + ".avi")).string();
            const RunResult run = runEncoder(conversionArgs(
                media("bright_" + std::to_string(i) + ".mov").string(), out, "160:120"));
            ASSERT_EQ(run.exitCode, 0) << run.err;
            m_intermediates.push_back(out);
        }
    }
    static void TearDownTestSuite() {
        m_intermediates.clear();
        m_dir.reset();
    }

    static std::unique_ptr<TempDir> m_dir;
    static std::vector<std::string> m_intermediates;
};

std::unique_ptr<TempDir> FadeJointsInTheJoin::m_dir;
std::vector<std::string> FadeJointsInTheJoin::m_intermediates;

TEST_P(FadeJointsInTheJoin, PicturesAndSoundFadeThroughBlackAtTheJointOnly) {
    const FadeOutput &o = GetParam();
    ASSERT_EQ(m_intermediates.size(), 2u);
    TempDir dir;
    const fs::path plain = dir / (std::string("plain") + o.extension);
    const fs::path faded = dir / (std::string("faded") + o.extension);
    encode(joinArgs(m_intermediates, plain.string(), o.options));
    encode(withFades(joinArgs(m_intermediates, faded.string(), o.options)));
    if (HasFailure())
        return;
    EXPECT_EQ(decodeErrors(faded), "");
    expectFades(plain, faded, kOneJoint);
}

INSTANTIATE_TEST_SUITE_P(Encoder,
                         FadeJointsInTheJoin,
                         ::testing::ValuesIn(kOutputs),
                         [](const auto &info) { return std::string(info.param.name); });

// One pass over the sources: two clips of 2 s at 30 fps around a wide clip of 3 s at 25 fps,
// whose cut decides where the second joint falls.
struct OnePassCase {
    const char *name;
    std::vector<std::string> cut;  // -ss and -endpos of the middle clip
    const FadeOutput &output;
    std::vector<Mark> marks;
};

std::ostream &operator<<(std::ostream &os, const OnePassCase &c) {
    return os << c.name;
}

// The middle clip from 0.5 s for 1.5 s: joints at frames 60 and 105. Uncut, the second would be at
// 150.
const std::vector<Mark> kCutMiddle = {{30, 1},  {53, 7 / 15.0}, {60, 0},  {67, 7 / 15.0},
                                      {82, 1},  {98, 7 / 15.0}, {105, 0}, {112, 7 / 15.0},
                                      {135, 1}, {150, 1}};
// The middle clip's first 0.6 s: joints at frames 60 and 78; it fades in over 0.3 s (9 frames)
// and out over as much, its neighbours over their own half second.
const std::vector<Mark> kShortMiddle = {{53, 7 / 15.0}, {60, 0}, {64, 4 / 9.0},  {69, 1},
                                        {73, 5 / 9.0},  {78, 0}, {85, 7 / 15.0}, {108, 1}};

const OnePassCase kOnePass[] = {
    {"cut_middle_into_mp4", {"-ss", "0.5", "-endpos", "1.5"}, kOutputs[5], kCutMiddle},
    {"cut_middle_into_avi_mp3", {"-ss", "0.5", "-endpos", "1.5"}, kOutputs[1], kCutMiddle},
    {"short_middle_into_mpg", {"-endpos", "0.6"}, kOutputs[4], kShortMiddle},
};

class FadeJointsInOnePass : public ::testing::TestWithParam<OnePassCase> {};

TEST_P(FadeJointsInOnePass, TheFadesFollowTheCutJoints) {
    const OnePassCase &c = GetParam();
    TempDir dir;
    // The sources as the program lists them in one pass, each cut before it.
    auto onePass = [&](const fs::path &output) {
        std::vector<std::string> args = {media("bright_0.mov").string()};
        args.insert(args.end(), c.cut.begin(), c.cut.end());
        args.push_back(media("bright_wide.mp4").string());
        args.push_back(media("bright_1.mov").string());
        return joinArgs(args, output.string(), std::string(c.output.options) + " -ofps 30");
    };
    const fs::path plain = dir / (std::string("plain") + c.output.extension);
    const fs::path faded = dir / (std::string("faded") + c.output.extension);
    encode(onePass(plain));
    encode(withFades(onePass(faded)));
    if (HasFailure())
        return;
    expectFades(plain, faded, c.marks);
}

INSTANTIATE_TEST_SUITE_P(Encoder,
                         FadeJointsInOnePass,
                         ::testing::ValuesIn(kOnePass),
                         [](const auto &info) { return std::string(info.param.name); });

// Every decoded picture and piece of sound, by its hash, time and size.
std::string decodedFrames(const fs::path &file) {
    return runProgram("ffmpeg", {"-nostdin", "-v", "error", "-i", file.string(), "-map", "0", "-f",
                                 "framemd5", "-"})
        .out;
}

TEST(FadeJoints, OneInputHasNoJointAndIsLeftAsItIs) {
    TempDir dir;
    const std::vector<std::string> source = {media("bright_wide.mp4").string()};
    const std::string options = std::string(kOutputs[5].options) + " -ofps 30";
    const fs::path plain = dir / "plain.mp4";
    const fs::path faded = dir / "faded.mp4";
    encode(joinArgs(source, plain.string(), options));
    encode(withFades(joinArgs(source, faded.string(), options)));
    if (HasFailure())
        return;
    const std::string frames = decodedFrames(plain);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(decodedFrames(faded), frames);
    EXPECT_EQ(probe(faded).duration, probe(plain).duration);
}

TEST(FadeJoints, ACopyRefusesTheSwitchAndWritesNothing) {
    TempDir dir;
    const fs::path output = dir / "joined.mp4";
    const RunResult run =
        runEncoder({media("copy_0.mp4").string(), media("copy_1.mp4").string(), "-o",
                    output.string(), "-ovc", "copy", "-oac", "copy", "-fadejoints"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "asapi: error: '-fadejoints' cannot go with -ovc copy -oac copy: a copy keeps the "
              "pictures and the sound as they are\n");
    EXPECT_FALSE(fs::exists(output));
}

}  // namespace
}  // namespace asapi::test
