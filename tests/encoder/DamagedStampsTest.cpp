// Inputs whose stamps jump an hour ahead in the middle, as damaged recordings do: the output
// keeps the clip's real length, with sound and pictures in step, whether the clip is converted
// on its own or joined with another in one pass. Believed, the jump would add an hour of
// frozen picture or silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <regex>

#include "CommandLines.h"
#include "Harness.h"

namespace asapi::test {
namespace {

struct JumpCase {
    const char *name;
    const char *file;
    double seconds;  // its real length
};

std::ostream &operator<<(std::ostream &os, const JumpCase &c) {
    return os << c.name;
}

const JumpCase kJumps[] = {
    {"program_stream", "stamps_jump.mpg", 3.0},
    {"transport_stream", "stamps_jump.ts", 3.0},
    {"program_stream_sound_only", "sound_stamps_jump.mpg", 3.0},
};

// A picture at 30 fps; the sound may end a frame or two from the pictures, as the encoder's
// frames fall.
constexpr double kFrame = 1 / 30.0;

void expectLength(const std::filesystem::path &output, double seconds) {
    const MediaFacts out = probe(output);
    ASSERT_TRUE(out.video) << out.error;
    ASSERT_TRUE(out.audio) << out.error;
    EXPECT_NEAR(out.video->duration, seconds, 1.0);
    EXPECT_NEAR(out.audio->duration, seconds, 1.0);
    EXPECT_NEAR(out.video->frames, seconds * 30, 30);
    EXPECT_NEAR(out.audio->duration, out.video->duration, 3 * kFrame);
}

class StampsJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(StampsJump, ConversionKeepsTheRealLength) {
    const JumpCase &c = GetParam();
    TempDir dir;
    const auto output = dir / "0.avi";
    RunResult run = runEncoder(conversionArgs(media(c.file).string(), output.string(), "160:120"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    expectLength(output, c.seconds);
}

TEST_P(StampsJump, OnePassKeepsTheRealLength) {
    const JumpCase &c = GetParam();
    TempDir dir;
    const auto output = dir / "movie.avi";
    // The damaged clip between two good ones: the one after it starts where it really ends.
    const std::string good = media("h264_aac.mp4").string();
    std::vector<std::string> args = joinArgs(
        {good, media(c.file).string(), good}, output.string(),
        " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
        "vbr=2:q=6 -channels 2 -vf scale=160:120 -srate 44100");
    args.push_back("-ofps");
    args.push_back("30");
    RunResult run = runEncoder(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    expectLength(output, 3.0 + c.seconds + 3.0);
}

// The window asks how long a clip plays before it plans a job: the real length, and that the
// stamps are damaged, where the container would say an hour.
TEST_P(StampsJump, LengthQuestionGivesTheRealLength) {
    const JumpCase &c = GetParam();
    RunResult run = runEncoder({"-length", media(c.file).string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    static const std::regex kAnswer(R"(length: (\d+\.\d{3})\nstamps: damaged\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(run.out, match, kAnswer)) << run.out;
    EXPECT_NEAR(std::stod(match[1]), c.seconds, 0.5);
}

// An undamaged clip: the container's own length, and no word of damage, in a container whose
// length comes from its stamps as in one that says it.
TEST(LengthQuestion, UndamagedClipsGiveTheirOwnLength) {
    for (const char *clip : {"h264_aac.mp4", "mpeg2_mp2.mpg"}) {
        SCOPED_TRACE(clip);
        RunResult run = runEncoder({"-length", media(clip).string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        static const std::regex kAnswer(R"(length: (\d+\.\d{3})\n)");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(run.out, match, kAnswer)) << run.out;
        const MediaFacts facts = probe(media(clip));
        ASSERT_TRUE(facts.video) << facts.error;
        EXPECT_NEAR(std::stod(match[1]), facts.duration, 0.1);
    }
}

// The share of the work that a conversion's progress lines give, "( 41%)".
std::optional<int> progressPercent(const std::string &line) {
    static const std::regex kPercent(R"(\(\s*(\d+)%\))");
    std::smatch match;
    if (!std::regex_search(line, match, kPercent))
        return std::nullopt;
    return std::stoi(match[1]);
}

// The length that the progress lines go by is the stamps' steady progress: their shares follow
// the position over the real length and end at 100%. The container works its length out from
// the same stamps and says an hour: every line would say 0%.
TEST_P(StampsJump, ConversionProgressGoesByTheRealLength) {
    const JumpCase &c = GetParam();
    TempDir dir;
    RunResult run =
        runEncoder(conversionArgs(media(c.file).string(), (dir / "0.avi").string(), "160:120"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = progressLines(run.out);
    ASSERT_GE(lines.size(), 2u) << run.out;
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        const std::optional<double> position = joinerPosition(line);
        const std::optional<int> percent = progressPercent(line);
        ASSERT_TRUE(position && percent);
        EXPECT_NEAR(*percent, std::clamp(*position / c.seconds * 100, 0.0, 100.0), 5);
    }
    EXPECT_EQ(progressPercent(lines.back()), 100);
}

INSTANTIATE_TEST_SUITE_P(Encoder, StampsJump, ::testing::ValuesIn(kJumps), [](const auto &info) {
    return std::string(info.param.name);
});

// Not damage: sound that drops out for 8 s under steady pictures leaves 8 s of silence, and the
// sound after it plays with its pictures, as before the stamps were judged.
TEST(Encoder, SoundLostForAWhileUnderSteadyPicturesLeavesSilence) {
    TempDir dir;
    const auto output = dir / "0.avi";
    RunResult run =
        runEncoder(conversionArgs(media("sound_lost.mpg").string(), output.string(), "160:120"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const MediaFacts out = probe(output);
    ASSERT_TRUE(out.video) << out.error;
    ASSERT_TRUE(out.audio) << out.error;
    EXPECT_NEAR(out.video->duration, 10.0, 3 * kFrame);
    EXPECT_NEAR(out.audio->duration, out.video->duration, 3 * kFrame);
    const std::string silence = filterReport(output, "-af", "silencedetect=n=-50dB:d=0.5");
    const auto starts = reportedTimes(silence, "silence_start");
    const auto ends = reportedTimes(silence, "silence_end");
    ASSERT_EQ(starts.size(), 1u) << silence;
    ASSERT_EQ(ends.size(), 1u) << silence;
    EXPECT_NEAR(starts[0], 1.0, 0.1);
    EXPECT_NEAR(ends[0], 9.0, 0.1);
}

}  // namespace
}  // namespace asapi::test
