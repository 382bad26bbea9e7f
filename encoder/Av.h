// The only place that includes the libav headers; everything else in the encoder owns libav
// objects through the aliases below, so that no error path can leak one.
#pragma once

#include <memory>
#include <string>

#include "encoder/Expected.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace asapi {

// Deleter for the libav free functions that take the address of the pointer and null it.
template <typename T, void (*F)(T **)>
struct AvPtrPtrDeleter {
    void operator()(T *p) const { F(&p); }
};

// Deleter for the free functions that take the pointer itself.
template <typename T, void (*F)(T *)>
struct AvPtrDeleter {
    void operator()(T *p) const { F(p); }
};

// Pictures of 1280x720 and above.
inline bool isHdPicture(int width, int height) {
    return static_cast<long long>(width) * height >= 1280LL * 720;
}

// Threads of a decoder or an encoder of their own (0: one per core), on `cores` cores. A run
// keeps two threads busy already, one reading, decoding and scaling, one encoding the pictures;
// on more than two cores the codecs take one thread per core on top. On two cores a codec runs on
// the thread that calls it, which costs less CPU than frame or slice threads on top, but for a
// decoder of pictures of HD size and above: decoding and scaling those down keeps the reading
// thread busy while the encoding thread waits, and two decoding threads spread that over both
// cores. Decoded pictures are the same whatever the threads.
inline int decoderThreads(int width, int height, int cores = av_cpu_count()) {
    if (cores > 2)
        return 0;
    return isHdPicture(width, height) ? 2 : 1;
}

// x264 at HD sizes takes several times the CPU of everything else in a run, so on one thread it
// would hold the run while the other core waits: there it gets the frame threads that x264 itself
// chooses for the cores, as ffmpeg gives it. Its pictures then differ from those of one thread,
// so smaller outputs keep theirs.
inline int encoderThreads(AVCodecID codec, int width, int height, int cores = av_cpu_count()) {
    if (cores > 2 || (codec == AV_CODEC_ID_H264 && isHdPicture(width, height)))
        return 0;
    return 1;
}

using AVFrameUPtr = std::unique_ptr<AVFrame, AvPtrPtrDeleter<AVFrame, av_frame_free>>;
using AVPacketUPtr = std::unique_ptr<AVPacket, AvPtrPtrDeleter<AVPacket, av_packet_free>>;
using AVCodecContextUPtr =
    std::unique_ptr<AVCodecContext, AvPtrPtrDeleter<AVCodecContext, avcodec_free_context>>;
using AVInputFormatContextUPtr =
    std::unique_ptr<AVFormatContext, AvPtrPtrDeleter<AVFormatContext, avformat_close_input>>;
using SwrContextUPtr = std::unique_ptr<SwrContext, AvPtrPtrDeleter<SwrContext, swr_free>>;
using SwsContextUPtr = std::unique_ptr<SwsContext, AvPtrDeleter<SwsContext, sws_freeContext>>;
using AVAudioFifoUPtr = std::unique_ptr<AVAudioFifo, AvPtrDeleter<AVAudioFifo, av_audio_fifo_free>>;

// An output context owns its file, which avformat_free_context leaves open.
inline void closeOutputFormat(AVFormatContext *context) {
    if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
        avio_closep(&context->pb);
    avformat_free_context(context);
}
using AVOutputFormatContextUPtr =
    std::unique_ptr<AVFormatContext, AvPtrDeleter<AVFormatContext, closeOutputFormat>>;

// A custom I/O context owns its buffer, which avio_context_free leaves allocated (the reader may
// have replaced it with one of its own).
inline void freeCustomIo(AVIOContext *io) {
    av_freep(&io->buffer);
    avio_context_free(&io);
}
using AVIOContextUPtr = std::unique_ptr<AVIOContext, AvPtrDeleter<AVIOContext, freeCustomIo>>;

inline std::string err2str(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_make_error_string(buf, sizeof buf, err);
    return buf;
}

// A channel layout may hold an allocated map (custom orders), so it is copied and released
// through libav, never by assignment. A copy can fail for want of memory for that map, so copies
// are made only by copyOf; a layout moves.
class ChannelLayout {
public:
    ChannelLayout() = default;
    ChannelLayout(ChannelLayout &&other) noexcept : m_layout(other.m_layout) {
        other.m_layout = AVChannelLayout{};
    }
    ChannelLayout &operator=(ChannelLayout &&other) noexcept {
        if (this != &other) {
            av_channel_layout_uninit(&m_layout);
            m_layout = other.m_layout;
            other.m_layout = AVChannelLayout{};
        }
        return *this;
    }
    ChannelLayout(const ChannelLayout &) = delete;
    ChannelLayout &operator=(const ChannelLayout &) = delete;
    ~ChannelLayout() { av_channel_layout_uninit(&m_layout); }

    // Fails with libav's reason.
    static Expected<ChannelLayout> copyOf(const AVChannelLayout &other) {
        ChannelLayout layout;
        if (int err = av_channel_layout_copy(&layout.m_layout, &other); err < 0)
            return Failure{err2str(err)};
        return layout;
    }

    // The native layout that libav gives a channel count.
    static ChannelLayout defaultFor(int channels) {
        ChannelLayout layout;
        av_channel_layout_default(&layout.m_layout, channels);
        return layout;
    }

    // The layout of decoded sound: channels whose order the file leaves open take the native one.
    static Expected<ChannelLayout> ofSound(const AVFrame *decoded) {
        if (decoded->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            return defaultFor(decoded->ch_layout.nb_channels);
        return copyOf(decoded->ch_layout);
    }

    const AVChannelLayout *get() const { return &m_layout; }
    // For the few libav calls whose signatures lack the const.
    AVChannelLayout *mutableGet() { return &m_layout; }
    int channels() const { return m_layout.nb_channels; }
    bool operator==(const ChannelLayout &other) const {
        return av_channel_layout_compare(&m_layout, &other.m_layout) == 0;
    }
    bool operator!=(const ChannelLayout &other) const { return !(*this == other); }

private:
    AVChannelLayout m_layout{};
};

inline AVFrameUPtr makeAVFrame() {
    return AVFrameUPtr(av_frame_alloc());
}

inline AVPacketUPtr makeAVPacket() {
    return AVPacketUPtr(av_packet_alloc());
}

}  // namespace asapi
