// The output's two encoders as the options set them up: codec, picture size and rate, sample
// format, rate and channels, quality, threads.
#pragma once

#include <string>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Options.h"

namespace asapi {

struct PictureFormat {
    int width = 0;
    int height = 0;
    AVRational frameRate{30, 1};
    AVRational sampleAspect{1, 1};
};

// Open encoders, or a failure that names the output at `outputPath`. `globalHeader`: the
// container keeps the codecs' headers itself.
Expected<AVCodecContextUPtr> openVideoEncoder(const EncodeOptions &options,
                                              const AVCodec *codec,
                                              const PictureFormat &picture,
                                              bool globalHeader,
                                              const std::string &outputPath);
Expected<AVCodecContextUPtr> openAudioEncoder(const EncodeOptions &options,
                                              const AVCodec *codec,
                                              bool globalHeader,
                                              const std::string &outputPath);

}  // namespace asapi
