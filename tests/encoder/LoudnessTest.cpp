// Even loudness: the gain each input gets, the meter over libav's sample formats, the gain on
// samples, and the loudness that an intermediate keeps in its sound's title.
#include "encoder/Formats.h"
#include "encoder/Loudness.h"
#include "encoder/LoudnessMeter.h"
#include "encoder/LoudnessTitle.h"
#include "encoder/SampleFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <ostream>
#include <vector>

namespace asapi {

// Prints a Loudness in gtest failure messages: an empty integrated value shows as "silent", and
// the true peak always follows, -inf included.
std::ostream &operator<<(std::ostream &os, const Loudness &l) {
    if (l.integrated)
        os << *l.integrated << " LUFS";
    else
        os << "silent";
    return os << ", true peak " << l.truePeak << " dBTP";
}

namespace {

// Shorthand for a sounding input: integrated loudness in LUFS first, then true peak in dBTP.
Loudness at(double lufs, double peak) {
    return Loudness{lufs, peak};
}

// An input with no sound at all, as an empty optional; Loudness{} and Loudness{std::nullopt, ...}
// are instead measured sound that has no integrated value.
const std::optional<Loudness> kNoSound;

// One row: the inputs in order and the gain in dB that each should get, index for index.
struct GainCase {
    const char *name;
    std::vector<std::optional<Loudness>> inputs;
    std::vector<double> gains;
};

std::ostream &operator<<(std::ostream &os, const GainCase &c) {
    return os << c.name;
}

// The expected gains follow one rule against the -2 dBTP ceiling. Sounding inputs meet at the mean
// of their integrated loudness. If any peak would then pass the ceiling, every sounding gain drops
// by the excess. For example, -6 and -23 LUFS meet at -14.5, giving -8.5 and +8.5. The second
// peak, -0.5 + 8.5 = 8, is 10 dB over the ceiling, so both lose 10: -18.5 and -1.5. Inputs without
// integrated loudness get 0 and stay out of the mean.
const GainCase kGains[] = {
    {"two clips 12 dB apart meet in the middle", {at(-6, -6), at(-18, -18)}, {-6, 6}},
    {"clips at one loudness stay as they are", {at(-20, -10), at(-20, -12)}, {0, 0}},
    {"an input without sound gets no gain and no say",
     {at(-10, -10), kNoSound, at(-20, -20)},
     {-5, 0, 5}},
    {"sound below the gate counts as silence", {Loudness{std::nullopt, -80}, at(-20, -20)}, {0, 0}},
    {"nothing but silence", {kNoSound, Loudness{}}, {0, 0}},
    {"a quiet clip with loud peaks pulls both down to where its peaks stay below the ceiling",
     {at(-6, -6), at(-23, -0.5)},
     {-18.5, -1.5}},
    {"one clip that peaks above the ceiling is turned down to it", {at(-8, 0)}, {-2}},
    {"three clips meet at their mean", {at(-10, -20), at(-16, -20), at(-25, -30)}, {-7, -1, 8}},
};

class EvenGains : public ::testing::TestWithParam<GainCase> {};

TEST_P(EvenGains, MeetAtOneLoudnessWithinTheCeiling) {
    const GainCase &c = GetParam();
    // -2.0 is the ceiling in dBTP that every expected gain and the peak check below are worked
    // against.
    const std::vector<double> gains = evenLoudnessGains(c.inputs, -2.0);
    // Silent inputs also get a gain, so the result lines up index for index with c.inputs.
    ASSERT_EQ(gains.size(), c.gains.size());
    for (size_t i = 0; i < gains.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(gains[i], c.gains[i], 1e-9);
        // Whatever the case: no sounding input's peak passes the ceiling.
        if (c.inputs[i] && c.inputs[i]->integrated) {
            // The 1e-9 slack lets a peak sit exactly on the ceiling, as the second loud-peaks clip
            // does at -0.5 - 1.5 = -2.
            EXPECT_LE(c.inputs[i]->truePeak + gains[i], -2.0 + 1e-9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EncoderLoudness, EvenGains, ::testing::ValuesIn(kGains));

// Stereo samples of a 1 kHz tone at `amplitude` in one format, planar or packed.
struct Tone {
    // One buffer per channel when planar; a single interleaved buffer otherwise.
    std::vector<std::vector<uint8_t>> planes;
    // Plane starts in the form the meter's add takes; they point into planes, so no plane may be
    // resized after they are taken.
    std::vector<uint8_t *> pointers;
};

// Maps a value in -1..1 to a sample of T. Unsigned 8-bit is centred on 128, so 0.5 gives
// lround(63.5) + 128 = 192. Other integers scale by their maximum, so 0.5 in int16_t gives 16384.
// Floating types keep the value.
template <typename T>
T sampleOf(double value) {
    if constexpr (std::is_same_v<T, uint8_t>)
        return static_cast<T>(std::lround(value * 127) + 128);
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(std::lround(value * std::numeric_limits<T>::max()));
    else
        return static_cast<T>(value);
}

template <typename T>
Tone makeTone(double amplitude, int rate, double seconds, int channels, bool planar) {
    // Samples per channel: 48000 Hz for 3 s gives 144000.
    const int samples = static_cast<int>(rate * seconds);
    Tone tone;
    // Planar gives `channels` buffers of `samples` values each; packed gives one buffer of samples
    // × channels values.
    tone.planes.assign(planar ? channels : 1,
                       std::vector<uint8_t>(sizeof(T) * samples * (planar ? 1 : channels)));
    for (int i = 0; i < samples; ++i) {
        // At 48 kHz one 1 kHz period spans 48 samples; every channel gets the same value.
        const T value = sampleOf<T>(amplitude * std::sin(2 * std::numbers::pi * 1000 * i / rate));
        for (int ch = 0; ch < channels; ++ch) {
            T *plane = reinterpret_cast<T *>(tone.planes[planar ? ch : 0].data());
            // Planar buffers are indexed by sample; packed data puts channel ch of sample i at i *
            // channels + ch.
            plane[planar ? i : i * channels + ch] = value;
        }
    }
    // Taken once the planes are sized and filled; nothing later resizes them.
    for (auto &plane : tone.planes)
        tone.pointers.push_back(plane.data());
    return tone;
}

// Runs one meter at a fixed 48 kHz over the first `samples` samples per channel. If the meter
// cannot be created, the test fails and a default Loudness is returned.
Loudness measure(const Tone &tone, int samples, AVSampleFormat format, const AVChannelLayout &l) {
    auto meter = LoudnessMeter::create(l, 48000);
    EXPECT_TRUE(meter) << meter.error();
    if (!meter)
        return {};
    // In two pieces, the second from an offset, as the sound path hands them over.
    EXPECT_TRUE(meter->add(tone.pointers.data(), 0, samples / 2, format));
    EXPECT_TRUE(meter->add(tone.pointers.data(), samples / 2, samples - samples / 2, format));
    return meter->result();
}

struct FormatCase {
    const char *name;
    AVSampleFormat format;
};

std::ostream &operator<<(std::ostream &os, const FormatCase &c) {
    return os << c.name;
}

// Each listed format is measured by the same test, whatever its sample type or layout.
const FormatCase kFormats[] = {
    {"u8", AV_SAMPLE_FMT_U8},     {"s16", AV_SAMPLE_FMT_S16},   {"s16p", AV_SAMPLE_FMT_S16P},
    {"s32p", AV_SAMPLE_FMT_S32P}, {"flt", AV_SAMPLE_FMT_FLT},   {"fltp", AV_SAMPLE_FMT_FLTP},
    {"dbl", AV_SAMPLE_FMT_DBL},   {"dblp", AV_SAMPLE_FMT_DBLP},
};

class MeterFormats : public ::testing::TestWithParam<FormatCase> {};

// A 1 kHz tone in both channels at full scale measures 0 LUFS (BS.1770's calibration: -3.01 LUFS
// in one channel); at half scale -6.02 LUFS, its true peak -6.02 dBTP.
TEST_P(MeterFormats, MeasureAHalfScaleToneAtMinusSix) {
    const AVSampleFormat format = GetParam().format;
    const bool planar = av_sample_fmt_is_planar(format);
    Tone tone;
    // av_get_packed_sample_fmt maps a planar format to its packed form, so s16p builds int16_t
    // samples and only `planar` differs. The default branch serves dbl and dblp.
    switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_U8:
            tone = makeTone<uint8_t>(0.5, 48000, 3, 2, planar);
            break;
        case AV_SAMPLE_FMT_S16:
            tone = makeTone<int16_t>(0.5, 48000, 3, 2, planar);
            break;
        case AV_SAMPLE_FMT_S32:
            tone = makeTone<int32_t>(0.5, 48000, 3, 2, planar);
            break;
        case AV_SAMPLE_FMT_FLT:
            tone = makeTone<float>(0.5, 48000, 3, 2, planar);
            break;
        default:
            tone = makeTone<double>(0.5, 48000, 3, 2, planar);
            break;
    }
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const Loudness l = measure(tone, 48000 * 3, format, stereo);
    ASSERT_TRUE(l.integrated);
    // 20·log10(0.5) ≈ -6.02, within 0.1.
    EXPECT_NEAR(*l.integrated, -6.02, 0.1);
    EXPECT_NEAR(l.truePeak, -6.02, 0.1);
}

INSTANTIATE_TEST_SUITE_P(EncoderLoudness, MeterFormats, ::testing::ValuesIn(kFormats));

TEST(EncoderLoudness, TheLowFrequencyChannelCountsForNothingAndSilenceIsSilent) {
    // 5.1 with the tone in the low-frequency channel only.
    const int samples = 48000 * 2;
    // Six planar float planes, all holding the tone; all but plane 3 are then zeroed, and plane 3
    // is the low-frequency channel in libav's 5.1 order.
    Tone tone = makeTone<float>(0.5, 48000, 2, 6, true);
    for (int ch : {0, 1, 2, 4, 5})
        std::fill(tone.planes[ch].begin(), tone.planes[ch].end(), 0);
    const AVChannelLayout surround = AV_CHANNEL_LAYOUT_5POINT1;
    const Loudness lfe = measure(tone, samples, AV_SAMPLE_FMT_FLTP, surround);
    // BS.1770 gives the low-frequency channel no weight, so a tone only there is expected to give
    // no integrated loudness.
    EXPECT_FALSE(lfe.integrated) << lfe;

    // Amplitude 0 makes every sample zero, in packed stereo.
    Tone quiet = makeTone<float>(0.0, 48000, 2, 2, false);
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const Loudness silence = measure(quiet, samples, AV_SAMPLE_FMT_FLT, stereo);
    EXPECT_FALSE(silence.integrated) << silence;
    // With all samples zero there is no peak, so the true peak is expected not to be finite.
    EXPECT_FALSE(std::isfinite(silence.truePeak)) << silence;
}

TEST(EncoderLoudness, SurroundChannelsWeighMoreThanFrontOnes) {
    // The same tone in the left front, then in the left surround channel: BS.1770 weighs the
    // surround 1.41 times (+1.5 dB).
    const int samples = 48000 * 2;
    const AVChannelLayout surround = AV_CHANNEL_LAYOUT_5POINT1;
    // Rebuilds the six-plane tone on each call and zeroes every plane but `channel`, so the two
    // measurements share nothing.
    auto only = [&](int channel) {
        Tone tone = makeTone<float>(0.5, 48000, 2, 6, true);
        for (int ch = 0; ch < 6; ++ch)
            if (ch != channel)
                std::fill(tone.planes[ch].begin(), tone.planes[ch].end(), 0);
        return measure(tone, samples, AV_SAMPLE_FMT_FLTP, surround);
    };
    const Loudness front = only(0);
    const Loudness back = only(4);
    ASSERT_TRUE(front.integrated && back.integrated);
    // Plane 4 is a surround channel in libav's 5.1 order; 10·log10(1.41) ≈ 1.49 dB is the
    // difference expected over the front.
    EXPECT_NEAR(*back.integrated - *front.integrated, 10 * std::log10(1.41), 0.05);
}

TEST(EncoderLoudness, GainScalesEveryFormatAndHoldsWholeNumbersInRange) {
    std::vector<int16_t> s16 = {1000, -1000, 30000, -30000};
    uint8_t *s16Data[] = {reinterpret_cast<uint8_t *>(s16.data())};
    // Four int16_t values as 2 samples of 2 channels, doubled: ±1000 becomes ±2000, while ±30000
    // would be ±60000 and is held at 32767 and -32768.
    applyGain(s16Data, 2, 2, AV_SAMPLE_FMT_S16, 2.0);
    EXPECT_EQ(s16, (std::vector<int16_t>{2000, -2000, 32767, -32768}));

    std::vector<float> left = {0.5f, -0.25f}, right = {1.0f, 0.0f};
    uint8_t *fltp[] = {reinterpret_cast<uint8_t *>(left.data()),
                       reinterpret_cast<uint8_t *>(right.data())};
    // Two planes of 2 samples each; halving is exact in float, so EXPECT_EQ can compare exactly.
    applyGain(fltp, 2, 2, AV_SAMPLE_FMT_FLTP, 0.5);
    EXPECT_EQ(left, (std::vector<float>{0.25f, -0.125f}));
    EXPECT_EQ(right, (std::vector<float>{0.5f, 0.0f}));

    std::vector<uint8_t> u8 = {128, 192, 0};
    uint8_t *u8Data[] = {u8.data()};
    // Gain works about the centre 128, so 128 stays. 192 is 64 above and would become 128 + 192 =
    // 320, held at 255. 0 is 128 below and would become -256, held at 0.
    applyGain(u8Data, 3, 1, AV_SAMPLE_FMT_U8, 3.0);
    EXPECT_EQ(u8, (std::vector<uint8_t>{128, 255, 0}));

    std::vector<int32_t> s32p = {1 << 20, -(1 << 20)};
    uint8_t *s32Data[] = {reinterpret_cast<uint8_t *>(s32p.data())};
    // One plane of 2 samples: 2^20 × 0.25 = 2^18 exactly, in both signs.
    applyGain(s32Data, 2, 1, AV_SAMPLE_FMT_S32P, 0.25);
    EXPECT_EQ(s32p, (std::vector<int32_t>{1 << 18, -(1 << 18)}));
}

struct TitleCase {
    const char *name;
    std::string priming;  // the title without the loudness
    Loudness loudness;
    std::string title;
};

std::ostream &operator<<(std::ostream &os, const TitleCase &c) {
    return os << c.name;
}

const TitleCase kTitles[] = {
    {"after the priming", "asapi priming 1105", at(-23.414, -5.2),
     "asapi priming 1105 loudness -23.41 LUFS, true peak -5.20 dBTP"},
    {"without priming", "", at(-8, 0.5), "asapi loudness -8.00 LUFS, true peak 0.50 dBTP"},
    {"silence with a peak", "asapi priming 576", Loudness{std::nullopt, -91.25},
     "asapi priming 576 loudness silent, true peak -91.25 dBTP"},
    {"digital silence", "asapi priming 576", Loudness{},
     "asapi priming 576 loudness silent, true peak -inf dBTP"},
    {"the widest numbers", "asapi priming 1105", at(-199.999, -200),
     "asapi priming 1105 loudness -200.00 LUFS, true peak -200.00 dBTP"},
};

class LoudnessTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(LoudnessTitles, ReadBackAndFitTheRoom) {
    const TitleCase &c = GetParam();
    const std::string title = titleWithLoudness(c.priming, c.loudness);
    EXPECT_EQ(title, c.title);
    // No title for a priming may be longer than the string titleWithLoudnessRoom gives for it.
    EXPECT_LE(title.size(), titleWithLoudnessRoom(c.priming).size());
    // Read-back may differ by 0.005, half the last written digit.
    const std::optional<Loudness> back = loudnessFromTitle(title.c_str());
    ASSERT_TRUE(back);
    // A silent title must read back as silent, not as a number.
    EXPECT_EQ(back->integrated.has_value(), c.loudness.integrated.has_value());
    if (c.loudness.integrated) {
        EXPECT_NEAR(*back->integrated, *c.loudness.integrated, 0.005);
    }
    if (std::isfinite(c.loudness.truePeak)) {
        EXPECT_NEAR(back->truePeak, c.loudness.truePeak, 0.005);
    } else {
        EXPECT_FALSE(std::isfinite(back->truePeak));
    }
    // The priming still reads from the same title.
    if (!c.priming.empty()) {
        // Appending the loudness must leave primingFromLabel reading the same priming.
        EXPECT_EQ(primingFromLabel(title.c_str()), primingFromLabel(c.priming.c_str()));
    }
}

INSTANTIATE_TEST_SUITE_P(EncoderLoudness, LoudnessTitles, ::testing::ValuesIn(kTitles));

TEST(EncoderLoudness, TitlesThatRecordNoLoudness) {
    // None of these records a loudness: the bare priming, the room string itself, a title not
    // starting with asapi, text after dBTP, a word where the number goes, and the empty string.
    for (const std::string &title :
         {std::string("asapi priming 1105"), titleWithLoudnessRoom("asapi priming 1105"),
          std::string("holiday loudness -8.00 LUFS, true peak 0.50 dBTP"),
          std::string("asapi loudness -8.00 LUFS, true peak 0.50 dBTP and more"),
          std::string("asapi loudness loud LUFS, true peak 0.50 dBTP"), std::string()}) {
        SCOPED_TRACE(title);
        EXPECT_FALSE(loudnessFromTitle(title.c_str()));
    }
    // A null title is expected to give no loudness.
    EXPECT_FALSE(loudnessFromTitle(nullptr));
    // A priming number followed by another character reads as 0.
    EXPECT_EQ(primingFromLabel("asapi priming 1105x"), 0);
}

}  // namespace
}  // namespace asapi
