// Whether clips can be copied into one output as they are: each stream of each clip against the
// same stream of the first clip, and the first clip's codecs against the output's container.
// Plain facts in, the first difference out, in the words the program's row notes use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Expected.h"

namespace asapi {

// What a copy needs to know of one stream of a clip.
struct CopyStreamFacts {
    AVMediaType kind = AVMEDIA_TYPE_UNKNOWN;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int profile = FF_PROFILE_UNKNOWN;
    int level = FF_LEVEL_UNKNOWN;
    AVRational timeBase{0, 1};
    // Codec set-up data (parameter sets, the audio configuration), byte for byte.
    std::vector<uint8_t> setup;

    // Pictures.
    int width = 0;
    int height = 0;
    AVRational sampleAspect{0, 1};  // 0/1: unknown, taken as square
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVFieldOrder fieldOrder = AV_FIELD_UNKNOWN;
    AVRational frameRate{0, 1};

    // Sound.
    int sampleRate = 0;
    int channels = 0;
    std::string layout;  // as libav describes it
};

struct CopyClipFacts {
    std::string name;  // the file's base name, as messages show it
    std::vector<CopyStreamFacts> streams;
    // The first picture that the demuxer gives to be shown is a key frame.
    bool startsWithKeyFrame = true;
};

// What the copy does beyond copying packets.
struct CopyPlan {
    // Per clip: its pictures' parameter sets differ from the first clip's, so they go in front of
    // its first key frame (only where the container reads them from the stream).
    std::vector<bool> setupInStream;
};

// The output the clips go into: the muxer's name ("mp4", "matroska"), the extension that the
// messages show (".mp4"), and whether it holds a codec.
struct CopyTarget {
    std::string container;
    std::string shown;
    std::function<bool(AVCodecID)> holds;
};

// The plan, or "<clip>: <what differs>" for the first clip that differs in the first property
// that differs.
Expected<CopyPlan> checkCopy(const std::vector<CopyClipFacts> &clips, const CopyTarget &target);

// A codec's name as the program's row notes show it ("AVC", "HEVC", "AAC").
std::string codecLabel(AVCodecID codec);

}  // namespace asapi
