/*
 * Allocates and opens the output's video and audio encoder contexts from the encode options, the
 * chosen codec and the output picture format. Each opener fills a fresh context one field at a
 * time and bends the values to what the codec lists as supported: frame rate, pixel format, sample
 * format and channel layout. It then sets quality or bitrate by whichever option applies and opens
 * the context through openEncoder, so that a failure reads with the codec's name and the output's
 * path. Each opener returns the open context, or a failure message naming the output.
 */
#include "encoder/OutputEncoders.h"

#include <cstdint>
#include <vector>

#include "encoder/Formats.h"
#include "encoder/OptionRules.h"

namespace asapi {

namespace {

// MEncoder's own default, used where libavcodec's 200 kbit/s would give a poor picture.
constexpr int64_t kDefaultVideoBitrate = 800000;

Status openEncoder(AVCodecContext *context,
                   const AVCodec *codec,
                   const char *what,
                   const std::string &outputPath) {
    // No options dictionary is passed, so every setting must already be on the context; a negative
    // result is an FFmpeg error code, which err2str turns into text.
    int err = avcodec_open2(context, codec, nullptr);
    if (err < 0)
        return Failure{std::string("cannot start the ") + codec->name + " " + what +
                       " encoder of '" + outputPath + "': " + err2str(err)};
    return {};
}

// Returns the wanted rate when the codec lists no rates or lists that exact one. Otherwise it
// returns the listed rate that av_find_nearest_q_idx finds closest, so a rate such as 12/1 comes
// back as one of the codec's own rates.
AVRational supportedFrameRate(const AVCodec *codec, AVRational wanted) {
    if (!codec->supported_framerates)
        return wanted;
    // MPEG-1 lists its eight standard rates first; the rest would need a non-standard stream.
    const size_t usable = codec->id == AV_CODEC_ID_MPEG1VIDEO ? 8 : SIZE_MAX;
    std::vector<AVRational> rates;
    // The codec's list ends at an entry whose numerator is zero; `usable` stops MPEG-1 after eight
    // entries even where more follow.
    for (const AVRational *r = codec->supported_framerates; r->num && rates.size() < usable; ++r)
        rates.push_back(*r);
    for (const AVRational &r : rates)
        if (av_cmp_q(r, wanted) == 0)
            return r;
    // av_find_nearest_q_idx scans until a zero denominator, so the copy needs its own terminator.
    // It is added after the exact search, so it is never compared with the wanted rate.
    rates.push_back(AVRational{0, 0});
    return rates[av_find_nearest_q_idx(wanted, rates.data())];
}

// VP9 at libvpx's own pace would take minutes for every minute of video. Its real-time mode at
// its fastest speed keeps a desktop job ahead of the clock at DVD sizes on two cores; rows and
// tile columns let the threads that a codec gets, and later the player's decoder, share the work.
void setDesktopSpeed(AVCodecContext *video) {
    if (video->codec_id != AV_CODEC_ID_VP9)
        return;
    // These are options of the libvpx wrapper, so they go on priv_data; their return codes are
    // ignored, and a failed set leaves that option as it was.
    av_opt_set(video->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(video->priv_data, "cpu-used", 8, 0);
    av_opt_set_int(video->priv_data, "row-mt", 1, 0);
    av_opt_set_int(video->priv_data, "tile-columns", 2, 0);
}

}  // namespace

Expected<AVCodecContextUPtr> openVideoEncoder(const EncodeOptions &options,
                                              const AVCodec *codec,
                                              const PictureFormat &picture,
                                              bool globalHeader,
                                              const std::string &outputPath) {
    AVCodecContextUPtr video(avcodec_alloc_context3(codec));
    if (!video)
        return Failure{"cannot set up the video encoder of '" + outputPath + "': out of memory"};
    AVCodecContext *v = video.get();
    v->width = picture.width;
    v->height = picture.height;
    if (codec->id == AV_CODEC_ID_H264) {
        // x264 takes 4:2:0 pictures of even sizes only.
        v->width += v->width % 2;
        // Example: a 719x405 picture gives the encoder 720x406.
        v->height += v->height % 2;
    }
    // The codec's first listed pixel format is taken; a codec that lists none gets planar 4:2:0.
    v->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    AVRational rate = supportedFrameRate(codec, picture.frameRate);
    v->framerate = rate;
    // The time base is one frame, so each timestamp counts frames: at 25/1 it is 1/25.
    v->time_base = av_inv_q(rate);
    v->sample_aspect_ratio = picture.sampleAspect;
    // The thread count is chosen from the size after the H.264 rounding above.
    v->thread_count = encoderThreads(codec->id, v->width, v->height);
    if (options.intermediate) {
        // Encoded once more by the join: a fine constant quantiser keeps the loss small, and
        // without B-frames every picture is coded in order.
        v->flags |= AV_CODEC_FLAG_QSCALE;
        // With QSCALE set, global_quality in lambda units fixes the quantiser at 2.
        v->global_quality = 2 * FF_QP2LAMBDA;
        v->max_b_frames = 0;
    } else if (options.videoBitrate) {
        v->bit_rate = *options.videoBitrate;
    } else if (codec->id != AV_CODEC_ID_H264) {
        v->bit_rate = kDefaultVideoBitrate;
    }
    if (options.macroblockDecision)
        av_opt_set_int(v, "mbd", *options.macroblockDecision, AV_OPT_SEARCH_CHILDREN);
    setDesktopSpeed(v);
    // Set before opening: the encoder then puts its headers in extradata for the container rather
    // than only in the stream.
    if (globalHeader)
        v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (auto status = openEncoder(v, codec, "video", outputPath); !status)
        return Failure{status.error()};
    return video;
}

Expected<AVCodecContextUPtr> openAudioEncoder(const EncodeOptions &options,
                                              const AVCodec *codec,
                                              bool globalHeader,
                                              const std::string &outputPath) {
    const std::string failure = "cannot set up the audio encoder of '" + outputPath + "': ";
    AVCodecContextUPtr audio(avcodec_alloc_context3(codec));
    if (!audio)
        return Failure{failure + "out of memory"};
    AVCodecContext *a = audio.get();
    // The codec's first listed sample format is taken; a codec that lists none gets interleaved
    // 16-bit.
    a->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    auto sampleRate = sampleRateFor(codec, options.sampleRate);
    if (!sampleRate)
        return Failure{failure + sampleRate.error()};
    a->sample_rate = sampleRate.value();
    // This default stands only when the codec lists no layouts of its own.
    ChannelLayout layout = ChannelLayout::defaultFor(options.channels);
    if (codec->ch_layouts) {
        const AVChannelLayout *found = nullptr;
        // The list ends at an entry with no channels. Only the count is matched, so the first
        // listed layout with that many channels wins.
        for (const AVChannelLayout *l = codec->ch_layouts; l->nb_channels && !found; ++l) {
            if (l->nb_channels == options.channels)
                found = l;
        }
        if (!found)
            return Failure{failure + "the " + codec->name + " audio codec cannot carry " +
                           std::to_string(options.channels) + " channels"};
        auto copy = ChannelLayout::copyOf(*found);
        if (!copy)
            return Failure{failure + copy.error()};
        layout = std::move(copy.value());
    }
    if (int err = av_channel_layout_copy(&a->ch_layout, layout.get()); err < 0)
        return Failure{failure + err2str(err)};
    // One tick is one sample, so audio timestamps count samples.
    a->time_base = AVRational{1, a->sample_rate};
    if (codec->id == AV_CODEC_ID_MP3 && options.audioEncoder == AudioEncoder::Mp3Lame) {
        switch (options.lameMode) {
            case LameMode::Vbr:
                a->flags |= AV_CODEC_FLAG_QSCALE;
                // Example: a quality of 4 becomes 4 * FF_QP2LAMBDA, a fixed VBR quality rather
                // than a rate.
                a->global_quality = options.lameQuality * FF_QP2LAMBDA;
                break;
            case LameMode::Abr:
                av_opt_set_int(a->priv_data, "abr", 1, 0);
                // ABR turns on the wrapper's abr flag, then shares the CBR step that sets the
                // target rate from kilobits.
                [[fallthrough]];
            case LameMode::Cbr:
                a->bit_rate = rules::kbitToBitsPerSecond(options.lameBitrateKbit);
                break;
        }
    } else if (options.audioEncoder == AudioEncoder::Lavc && options.audioBitrate) {
        a->bit_rate = *options.audioBitrate;
    }
    if (globalHeader)
        a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (auto status = openEncoder(a, codec, "audio", outputPath); !status)
        return Failure{status.error()};
    return audio;
}

}  // namespace asapi
