#include "encoder/DecodingLoop.h"

namespace asapi {

Expected<DecodingLoop> DecodingLoop::create(const InputFile &input, AVCodecContext *decoder) {
    const char *kind = decoder == input.videoDecoder() ? "video" : "audio";
    DecodingLoop loop(
        decoder, std::string("cannot decode the ") + kind + " of '" + input.info().path + "': ");
    loop.m_frame = makeAVFrame();
    if (!loop.m_frame)
        return Failure{loop.m_failure + "out of memory"};
    return loop;
}

Status DecodingLoop::decode(const AVPacket *packet, const FrameReady &frameReady) {
    // An empty chunk in an AVI index stands for a repeat of the previous picture. Handed to the
    // decoder it would read as the end of the stream and freeze the picture for good; left out,
    // the previous picture simply lasts until the next one.
    if (packet && packet->size == 0)
        return {};
    // A damaged packet is skipped, as players do; running out of memory is no damage.
    int err = avcodec_send_packet(m_decoder, packet);
    if (err == AVERROR(ENOMEM))
        return Failure{m_failure + err2str(err)};
    if (err < 0 && packet)
        return {};
    for (int damaged = 0; damaged < 1000;) {
        err = avcodec_receive_frame(m_decoder, m_frame.get());
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            return {};
        if (err == AVERROR(ENOMEM))
            return Failure{m_failure + err2str(err)};
        if (err < 0) {
            ++damaged;  // a damaged picture or sound frame; the decoder goes on with the next
            continue;
        }
        Status status = frameReady(m_frame.get());
        av_frame_unref(m_frame.get());
        if (!status)
            return status;
    }
    return {};
}

}  // namespace asapi
