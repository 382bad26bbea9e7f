// Sources of 10 bits a colour (H.264, HEVC and VP9, as cameras and phones record them) go into
// every output that the shipped profiles make, in both of the program's ways: converted and then
// joined, and in one pass. The outputs decode cleanly and show the colours that the same bars in
// 8 bits give.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>

#include "CommandLines.h"
#include "Harness.h"

namespace asapi::test {
namespace {

// The shipped profiles' outputs with their own options, at a small frame size.
struct ShippedOutput {
    const char *name;
    const char *extension;
    const char *options;
};

const ShippedOutput kShippedOutputs[] = {
    {"avi_mpeg4_ac3", ".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=ac3:abitrate=192 -channels 2 -vf scale=320:240 -srate 48000"},
    {"avi_mpeg4_mp3", ".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:autoaspect -oac mp3lame -lameopts "
     "vbr=2:q=4 -channels 2 -vf scale=320:240 -srate 44100"},
    {"mpg_mpeg1_mp2", ".mpg",
     " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1150:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"mp4_h264_aac", ".mp4",
     " -ovc lavc -lavcopts vcodec=h264:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"mov_mpeg4_aac", ".mov",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"wmv_wmv2_wma", ".wmv",
     " -ovc lavc -lavcopts vcodec=wmv2:vbitrate=1000:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=wmav2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"asf_wmv2_wma", ".asf",
     " -ovc lavc -lavcopts vcodec=wmv2:vbitrate=768:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=wmav2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"vob_mpeg2_ac3", ".vob",
     " -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=6000:mbd=2:aspect=4:3 -oac lavc -lavcopts "
     "acodec=ac3:abitrate=224 -channels 2 -vf scale=320:240 -srate 48000"},
    {"flv_flv1_mp3", ".flv",
     " -ovc lavc -lavcopts vcodec=flv:vbitrate=600:mbd=2:autoaspect -oac mp3lame -lameopts "
     "vbr=2:q=5 -channels 2 -vf scale=320:240 -srate 44100"},
    {"mkv_h264_aac", ".mkv",
     " -ovc lavc -lavcopts vcodec=h264:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"webm_vp9_opus", ".webm",
     " -ovc lavc -lavcopts vcodec=vp9:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=opus:abitrate=96 -channels 2 -vf scale=320:240 -srate 48000"},
};

// A source of colour bars, 320x240, 1 s; make_media.sh makes it where the local ffmpeg has the
// encoder.
struct BarsSource {
    const char *name;
    const char *file;
    const char *encoder;
};

const BarsSource kEightBits = {"h264_8bit", "bars_8bit.mp4", "libx264"};
const BarsSource kTenBits[] = {
    {"h264_10bit", "bars_h264_10bit.mp4", "libx264"},
    {"hevc_10bit", "bars_hevc_10bit.mp4", "libx265"},
    {"vp9_10bit", "bars_vp9_10bit.webm", "libvpx-vp9"},
};

// The mean Y, U and V over the middle of each of the seven upper bars of one picture.
struct Bars {
    std::array<std::array<double, 3>, 7> mean{};
};

std::ostream &operator<<(std::ostream &os, const Bars &bars) {
    for (const auto &bar : bars.mean)
        os << "(" << bar[0] << " " << bar[1] << " " << bar[2] << ") ";
    return os;
}

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The bars of a yuv444p picture at the frame size.
Bars barsOf(const std::string &picture) {
    const size_t plane = static_cast<size_t>(kWidth) * kHeight;
    Bars bars;
    for (int bar = 0; bar < 7; ++bar) {
        // Away from the edges, where the colours of two bars blend in 4:2:0 and in the codecs.
        const int left = bar * kWidth / 7 + 8;
        const int right = (bar + 1) * kWidth / 7 - 8;
        for (int p = 0; p < 3; ++p) {
            double sum = 0;
            int count = 0;
            for (int y = kHeight / 10; y < kHeight / 2; ++y) {
                for (int x = left; x < right; ++x) {
                    sum += static_cast<unsigned char>(picture[p * plane + y * kWidth + x]);
                    ++count;
                }
            }
            bars.mean[bar][p] = sum / count;
        }
    }
    return bars;
}

// The bars of the pictures with these numbers, in one decode; empty when they cannot be read.
std::vector<Bars> barsOfPictures(const std::filesystem::path &file,
                                 const std::vector<int> &numbers) {
    std::string select;
    for (int n : numbers)
        select += (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(n) + ")";
    RunResult run = runProgram(
        "ffmpeg", {"-nostdin", "-v", "error", "-i", file.string(), "-vf", "select=" + select,
                   "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "yuv444p", "-"});
    const size_t size = 3 * static_cast<size_t>(kWidth) * kHeight;
    if (run.exitCode != 0 || run.out.size() != numbers.size() * size)
        return {};
    std::vector<Bars> bars;
    for (size_t i = 0; i < numbers.size(); ++i)
        bars.push_back(barsOf(run.out.substr(i * size, size)));
    return bars;
}

// Every mean of `bars` within `tolerance` of `expected`.
::testing::AssertionResult barsMatch(const Bars &bars, const Bars &expected, double tolerance) {
    for (int bar = 0; bar < 7; ++bar)
        for (int p = 0; p < 3; ++p)
            if (std::abs(bars.mean[bar][p] - expected.mean[bar][p]) > tolerance)
                return ::testing::AssertionFailure()
                       << "bar " << bar << ", plane "
                       << "YUV"[p] << ": " << bars.mean[bar][p] << " against "
                       << expected.mean[bar][p] << "\n  got      " << bars << "\n  expected "
                       << expected;
    return ::testing::AssertionSuccess();
}

// The sources that the local ffmpeg could make, the 8-bit bars first; the reason for any left
// out, for a skip once the others are checked.
struct Sources {
    std::vector<BarsSource> present;
    std::string missing;
};

Sources barsSources() {
    Sources sources{{kEightBits}, {}};
    for (const BarsSource &source : kTenBits) {
        if (std::filesystem::exists(media(source.file)))
            sources.present.push_back(source);
        else
            sources.missing += std::string(sources.missing.empty() ? "" : "; ") + "no " +
                               source.name + " bars: the local ffmpeg has no " + source.encoder +
                               " encoder to make them";
    }
    return sources;
}

// The bars as made, in 8 bits: what every output is held to.
std::optional<Bars> madeBars() {
    const auto bars = barsOfPictures(media(kEightBits.file), {12});
    if (bars.size() != 1)
        return std::nullopt;
    return bars[0];
}

// Joins the inputs, a second of bars each, the 8-bit ones first, into the output at 30 fps: it
// decodes cleanly, and each second shows the colours of the bars as made and of the first second,
// which came out of the same encoders from 8 bits.
void checkJoin(const ShippedOutput &shipped,
               const std::vector<std::string> &inputs,
               const std::vector<BarsSource> &sources,
               const std::string &extraOptions,
               const TempDir &dir) {
    const std::optional<Bars> made = madeBars();
    ASSERT_TRUE(made) << "cannot read the bars of " << kEightBits.file;
    const auto output = dir / (std::string("movie_") + shipped.name + shipped.extension);
    RunResult run = runEncoder(joinArgs(inputs, output.string(), shipped.options + extraOptions));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(decodeErrors(output), "");
    std::vector<int> middles;
    for (size_t i = 0; i < inputs.size(); ++i)
        middles.push_back(static_cast<int>(30 * i + 15));
    const std::vector<Bars> bars = barsOfPictures(output, middles);
    ASSERT_EQ(bars.size(), inputs.size()) << "cannot read the pictures of " << output;
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(std::string("the bars of ") + sources[i].name);
        // The codec's loss against the bars as made; each source against the 8-bit one.
        EXPECT_TRUE(barsMatch(bars[i], *made, 4));
        EXPECT_TRUE(barsMatch(bars[i], bars[0], 2.5));
    }
}

std::ostream &operator<<(std::ostream &os, const ShippedOutput &o) {
    return os << o.name;
}

class DeepColour : public ::testing::TestWithParam<ShippedOutput> {};

// The program's one pass, at the rate that it gives one.
TEST_P(DeepColour, InOnePassDecodesCleanlyInTheSameColours) {
    const Sources sources = barsSources();
    std::vector<std::string> inputs;
    for (const BarsSource &source : sources.present)
        inputs.push_back(media(source.file).string());
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(checkJoin(GetParam(), inputs, sources.present, " -ofps 30", dir));
    if (!sources.missing.empty())
        GTEST_SKIP() << sources.missing;
}

INSTANTIATE_TEST_SUITE_P(Encoder,
                         DeepColour,
                         ::testing::ValuesIn(kShippedOutputs),
                         [](const auto &info) { return std::string(info.param.name); });

// The program's two phases: the conversions make 8-bit intermediates of every source, once, and
// their join goes into every output.
TEST(Encoder, DeepColourConvertedThenJoinedIntoEveryShippedOutputKeepsTheColours) {
    const Sources sources = barsSources();
    TempDir dir;
    std::vector<std::string> intermediates;
    for (const BarsSource &source : sources.present) {
        const std::string out = (dir / (std::string(source.name) + ".avi")).string();
        RunResult run = runEncoder(conversionArgs(media(source.file).string(), out, "320:240"));
        ASSERT_EQ(run.exitCode, 0) << source.file << ": " << run.err;
        intermediates.push_back(out);
    }
    for (const ShippedOutput &shipped : kShippedOutputs) {
        SCOPED_TRACE(shipped.name);
        ASSERT_NO_FATAL_FAILURE(checkJoin(shipped, intermediates, sources.present, "", dir));
    }
    if (!sources.missing.empty())
        GTEST_SKIP() << sources.missing;
}

}  // namespace
}  // namespace asapi::test
