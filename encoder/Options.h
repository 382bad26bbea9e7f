// The MEncoder command-line subset that the joiner writes, parsed into plain settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Trim.h"

namespace asapi {

enum class AudioEncoder { Mp3Lame, Lavc, Pcm };
enum class LameMode { Vbr, Cbr, Abr };

struct EncodeOptions {
    std::vector<std::string> inputs;
    // One for each input: -ss and -endpos given before an input cut that input only.
    std::vector<Trim> trims;
    std::string output;

    // Without -lavcopts the run makes an intermediate that is encoded again later, so it is
    // tuned for quality and speed instead of size.
    bool intermediate = true;
    std::string videoCodec = "mpeg4";
    std::optional<int64_t> videoBitrate;  // bit/s; none leaves the codec's default
    std::optional<int> macroblockDecision;
    std::optional<double> displayAspect;  // none: square pixels

    AudioEncoder audioEncoder = AudioEncoder::Mp3Lame;
    std::string audioCodec = "mp2";       // for -oac lavc
    std::optional<int64_t> audioBitrate;  // bit/s; none leaves the codec's default
    LameMode lameMode = LameMode::Vbr;
    int lameQuality = 2;        // 0 best .. 9 smallest
    int lameBitrateKbit = 128;  // cbr and abr

    std::optional<AVRational> framesPerSecond;  // exact; none: the first input's rate
    std::optional<int> width;                   // none with height: the source size
    std::optional<int> height;
    int channels = 2;
    int sampleRate = 44100;

    // -evenloudness. A run that makes an intermediate measures its sound's loudness and records
    // it in the file; a run that makes the output gives each input's sound the gain that brings
    // all of them to one loudness.
    bool evenLoudness = false;

    // -fadejoints: at each joint between two inputs, the pictures fade to black and the sound
    // out over the last half second before it, and both back over the first half second after
    // it (JointFade.h). With one input there is no joint, and nothing changes.
    bool fadeJoints = false;

    // -ovc copy -oac copy: the inputs' packets go into the output as they are, each clip after
    // the one before. Nothing else may touch the pictures or the sound then.
    bool copy = false;
};

Expected<EncodeOptions> parseCommandLine(const std::vector<std::string> &args);

// Building blocks, exposed for their own tests.
Status applyLavcOpts(const std::string &text, EncodeOptions &options);
Status applyLameOpts(const std::string &text, EncodeOptions &options);
Status applyVideoFilter(const std::string &text, EncodeOptions &options);
Expected<int64_t> parseInteger(const std::string &text, const std::string &what);
// A whole number from `min` to `max`; one outside them fails with "invalid <what> '<text>'" and
// `rangeNote` after it, which says what the range is.
Expected<int> parseIntegerInRange(const std::string &text,
                                  const std::string &what,
                                  int min,
                                  int max,
                                  const std::string &rangeNote);
Expected<double> parseDecimal(const std::string &text, const std::string &what);
// -ofps: a whole number, a decimal or a fraction ("30000/1001"), from 1 to 240, as the exact
// fraction; one whose parts would pass kFrameRatePartLimit, which no real rate needs, as the
// nearest within it.
inline constexpr int kFrameRatePartLimit = 100000;
Expected<AVRational> parseFrameRate(const std::string &text);

// Whether `arg` is one of the options that parseCommandLine reads.
bool isEncodeOption(const std::string &arg);
bool isKnownVideoCodec(const std::string &name);
bool isKnownAudioCodec(const std::string &name);

}  // namespace asapi
