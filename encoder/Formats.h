// Which container and which libav encoders a set of options comes to, checked before any byte of
// the output is written.
#pragma once

#include <string>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Options.h"

namespace asapi {

struct OutputFormats {
    const AVOutputFormat *container = nullptr;
    const AVCodec *videoEncoder = nullptr;
    const AVCodec *audioEncoder = nullptr;
};

// The muxer name that the output file's extension names; AVI for anything else.
std::string containerForPath(const std::string &path);

// Whether the container holds the codec, as its muxer says or, for the MPEG program streams whose
// muxer says nothing, by the codecs those streams are defined to carry.
bool containerCarries(const AVOutputFormat *format, AVCodecID id);

Expected<OutputFormats> chooseFormats(const EncodeOptions &options);

// The sample rate that the audio encoder takes for the one asked: that one where it can, 48 kHz
// for Opus, which players decode at that rate whatever it was made from; otherwise a failure.
Expected<int> sampleRateFor(const AVCodec *audioEncoder, int asked);

// How an intermediate names the priming samples at the start of its sound (the stream's title),
// which AVI has no field for; 0 when a title is not such a label.
std::string primingLabel(int samples);
int primingFromLabel(const char *title);

}  // namespace asapi
