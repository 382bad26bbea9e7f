/*
 * Maps a set of encoding options to a libav muxer and to a video and an audio encoder, and refuses
 * any pairing whose container cannot hold a codec. chooseFormats takes the container from the
 * output path's extension and finds each encoder by name. It then asks containerCarries for both
 * codecs, which trusts the muxer's answer except for the MPEG program streams, where a fixed list
 * decides. Two helpers pick a sample rate that an audio encoder accepts and write or parse the
 * priming label kept in a sound stream's title.
 */
#include "encoder/Formats.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>

namespace asapi {

namespace {

// Names that have a library encoder map to it; any other name is taken as the encoder's own name.
std::string encoderForVideoCodec(const std::string &codec) {
    if (codec == "h264")
        return "libx264";
    if (codec == "vp9")
        return "libvpx-vp9";
    return codec;
}

std::string encoderForAudio(const EncodeOptions &options, const std::string &container) {
    switch (options.audioEncoder) {
        case AudioEncoder::Mp3Lame:
            return "libmp3lame";
        case AudioEncoder::Pcm:
            // MPEG program streams carry LPCM, which is big-endian.
            return container == "mpeg" || container == "vob" ? "pcm_s16be" : "pcm_s16le";
        // For libavcodec's encoders the codec name is the encoder name, except mp3 and opus, which
        // go to their library encoders.
        case AudioEncoder::Lavc:
            if (options.audioCodec == "mp3")
                return "libmp3lame";
            if (options.audioCodec == "opus")
                return "libopus";
            return options.audioCodec;
    }
    return {};
}

// The MPEG program stream muxers say nothing through avformat_query_codec, so their codecs are
// listed here.
bool programStreamCarries(const std::string &container, AVCodecID id) {
    static const AVCodecID kVideo[] = {AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO,
                                       AV_CODEC_ID_MPEG4, AV_CODEC_ID_H264};
    static const AVCodecID kAudio[] = {AV_CODEC_ID_MP2, AV_CODEC_ID_MP3, AV_CODEC_ID_AC3,
                                       AV_CODEC_ID_PCM_S16BE};
    // The VOB muxer, unlike plain MPEG, gets no MPEG-4 part 2 video.
    if (container == "vob" && id == AV_CODEC_ID_MPEG4)
        return false;
    return std::find(std::begin(kVideo), std::end(kVideo), id) != std::end(kVideo) ||
           std::find(std::begin(kAudio), std::end(kAudio), id) != std::end(kAudio);
}

std::string extensionOf(const std::string &path) {
    // Lower-cased so that ".MKV" and ".mkv" choose the same muxer; a path without an extension
    // gives an empty string.
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

bool containerCarries(const AVOutputFormat *format, AVCodecID id) {
    std::string name = format->name;
    if (name == "mpeg" || name == "vob")
        return programStreamCarries(name, id);
    // Only a firm 1 counts; a negative "cannot tell" answer is taken as no.
    return avformat_query_codec(format, id, FF_COMPLIANCE_NORMAL) == 1;
}

std::string containerForPath(const std::string &path) {
    static const std::map<std::string, std::string> kByExtension = {
        {".avi", "avi"}, {".mpg", "mpeg"}, {".vob", "vob"}, {".mp4", "mp4"},      {".mov", "mov"},
        {".wmv", "asf"}, {".asf", "asf"},  {".flv", "flv"}, {".mkv", "matroska"}, {".webm", "webm"},
    };
    auto it = kByExtension.find(extensionOf(path));
    // E.g. "out.xyz" and "out" both give "avi".
    return it == kByExtension.end() ? "avi" : it->second;
}

Expected<OutputFormats> chooseFormats(const EncodeOptions &options) {
    OutputFormats formats;
    std::string container = containerForPath(options.output);
    formats.container = av_guess_format(container.c_str(), nullptr, nullptr);
    if (!formats.container)
        return Failure{"this build of the FFmpeg libraries has no " + container + " muxer"};

    std::string videoName = encoderForVideoCodec(options.videoCodec);
    formats.videoEncoder = avcodec_find_encoder_by_name(videoName.c_str());
    if (!formats.videoEncoder)
        return Failure{"this build of the FFmpeg libraries has no " + videoName + " encoder"};
    std::string audioName = encoderForAudio(options, container);
    formats.audioEncoder = avcodec_find_encoder_by_name(audioName.c_str());
    if (!formats.audioEncoder)
        return Failure{"this build of the FFmpeg libraries has no " + audioName + " encoder"};

    // The failure names the extension as the path has it, e.g. "a .webm file cannot hold h264
    // video", or the muxer name when the path has none.
    std::string shown = extensionOf(options.output);
    if (shown.empty())
        shown = container;
    if (!containerCarries(formats.container, formats.videoEncoder->id))
        return Failure{"a " + shown + " file cannot hold " + options.videoCodec + " video"};
    if (!containerCarries(formats.container, formats.audioEncoder->id)) {
        // Audio is named by the option chosen, not by the encoder that it came to.
        std::string audio = options.audioEncoder == AudioEncoder::Pcm       ? "PCM"
                            : options.audioEncoder == AudioEncoder::Mp3Lame ? "mp3"
                                                                            : options.audioCodec;
        return Failure{"a " + shown + " file cannot hold " + audio + " audio"};
    }
    return formats;
}

Expected<int> sampleRateFor(const AVCodec *audioEncoder, int asked) {
    // An encoder that lists no rates takes any rate.
    if (!audioEncoder->supported_samplerates)
        return asked;
    // The list ends at a zero entry.
    for (const int *rate = audioEncoder->supported_samplerates; *rate; ++rate)
        if (*rate == asked)
            return asked;
    // Opus takes 48000 Hz for any rate it does not list, e.g. 44100 Hz asked gives 48000.
    if (audioEncoder->id == AV_CODEC_ID_OPUS)
        return 48000;
    return Failure{std::string("the ") + audioEncoder->name + " audio codec cannot use " +
                   std::to_string(asked) + " Hz"};
}

namespace {
const std::string kPrimingLabel = "asapi priming ";
}  // namespace

// E.g. 1105 samples give "asapi priming 1105".
std::string primingLabel(int samples) {
    return kPrimingLabel + std::to_string(samples);
}

// Returns the count after the label's prefix, and 0 for a null title or any other text.
int primingFromLabel(const char *title) {
    if (!title)
        return 0;
    std::string text = title;
    if (text.compare(0, kPrimingLabel.size(), kPrimingLabel) != 0)
        return 0;
    int samples = 0;
    const char *begin = text.data() + kPrimingLabel.size();
    const char *end = text.data() + text.size();
    // Refused are no digits, trailing text that does not start with a blank, or a count outside 0
    // to 100000: "asapi priming 12x" gives 0, "asapi priming 1105 -23.0" gives 1105.
    auto [ptr, ec] = std::from_chars(begin, end, samples);
    // The loudness that an intermediate may record follows after a blank.
    if (ec != std::errc() || (ptr != end && *ptr != ' ') || samples < 0 || samples > 100000)
        return 0;
    return samples;
}

}  // namespace asapi
