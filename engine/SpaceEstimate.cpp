#include "engine/SpaceEstimate.h"

namespace engine {

namespace {

// The conversions' rate where the options give none: the classic 30.
constexpr double kClassicFps = 30;
// The encoder codes intermediates with MPEG-4 at the fixed quantiser 2 (encoder/Output.cpp):
// no bitrate of its own, so the size follows the picture and its detail. Measured on made
// 640x480 clips: 0.57 bit per pixel for smooth pictures, 1.22 for fine detail, 6 to 8 for noise.
// 1.5 covers detailed camera pictures; heavy grain can take more, and then the encoder's own
// failure reports the full disk.
constexpr double kIntermediateBitsPerPixel = 1.5;
// Where the frame size has no two sides above 0: the largest size the profiles offer.
constexpr qint64 kFallbackPixels = 1280 * 720;
// LAME's VBR (the intermediates' sound, and "vbr" in a profile): about 245 kbit/s at its best
// quality, so 256 covers every quality.
constexpr qint64 kVbrMp3Bits = 256000;
// The encoder's video bitrate when a profile gives none (encoder/Output.cpp); H.264 keeps its
// codec's own quality setting instead, for which 4000 kbit/s is the safe guess.
constexpr qint64 kDefaultVideoBits = 800000;
constexpr qint64 kDefaultH264Bits = 4000000;
// A codec's sound with no bitrate given: the most any of the profiles' codecs uses for stereo.
constexpr qint64 kDefaultAudioBits = 320000;
// PCM: 16-bit samples, at the encoder's own rate and channels where the options give none.
constexpr qint64 kPcmBitsPerSample = 16;
constexpr qint64 kDefaultSampleRate = 44100;
constexpr qint64 kDefaultChannels = 2;
// The margin: containers, indexes and VBR's swings on top, and a fixed reserve so that the
// disk is not filled to the last byte.
constexpr double kMarginFactor = 1.1;
constexpr qint64 kMarginBytes = 16 * 1024 * 1024;

qint64 outputVideoBits(const profiles::OutputOptions &options) {
    if (const std::optional<qint64> bits = options.videoBitsPerSecond())
        return *bits;
    return options.videoCodec == QLatin1String("h264") ? kDefaultH264Bits : kDefaultVideoBits;
}

qint64 outputAudioBits(const profiles::OutputOptions &options) {
    if (const std::optional<qint64> bits = options.audioBitsPerSecond())
        return *bits;
    switch (options.audioEncoder) {
        case profiles::AudioEncoder::Pcm:
            return options.sampleRateHz().value_or(kDefaultSampleRate) *
                   options.channelCount().value_or(kDefaultChannels) * kPcmBitsPerSample;
        case profiles::AudioEncoder::Mp3Lame:
            return kVbrMp3Bits;
        case profiles::AudioEncoder::Lavc:
            break;
    }
    return kDefaultAudioBits;
}

qint64 withMargin(double bits) {
    return qint64(bits / 8 * kMarginFactor) + kMarginBytes;
}

}  // namespace

qint64 IntermediateBitsPerSecond(const profiles::FrameSize &conversionSize,
                                 double framesPerSecond) {
    const std::optional<int> width = conversionSize.width();
    const std::optional<int> height = conversionSize.height();
    const qint64 pixels = width && height ? qint64(*width) * *height : kFallbackPixels;
    return qint64(double(pixels) * framesPerSecond * kIntermediateBitsPerPixel) + kVbrMp3Bits;
}

qint64 OutputBitsPerSecond(const profiles::OutputOptions &options) {
    return outputVideoBits(options) + outputAudioBits(options);
}

SpaceNeeds EstimateSpace(const std::vector<double> &lengths,
                         const profiles::OutputOptions &options,
                         bool onePass,
                         const std::vector<qint64> &inputBytes) {
    if (options.copy) {
        qint64 bytes = 0;
        for (const qint64 size : inputBytes)
            bytes += qMax(size, qint64(0));
        return {0, qint64(double(bytes) * kMarginFactor) + kMarginBytes};
    }
    double seconds = 0;
    for (const double length : lengths)
        seconds += qMax(length, 0.0);
    return {onePass ? 0
                    : withMargin(seconds * double(IntermediateBitsPerSecond(
                                               options.conversionSize,
                                               options.framesPerSecond().value_or(kClassicFps)))),
            withMargin(seconds * double(OutputBitsPerSecond(options)))};
}

}  // namespace engine
