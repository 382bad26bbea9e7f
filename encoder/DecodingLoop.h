// One decoder's loop, in the shape of FFmpeg's own examples: a packet in, then every frame that the
// decoder gives out handed on. Damage is skipped, as players do; running out of memory is no
// damage and fails.
#pragma once

#include <functional>
#include <string>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Input.h"

namespace asapi {

class DecodingLoop {
public:
    // For one of the input's open decoders.
    static Expected<DecodingLoop> create(const InputFile &input, AVCodecContext *decoder);

    // Takes each decoded frame; the frame is emptied after it.
    using FrameReady = std::function<Status(AVFrame *)>;
    // Decodes a packet, or with none the rest that the decoder holds at the stream's end.
    Status decode(const AVPacket *packet, const FrameReady &frameReady);

private:
    DecodingLoop(AVCodecContext *decoder, std::string failure)
        : m_decoder(decoder), m_failure(std::move(failure)) {}

    AVCodecContext *m_decoder;
    std::string m_failure;  // "cannot decode the audio of 'clip.mp4': "
    AVFrameUPtr m_frame;
};

}  // namespace asapi
