// Even loudness across the inputs: each input's integrated loudness and true peak (EBU R128), and
// the gain that each input's sound gets so that all of them sit at one loudness.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

namespace asapi {

struct Loudness {
    // LUFS; none for sound that never rises above the measurement's gate: silence.
    std::optional<double> integrated;
    double truePeak = -HUGE_VAL;  // dBTP

    bool operator==(const Loudness &other) const = default;
};

// The level that no input's true peak may pass once its gain is applied, in dBTP. The outputs
// promise -1 dBTP; the other decibel is for the lossy encoders after the measurement (the
// intermediate's MP3 and the output's codec), whose rounding can lift peaks a little.
constexpr double kTruePeakCeiling = -2.0;

// The gain in dB for each input, from what each one measures (none: it has no sound, so it gets
// silence and no gain). The sounding inputs meet at the mean of their loudness, lowered until
// every one of them keeps its true peak at or below `ceiling`; silent ones stay as they are.
std::vector<double> evenLoudnessGains(const std::vector<std::optional<Loudness>> &inputs,
                                      double ceiling = kTruePeakCeiling);

// The factor by which samples are multiplied for a gain in dB.
double gainFactor(double decibels);

}  // namespace asapi
