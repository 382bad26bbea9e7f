// Cut inputs: -ss and -endpos in a conversion, in the join of conversions and in one pass, read
// back from the number burnt into each picture of the test clip, its beeps and the chapters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "CommandLines.h"
#include "Harness.h"

namespace asapi::test {
namespace {

// counter.mp4: 8 s at 25 fps, each picture's number as ten blocks of 16 pixels, a key frame every
// 25 pictures, a beep from half past each second for 0.1 s; counter.ts the same in a transport
// stream.
constexpr int kRate = 25;
constexpr int kClipFrames = 200;
constexpr double kOneFrame = 1.0 / kRate + 0.001;

// Where each beep of the file's sound starts, in seconds.
std::vector<double> beepStarts(const std::filesystem::path &file) {
    constexpr int kSampleRate = 44100;
    RunResult run = runProgram("ffmpeg", {"-nostdin", "-v", "error", "-i", file.string(), "-ac",
                                          "1", "-ar", "44100", "-f", "s16le", "-"});
    std::vector<double> starts;
    int64_t lastLoud = -kSampleRate;
    for (size_t i = 0; i + 1 < run.out.size(); i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<unsigned char>(run.out[i]) |
                                                 static_cast<unsigned char>(run.out[i + 1]) << 8);
        const auto at = static_cast<int64_t>(i / 2);
        if (std::abs(sample) < 3000)
            continue;
        // A beep is 0.1 s long; loud samples after a quiet 50 ms start the next.
        if (at - lastLoud > kSampleRate / 20)
            starts.push_back(at / double(kSampleRate));
        lastLoud = at;
    }
    return starts;
}

// The progress runs over the cut spans: its last line is at the whole, not at a part of the
// clips' uncut length.
void expectProgressToTheEnd(const std::string &out) {
    const std::vector<std::string> lines = progressLines(out);
    ASSERT_FALSE(lines.empty()) << out;
    EXPECT_NE(lines.back().find("(100%)"), std::string::npos) << lines.back();
}

// The part of the clip that one input keeps: from `start` seconds, `length` long (below 0: to the
// clip's end).
struct Span {
    double start;
    double length;

    int firstFrame() const { return static_cast<int>(std::lround(start * kRate)); }
    int frames() const {
        return length < 0 ? kClipFrames - firstFrame()
                          : static_cast<int>(std::lround(length * kRate));
    }
    std::vector<std::string> args() const {
        std::vector<std::string> args = {"-ss", std::to_string(start)};
        if (length >= 0) {
            args.push_back("-endpos");
            args.push_back(std::to_string(length));
        }
        return args;
    }
};

struct TrimCase {
    const char *name;
    std::vector<Span> spans;
    // Each span converted to an intermediate first, then the intermediates joined.
    bool twoPhases;
    const char *extension;
    const char *options;  // the output's, as the option builder writes them
    bool chapters;        // the container carries them
    bool exactSound;      // PCM: the beeps can be timed to the sample
    const char *clip = "counter.mp4";
};

std::ostream &operator<<(std::ostream &os, const TrimCase &c) {
    return os << c.name;
}

const TrimCase kCases[] = {
    {"one conversion",
     {{2.2, 3}},
     true,
     ".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
     "vbr=2:q=6 -channels 2 -srate 44100",
     false,
     false},
    {"one pass, two spans of one clip, pcm",
     {{1.5, 2}, {4.05, 1.2}},
     false,
     ".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac pcm -channels 2 "
     "-srate 44100 -ofps 25",
     false,
     true},
    {"one pass into mp4, the second to the clip's end",
     {{0.3, 1.7}, {6.6, -1}},
     false,
     ".mp4",
     " -ovc lavc -lavcopts vcodec=h264:vbitrate=:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=96 -channels 2 -srate 44100 -ofps 25",
     true,
     false},
    {"two phases into mp4",
     {{2.2, 3}, {5.5, 1}, {0, 0.52}},
     true,
     ".mp4",
     " -ovc lavc -lavcopts vcodec=h264:vbitrate=:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=96 -channels 2 -srate 44100",
     true,
     false},
    // A transport stream seeks to a packet near the time, whose next key frame is after it.
    {"one conversion from a transport stream",
     {{2.5, 1}},
     true,
     ".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
     "vbr=2:q=6 -channels 2 -srate 44100",
     false,
     false,
     "counter.ts"},
};

class Trimmed : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trimmed, StartsAndEndsWithinOneFrameOfEachCut) {
    const TrimCase &c = GetParam();
    TempDir out;
    const auto output = out / (std::string("movie") + c.extension);
    std::vector<std::string> inputs;
    if (c.twoPhases) {
        for (size_t i = 0; i < c.spans.size(); ++i) {
            const std::string intermediate = (out / (std::to_string(i) + ".avi")).string();
            std::vector<std::string> args = c.spans[i].args();
            for (const std::string &arg :
                 conversionArgs(media(c.clip).string(), intermediate, "160:48", "25"))
                args.push_back(arg);
            RunResult run = runEncoder(args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            ASSERT_NO_FATAL_FAILURE(expectProgressToTheEnd(run.out));
            inputs.push_back(intermediate);
        }
    } else {
        for (const Span &span : c.spans) {
            for (const std::string &arg : span.args())
                inputs.push_back(arg);
            inputs.push_back(media(c.clip).string());
        }
    }
    // A conversion is its own output.
    const bool conversionOnly = c.twoPhases && c.spans.size() == 1;
    std::filesystem::path result = conversionOnly ? out / "0.avi" : output;
    if (!conversionOnly) {
        RunResult run = runEncoder(joinArgs(inputs, output.string(), c.options));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_NO_FATAL_FAILURE(expectProgressToTheEnd(run.out));
    }

    const std::vector<int> numbers = pictureNumbers(result);
    int total = 0;
    for (const Span &span : c.spans)
        total += span.frames();
    ASSERT_NEAR(static_cast<double>(numbers.size()), total, 1);
    const ffprobe::Chapters chapters = ffprobe::chapters(QString::fromStdString(result.string()));
    ASSERT_EQ(chapters.error, "");
    EXPECT_EQ(chapters.list.size(), c.chapters ? c.spans.size() : 0u);
    std::vector<double> beeps;
    int joint = 0;
    for (size_t i = 0; i < c.spans.size(); ++i) {
        const Span &span = c.spans[i];
        SCOPED_TRACE("span " + std::to_string(i));
        const int last = std::min<int>(joint + span.frames(), numbers.size()) - 1;
        ASSERT_LT(joint, last);
        EXPECT_NEAR(numbers[joint], span.start * kRate, 1);
        EXPECT_NEAR(numbers[last], span.start * kRate + (last - joint), 1);
        if (i < chapters.list.size()) {
            EXPECT_NEAR(chapters.list[i].start, joint / double(kRate), kOneFrame);
        }
        const double end = span.length < 0 ? kClipFrames / double(kRate) : span.start + span.length;
        for (double beep = std::floor(span.start) + 0.5; beep < end; beep += 1)
            if (beep >= span.start)
                beeps.push_back(joint / double(kRate) + beep - span.start);
        joint += span.frames();
    }
    if (c.exactSound) {
        const std::vector<double> heard = beepStarts(result);
        ASSERT_EQ(heard.size(), beeps.size());
        for (size_t i = 0; i < beeps.size(); ++i)
            EXPECT_NEAR(heard[i], beeps[i], 0.001) << "beep " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Encoder, Trimmed, ::testing::ValuesIn(kCases));

struct CopyCase {
    const char *name;
    std::vector<Span> spans;
    const char *extension;
    const char *clip = "counter.mp4";
};

std::ostream &operator<<(std::ostream &os, const CopyCase &c) {
    return os << c.name;
}

const CopyCase kCopyCases[] = {
    {"two spans into mp4", {{2.2, 3}, {4.05, 1.2}}, ".mp4"},
    {"on a key frame, to the end, then from the start into mkv", {{6, -1}, {0, 0.5}}, ".mkv"},
    // Its pictures start 23 ms after the clip's start, which the cuts keep clear of.
    {"from a transport stream, whose seek lands after the key frame",
     {{2.5, 1.01}, {4.3, 0.41}},
     ".mkv",
     "counter.ts"},
};

class CopiedTrimmed : public ::testing::TestWithParam<CopyCase> {};

// Packets are not cut inside: each clip starts at the key frame at or before its start and ends
// with its last picture before its end.
TEST_P(CopiedTrimmed, StartsAtTheKeyFrameAtOrBeforeEachCut) {
    const CopyCase &c = GetParam();
    TempDir out;
    const auto output = out / (std::string("movie") + c.extension);
    std::vector<std::string> args;
    for (const Span &span : c.spans) {
        for (const std::string &arg : span.args())
            args.push_back(arg);
        args.push_back(media(c.clip).string());
    }
    for (const char *arg : {"-o", "", "-ovc", "copy", "-oac", "copy"})
        args.push_back(arg);
    args[args.size() - 5] = output.string();
    RunResult run = runEncoder(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NO_FATAL_FAILURE(expectProgressToTheEnd(run.out));

    const std::vector<int> numbers = pictureNumbers(output);
    const ffprobe::Chapters chapters = ffprobe::chapters(QString::fromStdString(output.string()));
    ASSERT_EQ(chapters.error, "");
    ASSERT_EQ(chapters.list.size(), c.spans.size());
    int joint = 0;
    for (size_t i = 0; i < c.spans.size(); ++i) {
        const Span &span = c.spans[i];
        SCOPED_TRACE("span " + std::to_string(i));
        const int key = span.firstFrame() / kRate * kRate;
        const int last =
            span.length < 0
                ? kClipFrames - 1
                : static_cast<int>(std::ceil((span.start + span.length) * kRate - 1e-6)) - 1;
        ASSERT_LT(static_cast<size_t>(joint + last - key), numbers.size());
        EXPECT_EQ(numbers[joint], key);
        EXPECT_EQ(numbers[joint + last - key], last);
        EXPECT_NEAR(chapters.list[i].start, joint / double(kRate), kOneFrame);
        joint += last - key + 1;
    }
    EXPECT_EQ(numbers.size(), static_cast<size_t>(joint));
}

INSTANTIATE_TEST_SUITE_P(Encoder, CopiedTrimmed, ::testing::ValuesIn(kCopyCases));

}  // namespace
}  // namespace asapi::test
