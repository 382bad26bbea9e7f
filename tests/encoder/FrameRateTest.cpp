// The output's frame rate: exactly the one asked, NTSC's fractions included, and pictures that
// come at irregular times placed by their times on that constant rate, in step with the sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <regex>

#include "CommandLines.h"
#include "Harness.h"

namespace asapi::test {
namespace {

// The stream's rates as ffprobe gives them: "r_frame_rate,avg_frame_rate".
std::string videoRates(const std::filesystem::path &file) {
    RunResult run = runProgram(
        "ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                    "stream=r_frame_rate,avg_frame_rate", "-of", "csv=p=0", file.string()});
    std::string rates = run.out;
    while (!rates.empty() && (rates.back() == '\n' || rates.back() == '\r'))
        rates.pop_back();
    return run.exitCode == 0 ? rates : "ffprobe failed: " + run.err;
}

std::string mp4Options(const std::string &rate) {
    return " -ovc lavc -lavcopts vcodec=h264:vbitrate=800:mbd=2:autoaspect -oac lavc -lavcopts "
           "acodec=aac:abitrate=128 -channels 2 -vf scale=160:120 -srate 48000 -ofps " +
           rate;
}

struct RateCase {
    const char *name;
    const char *ofps;
    const char *rate;  // as ffprobe writes it
    double fps;
};

std::ostream &operator<<(std::ostream &os, const RateCase &c) {
    return os << "-ofps " << c.ofps;
}

const RateCase kRates[] = {
    {"ntsc", "30000/1001", "30000/1001", 30000.0 / 1001},
    {"film", "24", "24/1", 24},
    {"pal", "25", "25/1", 25},
    {"pal_doubled", "50", "50/1", 50},
    {"sixty", "60", "60/1", 60},
};

class OutputRate : public ::testing::TestWithParam<RateCase> {};

// The 3 s input at 25 fps, written in one pass.
TEST_P(OutputRate, IsExactlyTheOneAskedInAnH264Mp4) {
    const RateCase &c = GetParam();
    TempDir dir;
    const auto output = dir / "out.mp4";
    RunResult run =
        runEncoder(joinArgs({media("h264_aac.mp4").string()}, output.string(), mp4Options(c.ofps)));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(videoRates(output), std::string(c.rate) + "," + c.rate);
    const MediaFacts facts = probe(output);
    ASSERT_TRUE(facts.video) << facts.error;
    EXPECT_EQ(facts.video->frames, std::llround(3.0 * c.fps));
}

// Intermediates made at the rate, and their join, which takes the rate of its first input.
TEST_P(OutputRate, IsExactlyTheOneAskedInTheIntermediatesAndTheirJoin) {
    const RateCase &c = GetParam();
    TempDir dir;
    std::vector<std::string> intermediates;
    long frames = 0;
    for (const char *clip : {"h264_aac.mp4", "mpeg4_pcm.mov"}) {
        const std::string out = (dir / (std::to_string(intermediates.size()) + ".avi")).string();
        RunResult run = runEncoder(conversionArgs(media(clip).string(), out, "160:120", c.ofps));
        ASSERT_EQ(run.exitCode, 0) << clip << ": " << run.err;
        EXPECT_EQ(videoRates(out), std::string(c.rate) + "," + c.rate) << clip;
        const MediaFacts facts = probe(out);
        ASSERT_TRUE(facts.video) << facts.error;
        frames += facts.video->frames;
        intermediates.push_back(out);
    }
    const auto output = dir / "movie.mp4";
    RunResult run = runEncoder(joinArgs(
        intermediates, output.string(),
        " -ovc lavc -lavcopts vcodec=h264:vbitrate=800:mbd=2:autoaspect -oac lavc -lavcopts "
        "acodec=aac:abitrate=128 -channels 2 -vf scale=160:120 -srate 48000"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(videoRates(output), std::string(c.rate) + "," + c.rate);
    const MediaFacts facts = probe(output);
    ASSERT_TRUE(facts.video) << facts.error;
    EXPECT_EQ(facts.video->frames, frames);
}

INSTANTIATE_TEST_SUITE_P(Encoder, OutputRate, ::testing::ValuesIn(kRates), [](const auto &info) {
    return std::string(info.param.name);
});

// What a decode of the output shows: when each picture starts, the pictures that turn white
// after one that is not, and where the sound comes out of a silence of 50 ms or more (the codecs'
// ringing after a beep leaves shorter ones).
struct FlashesAndBeeps {
    std::vector<double> frameTimes;
    std::vector<double> flashes;
    std::vector<double> beeps;
};

FlashesAndBeeps flashesAndBeeps(const std::filesystem::path &file) {
    RunResult run =
        runProgram("ffmpeg", {"-nostdin", "-hide_banner", "-nostats", "-i", file.string(), "-vf",
                              "signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=-", "-af",
                              "silencedetect=n=-50dB:d=0.05", "-f", "null", "-"});
    FlashesAndBeeps found;
    const std::regex picture(R"(pts_time:([0-9.]+)\s+lavfi\.signalstats\.YAVG=([0-9.]+))");
    bool white = false;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), picture);
         it != std::sregex_iterator(); ++it) {
        const double time = std::stod((*it)[1]);
        const bool nowWhite = std::stod((*it)[2]) > 150;
        found.frameTimes.push_back(time);
        if (nowWhite && !white)
            found.flashes.push_back(time);
        white = nowWhite;
    }
    // A silence that lasts to the end of the sound ends there, not at a beep.
    const std::vector<double> ends = reportedTimes(run.err, "silence_end");
    const std::vector<double> starts = reportedTimes(run.err, "silence_start");
    for (double end : ends)
        if (std::any_of(starts.begin(), starts.end(), [&](double start) { return start > end; }))
            found.beeps.push_back(end);
    return found;
}

struct PlacementCase {
    const char *name;
    const char *convertAt;  // null: one pass over the clips
    const char *rate;
};

std::ostream &operator<<(std::ostream &os, const PlacementCase &c) {
    return os << c.name;
}

const PlacementCase kPlacements[] = {
    {"two_phases_at_30", "30", "30"},
    {"two_phases_at_60", "60", "60"},
    {"converted_at_30_joined_at_60", "30", "60"},
    {"one_pass_at_30", nullptr, "30"},
    {"one_pass_at_60", nullptr, "60"},
};

class IrregularPictures : public ::testing::TestWithParam<PlacementCase> {};

// A grey silent clip of 2 s, then a minute whose pictures come at irregular times (21 to 36 a
// second, each up to 4 ms off its grid) with a flash and a beep every 10 s. Counted by frames
// instead of by their times, the pictures would run seconds ahead of the sound by the end.
TEST_P(IrregularPictures, ArePlacedByTheirTimesInStepWithTheSound) {
    const PlacementCase &c = GetParam();
    TempDir dir;
    std::vector<std::string> inputs = {media("grey_silent.mp4").string(),
                                       media("flashes_vfr.mp4").string()};
    if (c.convertAt) {
        for (std::string &input : inputs) {
            const std::string out = (dir / (std::to_string(&input - &inputs[0]) + ".avi")).string();
            RunResult run = runEncoder(conversionArgs(input, out, "160:120", c.convertAt));
            ASSERT_EQ(run.exitCode, 0) << input << ": " << run.err;
            input = out;
        }
    }
    const auto output = dir / "movie.mp4";
    RunResult run = runEncoder(joinArgs(inputs, output.string(), mp4Options(c.rate)));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const double fps = std::stod(c.rate);
    EXPECT_EQ(videoRates(output), std::string(c.rate) + "/1," + c.rate + "/1");

    const FlashesAndBeeps found = flashesAndBeeps(output);
    // A constant rate: every picture at its own frame's time, and the whole as long as the clips.
    ASSERT_FALSE(found.frameTimes.empty());
    for (size_t i = 0; i < found.frameTimes.size(); ++i)
        ASSERT_NEAR(found.frameTimes[i], i / fps, 0.001) << "picture " << i;
    EXPECT_NEAR(found.frameTimes.size() / fps, 2 + 61, 0.1);

    ASSERT_EQ(found.flashes.size(), 7u);
    ASSERT_EQ(found.beeps.size(), 7u);
    for (size_t k = 0; k < found.flashes.size(); ++k) {
        SCOPED_TRACE("flash " + std::to_string(k) + " of the clip");
        // The sound keeps its own times, never stretched to the pictures.
        EXPECT_NEAR(found.beeps[k], 2 + 10.0 * k, 0.005);
        EXPECT_NEAR(found.flashes[k], found.beeps[k], 1 / fps + 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(Encoder,
                         IrregularPictures,
                         ::testing::ValuesIn(kPlacements),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace asapi::test
