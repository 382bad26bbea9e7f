// Even loudness across the inputs: each input's integrated loudness and true peak (EBU R128, by
// libebur128), how an intermediate keeps them for the join in its sound's title, and the gain
// that each input's sound gets so that all of them sit at one loudness.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ebur128.h>

#include "encoder/Av.h"
#include "encoder/Expected.h"

namespace asapi {

struct Loudness {
    // LUFS; none for sound that never rises above the measurement's gate: silence.
    std::optional<double> integrated;
    double truePeak = -HUGE_VAL;  // dBTP

    bool operator==(const Loudness &other) const = default;
};

// Measures sound as it comes, in any of libav's sample formats, planar or packed.
class LoudnessMeter {
public:
    // The channels' roles (front, surround, low-frequency) come from the layout.
    static Expected<LoudnessMeter> create(const AVChannelLayout &layout, int sampleRate);

    // `samples` samples of each channel, from `offset` on.
    Status add(const uint8_t *const *data, int offset, int samples, AVSampleFormat format);
    Loudness result() const;

private:
    struct StateDeleter {
        void operator()(ebur128_state *state) const { ebur128_destroy(&state); }
    };
    std::unique_ptr<ebur128_state, StateDeleter> m_state;
    int m_channels = 0;
    std::vector<float> m_interleaved;
};

// Measures decoded sound of any layout, rate and format as it sounds mixed to the output's
// channels: the join's gain acts on that mix. The meter works at the first piece's rate.
class SoundMeasure {
public:
    explicit SoundMeasure(const AVChannelLayout &layout) : m_layout(layout) {}

    Status add(const AVFrame *decoded);
    // Silence for a sound that gave no piece.
    Loudness result() const;

private:
    ChannelLayout m_layout;
    std::optional<LoudnessMeter> m_meter;
    int m_rate = 0;
    SwrContextUPtr m_mixer;
    ChannelLayout m_mixerLayout;
    int m_mixerRate = 0;
    int m_mixerFormat = -1;
    AVFrameUPtr m_mixed = makeAVFrame();
};

// Multiplies the sound by `factor` in place; whole-number formats are held within their range.
void applyGain(uint8_t *const *data,
               int samples,
               int channels,
               AVSampleFormat format,
               double factor);

// The level that no input's true peak may pass once its gain is applied, in dBTP. The outputs
// promise -1 dBTP; the other decibel is for the lossy encoders after the measurement (the
// intermediate's MP3 and the output's codec), whose rounding can lift peaks a little.
constexpr double kTruePeakCeiling = -2.0;

// The gain in dB for each input, from what each one measures (none: it has no sound, so it gets
// silence and no gain). The sounding inputs meet at the mean of their loudness, lowered until
// every one of them keeps its true peak at or below `ceiling`; silent ones stay as they are.
std::vector<double> evenLoudnessGains(const std::vector<std::optional<Loudness>> &inputs,
                                      double ceiling = kTruePeakCeiling);

// An intermediate's sound title that leaves room for the loudness, which is known only once the
// whole sound has been read: `title` (the priming label, or empty) and a reserved field.
std::string titleWithLoudnessRoom(const std::string &title);
// The same title with the field filled in; never longer than the reserved one.
std::string titleWithLoudness(const std::string &title, const Loudness &loudness);
// What a title records; none when it records no loudness.
std::optional<Loudness> loudnessFromTitle(const char *title);

// Replaces the reserved title in the written file by the filled one, padded with zero bytes,
// which end the text where the container reads it.
Status writeLoudnessTitle(const std::string &path,
                          const std::string &reserved,
                          const std::string &filled);

}  // namespace asapi
