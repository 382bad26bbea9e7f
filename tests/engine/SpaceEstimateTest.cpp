/*
 * Pins the disk space estimate for a job. It checks the intermediate rate taken from the frame
 * size and the output rate taken from the video and sound options. It checks how EstimateSpace
 * turns play times, or in copy mode the inputs' own sizes, into bytes times 1.1 plus 16 MiB. Small
 * builders start from one MPEG-4 profile and change only the field a case is about, so each
 * expected number traces back to one option.
 */
#include "engine/SpaceEstimate.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using profiles::AudioEncoder;
using profiles::OutputOptions;

// What the encoder spends on an intermediate second: 1.5 bit for each pixel of each frame (30 a
// second in the classic profiles), and LAME's VBR sound at 256 kbit/s.
TEST(SpaceEstimate, IntermediatesFollowTheFrameSize) {
    struct Case {
        QString frameSize;
        qint64 bits;
    };
    const qint64 sound = 256000;
    // For 640:480 at 30 frames a second that is 640 * 480 * 45 = 13824000 bits plus the sound.
    // Blanks around the numbers are accepted, while a missing colon, a side of zero or below, or
    // words fall back to 1280:720.
    const Case cases[] = {
        {"320:240", 320 * 240 * 45 + sound},
        {"640:480", 640 * 480 * 45 + sound},
        {"1280:720", 1280 * 720 * 45 + sound},
        {" 160 : 120 ", 160 * 120 * 45 + sound},
        // No usable size: the largest the profiles offer.
        {"224", 1280 * 720 * 45 + sound},
        {"-1:480", 1280 * 720 * 45 + sound},
        {"0:0", 1280 * 720 * 45 + sound},
        {"wide:tall", 1280 * 720 * 45 + sound},
        {"", 1280 * 720 * 45 + sound},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frameSize.toStdString());
        EXPECT_EQ(engine::IntermediateBitsPerSecond({c.frameSize}, 30), c.bits);
    }
    // Twice the rate, twice the pictures.
    EXPECT_EQ(engine::IntermediateBitsPerSecond({"1920:1080"}, 60), 1920 * 1080 * 90 + sound);
}

// The options as the profiles build them: MPEG-4 at 1200 kbit/s, then the sound varied.
OutputOptions mpeg4(AudioEncoder encoder) {
    OutputOptions o;
    o.videoCodec = "mpeg4";
    o.videoBitrate = "1200";
    o.audioEncoder = encoder;
    o.channels = "2";
    o.frameSize = {"640:480"};
    o.sampleRate = "44100";
    return o;
}

// quality defaults to empty, which the CBR and ABR cases leave unset.
OutputOptions mp3(const QString &mode, const QString &bitrate, const QString &quality = {}) {
    OutputOptions o = mpeg4(AudioEncoder::Mp3Lame);
    o.mp3Mode = mode;
    o.mp3Bitrate = bitrate;
    o.mp3Quality = quality;
    return o;
}

OutputOptions lavcSound(const QString &bitrate) {
    OutputOptions o = mpeg4(AudioEncoder::Lavc);
    o.audioCodec = "ac3";
    o.audioBitrate = bitrate;
    return o;
}

OutputOptions pcm(const QString &rate, const QString &channels = "2") {
    OutputOptions o = mpeg4(AudioEncoder::Pcm);
    o.sampleRate = rate;
    o.channels = channels;
    return o;
}

OutputOptions withVideo(OutputOptions o, const QString &codec, const QString &bitrate) {
    o.videoCodec = codec;
    o.videoBitrate = bitrate;
    return o;
}

struct OutputRateCase {
    const char *name;
    OutputOptions options;
    qint64 videoBits;
    qint64 audioBits;
};

std::ostream &operator<<(std::ostream &os, const OutputRateCase &c) {
    return os << c.name;
}

// MP3 costs 256000 bit/s in lowercase "vbr" mode whatever its quality, and when mode and bitrate
// are empty; other modes take the bitrate in kbit/s times 1000. PCM is rate * channels * 16, so
// 44100 * 2 * 16 = 1411200. Without a bitrate, lavc sound costs 320000, MPEG-4 video 800000 and
// H.264 4000000.
const OutputRateCase kOutputRates[] = {
    {"MP3 VBR", mp3("vbr", "", "6"), 1200000, 256000},
    {"MP3 CBR", mp3("cbr", "224"), 1200000, 224000},
    {"MP3 ABR", mp3("abr", "160"), 1200000, 160000},
    {"MP3 mode in capitals", mp3("CBR", "192"), 1200000, 192000},
    // Any mode but "vbr" is LAME's bitrate mode to the encoder, "VBR" in capitals too.
    {"MP3 mode VBR in capitals", mp3("VBR", "192"), 1200000, 192000},
    {"MP3 without options", mp3("", ""), 1200000, 256000},
    {"lavc sound", lavcSound("192"), 1200000, 192000},
    {"lavc sound without bitrate", lavcSound(""), 1200000, 320000},
    {"PCM at 44.1 kHz", pcm("44100"), 1200000, 44100 * 2 * 16},
    {"PCM at 48 kHz", pcm("48000"), 1200000, 48000 * 2 * 16},
    {"PCM without a rate", pcm(""), 1200000, 44100 * 2 * 16},
    {"PCM in mono", pcm("48000", "1"), 1200000, 48000 * 16},
    // The dialog's unit: 20000 is 20 Mbit/s, which the encoder is told in bit/s.
    {"video bitrate above 16000 is in kbit/s too", withVideo(pcm("44100"), "mpeg4", "20000"),
     20000000, 44100 * 2 * 16},
    {"video bitrate of 16000 is in kbit/s", withVideo(pcm("44100"), "mpeg4", "16000"), 16000000,
     44100 * 2 * 16},
    {"no video bitrate: the encoder's default", withVideo(mp3("cbr", "128"), "mpeg4", ""), 800000,
     128000},
    {"H.264 without a bitrate", withVideo(mp3("cbr", "128"), "h264", ""), 4000000, 128000},
    {"H.264 with a bitrate", withVideo(mp3("cbr", "128"), "h264", "900"), 900000, 128000},
    {"no options at all", OutputOptions{}, 800000, 320000},
};

class OutputRate : public testing::TestWithParam<OutputRateCase> {};

TEST_P(OutputRate, ComesFromTheOptionsBitrates) {
    const OutputRateCase &c = GetParam();
    // The estimate is the plain sum of the video and sound rates.
    EXPECT_EQ(engine::OutputBitsPerSecond(c.options), c.videoBits + c.audioBits);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputRate, testing::ValuesIn(kOutputRates));

// The intermediate rate follows conversionSize, not the 640:480 frameSize. For 30 s that gives 320
// * 240 * 45 + 256000 = 3712000 bit/s, / 8 * 30 = 13920000 bytes, * 1.1 = 15312000, plus 16777216
// of margin.
TEST(SpaceEstimate, AddsTheKnownPlayTimesAndTheMargin) {
    OutputOptions options = mp3("cbr", "224");
    options.conversionSize = {"320:240"};
    const qint64 margin = 16 * 1024 * 1024;
    const double tempBits = 320 * 240 * 45 + 256000;
    const double outputBits = 1200000 + 224000;
    struct Case {
        const char *name;
        std::vector<double> lengths;
        double seconds;
    };
    const Case cases[] = {
        {"no rows", {}, 0},
        {"two rows", {10, 20}, 30},
        {"an unknown length counts as none", {10, -1, 20}, 30},
        {"two hours", {3600, 3600}, 7200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const engine::SpaceNeeds needs = engine::EstimateSpace(c.lengths, options);
        // The product is truncated by the qint64 cast before the margin is added.
        EXPECT_EQ(needs.temp, qint64(c.seconds * tempBits / 8 * 1.1) + margin);
        EXPECT_EQ(needs.output, qint64(c.seconds * outputBits / 8 * 1.1) + margin);
        // One pass writes no intermediate file, and the same output.
        const engine::SpaceNeeds onePass = engine::EstimateSpace(c.lengths, options, true);
        EXPECT_EQ(onePass.temp, 0);
        EXPECT_EQ(onePass.output, needs.output);
    }
}

// A copy writes what its inputs hold, whatever their play times or the options' bitrates say, and
// nothing in the temp folder.
TEST(SpaceEstimate, ACopyNeedsTheInputsOwnSizes) {
    OutputOptions options = mp3("cbr", "224");
    options.copy = true;
    const qint64 margin = 16 * 1024 * 1024;
    struct Case {
        const char *name;
        std::vector<qint64> sizes;
        qint64 bytes;
    };
    const Case cases[] = {
        {"no rows", {}, 0},
        {"three clips", {100000000, 250000000, 50000000}, 400000000},
        {"an unknown size counts as none", {100000000, 0, 50000000}, 150000000},
        {"larger than 4 GB", {3000000000, 3000000000}, 6000000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool onePass : {false, true}) {
            const engine::SpaceNeeds needs =
                engine::EstimateSpace({10, 3600, 20}, options, onePass, c.sizes);
            EXPECT_EQ(needs.temp, 0);
            EXPECT_EQ(needs.output, qint64(double(c.bytes) * 1.1) + margin);
        }
    }
}

}  // namespace
