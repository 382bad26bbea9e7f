// Clips damaged the ways that the mutation bench (bench/mutate) found faults with, each made here
// from a clip of the test media: the conversion ends within its time with an output of about the
// clip's length. Believed, each damaged stamp below put the sound or the pictures hours or many
// seconds from the other, and the run wrote that much silence (past any time limit) or a
// ballooned output.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <ostream>

#include "CommandLines.h"
#include "Harness.h"
#include "MpegStamps.h"

namespace asapi::test {
namespace {

constexpr int64_t kHour = 3600 * kTicksPerSecond;

using Damage = std::function<void(std::string &bytes, const std::vector<PesStamps> &headers)>;

struct DamageCase {
    const char *name;
    const char *file;
    double seconds;  // the clip's length
    Damage damage;
};

std::ostream &operator<<(std::ostream &os, const DamageCase &c) {
    return os << c.name << " in " << c.file;
}

// The pictures' first four headers keep their stamps; all others, the sound's included, go back
// 27 s, past zero, where they wrap to 26 hours ahead.
void backPastZeroAfterFourPictures(std::string &bytes, const std::vector<PesStamps> &headers) {
    int pictures = 0;
    for (const PesStamps &pes : headers)
        if (!pes.pictures || ++pictures > 4)
            moveStamps(bytes, pes, -27 * kTicksPerSecond);
}

// The first picture's stamps 16 s back: the input's start with them.
void firstPictureBack(std::string &bytes, const std::vector<PesStamps> &headers) {
    for (const PesStamps &pes : headers)
        if (pes.pictures) {
            moveStamps(bytes, pes, -16 * kTicksPerSecond);
            return;
        }
}

void soundAnHourAhead(std::string &bytes, const std::vector<PesStamps> &headers) {
    for (const PesStamps &pes : headers)
        if (!pes.pictures)
            moveStamps(bytes, pes, kHour);
}

// The sound an hour ahead, and the file cut where the second picture's header starts: a single
// picture, whose stamp cannot show where the pictures' steady progress begins.
void soundAnHourAheadOfASinglePicture(std::string &bytes, const std::vector<PesStamps> &headers) {
    soundAnHourAhead(bytes, headers);
    int pictures = 0;
    for (const PesStamps &pes : headers)
        if (pes.pictures && ++pictures == 2) {
            bytes.resize(pes.header);
            return;
        }
}

// The first picture's presentation stamp alone 18 hours ahead; its decoding stamp, and all
// others, steady. The container's start is that stamp.
void firstPresentationAhead(std::string &bytes, const std::vector<PesStamps> &headers) {
    for (const PesStamps &pes : headers)
        if (pes.pictures && pes.dts) {
            writeStamp(bytes, pes.pts, readStamp(bytes, pes.pts) + 18 * kHour);
            return;
        }
}

// A file cut after its first picture, whose two stamps say the same time 8 hours in: the demuxer
// gives no decoding stamp then, and the container neither a start nor a length.
void lonePictureHoursIn(std::string &bytes, const std::vector<PesStamps> &headers) {
    for (const PesStamps &pes : headers)
        if (pes.pictures && pes.dts) {
            const int64_t stamp = readStamp(bytes, pes.dts) + 8 * kHour;
            writeStamp(bytes, pes.pts, stamp);
            writeStamp(bytes, pes.dts, stamp);
            bytes.resize(headers.at(1).header);
            return;
        }
}

const DamageCase kDamage[] = {
    {"stamps back past zero after four pictures", "mpeg2_mp2.mpg", 2.0,
     backPastZeroAfterFourPictures},
    {"stamps back past zero after four pictures", "counter.ts", 8.0, backPastZeroAfterFourPictures},
    {"first picture 16 s back", "mpeg2_mp2.mpg", 2.0, firstPictureBack},
    {"first picture 16 s back", "counter.ts", 8.0, firstPictureBack},
    {"sound an hour ahead", "mpeg2_mp2.mpg", 2.0, soundAnHourAhead},
    {"sound an hour ahead", "counter.ts", 8.0, soundAnHourAhead},
    {"sound an hour ahead of a single picture", "mpeg2_mp2.mpg", 2.0,
     soundAnHourAheadOfASinglePicture},
    {"first picture shown 18 h ahead", "mpeg2_mp2.mpg", 2.0, firstPresentationAhead},
    {"a lone picture 8 h in", "mpeg2_mp2.mpg", 2.0, lonePictureHoursIn},
};

class DamagedMedia : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedMedia, ConvertsInTimeToAboutTheClipsLength) {
    const DamageCase &c = GetParam();
    TempDir dir;
    const std::filesystem::path source = media(c.file);
    const bool program = source.extension() == ".mpg";
    std::string bytes = readBytes(source);
    const std::vector<PesStamps> headers =
        program ? programStreamStamps(bytes) : transportStreamStamps(bytes);
    ASSERT_GE(headers.size(), 8u);
    c.damage(bytes, headers);
    const auto damaged = dir / ("damaged" + source.extension().string());
    writeBytes(damaged, bytes);

    const auto output = dir / "0.avi";
    const RunResult run = runEncoderWithin(
        conversionArgs(damaged.string(), output.string(), "160:120"), std::chrono::seconds(30));
    ASSERT_FALSE(run.timedOut) << "still running after 30 s";
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const MediaFacts out = probe(output);
    ASSERT_TRUE(out.video) << out.error;
    ASSERT_TRUE(out.audio) << out.error;
    EXPECT_GT(out.video->duration, 0);
    EXPECT_LE(out.video->duration, c.seconds + 1);
    EXPECT_LE(out.audio->duration, c.seconds + 1);
}

INSTANTIATE_TEST_SUITE_P(Encoder, DamagedMedia, ::testing::ValuesIn(kDamage), [](const auto &info) {
    std::string name = std::string(info.param.name) + "_" + info.param.file;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

}  // namespace
}  // namespace asapi::test
