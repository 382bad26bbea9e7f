#include "encoder/Output.h"

#include "encoder/ProgramStream.h"
#include "encoder/SoundPlacement.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace asapi {

namespace {

// MEncoder's own default, used where libavcodec's 200 kbit/s would give a poor picture.
constexpr int64_t kDefaultVideoBitrate = 800000;

Status openEncoder(AVCodecContext *context, const AVCodec *codec, const char *what) {
    int err = avcodec_open2(context, codec, nullptr);
    if (err < 0)
        return Failure{std::string("cannot start the ") + codec->name + " " + what +
                       " encoder: " + err2str(err)};
    return {};
}

AVRational supportedFrameRate(const AVCodec *codec, AVRational wanted) {
    if (!codec->supported_framerates)
        return wanted;
    // MPEG-1 lists its eight standard rates first; the rest would need a non-standard stream.
    const size_t usable = codec->id == AV_CODEC_ID_MPEG1VIDEO ? 8 : SIZE_MAX;
    std::vector<AVRational> rates;
    for (const AVRational *r = codec->supported_framerates; r->num && rates.size() < usable; ++r)
        rates.push_back(*r);
    for (const AVRational &r : rates)
        if (av_cmp_q(r, wanted) == 0)
            return r;
    rates.push_back(AVRational{0, 0});
    return rates[av_find_nearest_q_idx(wanted, rates.data())];
}

// VP9 at libvpx's own pace would take minutes for every minute of video. Its real-time mode at
// its fastest speed keeps a desktop job ahead of the clock at DVD sizes on two cores; rows and
// tile columns let the threads that a codec gets, and later the player's decoder, share the work.
void setDesktopSpeed(AVCodecContext *video) {
    if (video->codec_id != AV_CODEC_ID_VP9)
        return;
    av_opt_set(video->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(video->priv_data, "cpu-used", 8, 0);
    av_opt_set_int(video->priv_data, "row-mt", 1, 0);
    av_opt_set_int(video->priv_data, "tile-columns", 2, 0);
}

}  // namespace

Status OutputFile::configure(const EncodeOptions &options,
                             const OutputFormats &formats,
                             const PictureFormat &picture) {
    AVFormatContext *muxer = nullptr;
    int err = avformat_alloc_output_context2(&muxer, formats.container, nullptr, nullptr);
    if (err < 0)
        return Failure{"cannot set up the output: " + err2str(err)};
    m_muxer.reset(muxer);
    const bool globalHeader = formats.container->flags & AVFMT_GLOBALHEADER;

    // Video.
    const AVCodec *vcodec = formats.videoEncoder;
    m_video.reset(avcodec_alloc_context3(vcodec));
    if (!m_video)
        return Failure{"out of memory"};
    AVCodecContext *v = m_video.get();
    v->width = picture.width;
    v->height = picture.height;
    if (vcodec->id == AV_CODEC_ID_H264) {
        // x264 takes 4:2:0 pictures of even sizes only.
        v->width += v->width % 2;
        v->height += v->height % 2;
    }
    v->pix_fmt = vcodec->pix_fmts ? vcodec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    AVRational rate = supportedFrameRate(vcodec, picture.frameRate);
    v->framerate = rate;
    v->time_base = av_inv_q(rate);
    v->sample_aspect_ratio = picture.sampleAspect;
    v->thread_count = encoderThreads();
    if (options.intermediate) {
        // Encoded once more by the join: a fine constant quantiser keeps the loss small, and
        // without B-frames every picture is coded in order.
        v->flags |= AV_CODEC_FLAG_QSCALE;
        v->global_quality = 2 * FF_QP2LAMBDA;
        v->max_b_frames = 0;
    } else if (options.videoBitrate) {
        v->bit_rate = *options.videoBitrate;
    } else if (vcodec->id != AV_CODEC_ID_H264) {
        v->bit_rate = kDefaultVideoBitrate;
    }
    if (options.macroblockDecision)
        av_opt_set_int(v, "mbd", *options.macroblockDecision, AV_OPT_SEARCH_CHILDREN);
    setDesktopSpeed(v);
    if (globalHeader)
        v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (auto status = openEncoder(v, vcodec, "video"); !status)
        return status;

    // Audio.
    const AVCodec *acodec = formats.audioEncoder;
    m_audio.reset(avcodec_alloc_context3(acodec));
    if (!m_audio)
        return Failure{"out of memory"};
    AVCodecContext *a = m_audio.get();
    a->sample_fmt = acodec->sample_fmts ? acodec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    auto sampleRate = sampleRateFor(acodec, options.sampleRate);
    if (!sampleRate)
        return Failure{sampleRate.error()};
    a->sample_rate = sampleRate.value();
    ChannelLayout layout = ChannelLayout::defaultFor(options.channels);
    if (acodec->ch_layouts) {
        bool found = false;
        for (const AVChannelLayout *l = acodec->ch_layouts; l->nb_channels && !found; ++l) {
            if (l->nb_channels == options.channels) {
                layout = ChannelLayout(*l);
                found = true;
            }
        }
        if (!found)
            return Failure{std::string("the ") + acodec->name + " audio codec cannot carry " +
                           std::to_string(options.channels) + " channels"};
    }
    if (av_channel_layout_copy(&a->ch_layout, layout.get()) < 0)
        return Failure{"out of memory"};
    a->time_base = AVRational{1, a->sample_rate};
    if (acodec->id == AV_CODEC_ID_MP3 && options.audioEncoder == AudioEncoder::Mp3Lame) {
        switch (options.lameMode) {
            case LameMode::Vbr:
                a->flags |= AV_CODEC_FLAG_QSCALE;
                a->global_quality = options.lameQuality * FF_QP2LAMBDA;
                break;
            case LameMode::Abr:
                av_opt_set_int(a->priv_data, "abr", 1, 0);
                [[fallthrough]];
            case LameMode::Cbr:
                a->bit_rate = options.lameBitrateKbit * 1000LL;
                break;
        }
    } else if (options.audioEncoder == AudioEncoder::Lavc && options.audioBitrate) {
        a->bit_rate = *options.audioBitrate;
    }
    if (globalHeader)
        a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (auto status = openEncoder(a, acodec, "audio"); !status)
        return status;

    m_videoStream = avformat_new_stream(muxer, nullptr);
    m_audioStream = avformat_new_stream(muxer, nullptr);
    if (!m_videoStream || !m_audioStream)
        return Failure{"out of memory"};
    avcodec_parameters_from_context(m_videoStream->codecpar, v);
    m_videoStream->time_base = v->time_base;
    m_videoStream->avg_frame_rate = rate;
    m_videoStream->sample_aspect_ratio = v->sample_aspect_ratio;
    avcodec_parameters_from_context(m_audioStream->codecpar, a);
    m_audioStream->time_base = a->time_base;
    const std::string container = formats.container->name;
    // FFmpeg's reader finds MPEG audio frames across packets as it should; AC-3's it does not.
    m_unstampSplitFrames = (container == "mpeg" || container == "vob") &&
                           (acodec->id == AV_CODEC_ID_AC3 || acodec->id == AV_CODEC_ID_EAC3);
    const SoundPriming priming =
        soundPriming(formats.container->name, options.intermediate, a->initial_padding);
    m_audioDelay = priming.delay;
    m_audioPriming = priming.giveWay;
    if (priming.delay > 0)
        m_primingTitle = primingLabel(priming.delay);
    m_soundTitle = m_primingTitle;
    if (options.intermediate && options.evenLoudness) {
        // AVI writes the title into its header before any sound is read; the room is filled in
        // once the file is complete.
        if (container != "avi")
            return Failure{"the loudness is recorded only in an AVI intermediate, not in " +
                           container};
        m_soundTitle = titleWithLoudnessRoom(m_primingTitle);
    }
    if (!m_soundTitle.empty())
        av_dict_set(&m_audioStream->metadata, "title", m_soundTitle.c_str(), 0);
    m_chapters = chapterSupport(container);
    return {};
}

Status OutputFile::nameSource(const std::string &name) {
    if (av_dict_set(&m_muxer->metadata, "title", sourceLabel(name).c_str(), 0) < 0)
        return Failure{"out of memory"};
    return {};
}

Status OutputFile::planChapters(const std::vector<Chapter> &planned) {
    if (m_chapters != ChapterSupport::InHeader)
        return {};
    return addChapters(planned);
}

Status OutputFile::placeChapters(const std::vector<Chapter> &chapters) {
    if (m_chapters == ChapterSupport::None)
        return {};
    AVFormatContext *muxer = m_muxer.get();
    if (muxer->nb_chapters == 0)
        return addChapters(chapters);
    // The header holds the planned chapters and is written again when the file is complete: only
    // their times move, so that it keeps its size.
    for (unsigned i = 0; i < muxer->nb_chapters && i < chapters.size(); ++i) {
        muxer->chapters[i]->start = chapters[i].startFrame;
        muxer->chapters[i]->end = chapters[i].endFrame;
    }
    return {};
}

Status OutputFile::addChapters(const std::vector<Chapter> &chapters) {
    AVFormatContext *muxer = m_muxer.get();
    if (chapters.empty())
        return {};
    // The context frees its chapters and their array as its own.
    auto *list = static_cast<AVChapter **>(av_realloc_array(
        muxer->chapters, muxer->nb_chapters + chapters.size(), sizeof(AVChapter *)));
    if (!list)
        return Failure{"out of memory"};
    muxer->chapters = list;
    for (const Chapter &chapter : chapters) {
        auto *added = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
        if (!added)
            return Failure{"out of memory"};
        added->id = muxer->nb_chapters + 1;
        added->time_base = m_video->time_base;
        added->start = chapter.startFrame;
        added->end = chapter.endFrame;
        muxer->chapters[muxer->nb_chapters++] = added;
        if (av_dict_set(&added->metadata, "title", chapter.title.c_str(), 0) < 0)
            return Failure{"out of memory"};
    }
    return {};
}

Status OutputFile::recordLoudness(const Loudness &loudness) {
    return writeLoudnessTitle(m_path, m_soundTitle, titleWithLoudness(m_primingTitle, loudness));
}

Status OutputFile::create(const std::string &path) {
    m_path = path;
    int err = avio_open(&m_muxer->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (err < 0)
        return Failure{"cannot create '" + path + "': " + err2str(err)};
    m_created = true;
    err = avformat_write_header(m_muxer.get(), nullptr);
    if (err < 0)
        return Failure{"cannot write '" + path + "': " + err2str(err)};
    return {};
}

Status OutputFile::encode(AVCodecContext *encoder,
                          AVStream *stream,
                          AVPacket *packet,
                          AVFrame *frame) {
    const char *kind = encoder == m_video.get() ? "video" : "audio";
    int err = avcodec_send_frame(encoder, frame);
    if (err < 0 && !(err == AVERROR_EOF && !frame))
        return Failure{std::string("encoding the ") + kind + " failed: " + err2str(err)};
    while (true) {
        err = avcodec_receive_packet(encoder, packet);
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            return {};
        if (err < 0)
            return Failure{std::string("encoding the ") + kind + " failed: " + err2str(err)};
        packet->stream_index = stream->index;
        if (encoder == m_audio.get() && m_unstampSplitFrames)
            m_audioFrameSizes.push_back(packet->size);
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        std::lock_guard<std::mutex> lock(m_muxerLock);
        err = av_interleaved_write_frame(m_muxer.get(), packet);
        if (err < 0)
            return Failure{"cannot write '" + m_path + "': " + err2str(err)};
    }
}

Status OutputFile::writeVideo(AVFrameUPtr picture) {
    // A constant quantiser is taken from each picture; the context's own is left unread.
    if (m_video->flags & AV_CODEC_FLAG_QSCALE)
        picture->quality = m_video->global_quality;
    if (!m_pictureThread.joinable())
        m_pictureThread = std::thread(&OutputFile::encodePictures, this);
    std::unique_lock<std::mutex> lock(m_queueLock);
    m_queueChanged.wait(lock,
                        [this] { return m_pictures.size() < kPicturesQueued || m_pictureError; });
    if (m_pictureError)
        return Failure{*m_pictureError};
    m_pictures.push_back(std::move(picture));
    m_queueChanged.notify_all();
    return {};
}

void OutputFile::encodePictures() {
    while (true) {
        AVFrameUPtr picture;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            m_queueChanged.wait(lock, [this] { return !m_pictures.empty() || m_noMorePictures; });
            if (m_pictures.empty())
                return;
            picture = std::move(m_pictures.front());
            m_pictures.pop_front();
            m_queueChanged.notify_all();
        }
        Status status = encode(m_video.get(), m_videoStream, m_videoPacket.get(), picture.get());
        if (!status) {
            std::lock_guard<std::mutex> lock(m_queueLock);
            m_pictureError = status.error();
            m_pictures.clear();
            m_queueChanged.notify_all();
            return;
        }
    }
}

Status OutputFile::stopPictures(bool abandon) {
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (abandon)
            m_pictures.clear();
        m_noMorePictures = true;
        m_queueChanged.notify_all();
    }
    if (m_pictureThread.joinable())
        m_pictureThread.join();
    if (m_pictureError)
        return Failure{*m_pictureError};
    return {};
}

OutputFile::~OutputFile() {
    static_cast<void>(stopPictures(true));
}

Status OutputFile::writeAudio(AVFrame *frame) {
    return encode(m_audio.get(), m_audioStream, m_audioPacket.get(), frame);
}

Status OutputFile::finish() {
    if (auto status = stopPictures(false); !status)
        return status;
    if (auto status = encode(m_video.get(), m_videoStream, m_videoPacket.get(), nullptr); !status)
        return status;
    if (auto status = writeAudio(nullptr); !status)
        return status;
    int err = av_write_trailer(m_muxer.get());
    if (err < 0)
        return Failure{"cannot write '" + m_path + "': " + err2str(err)};
    err = avio_closep(&m_muxer->pb);
    if (err < 0)
        return Failure{"cannot write '" + m_path + "': " + err2str(err)};
    if (m_unstampSplitFrames)
        return unstampSplitAudioFrames(m_path, m_audioFrameSizes);
    return {};
}

void OutputFile::discard() {
    static_cast<void>(stopPictures(true));
    m_muxer.reset();
    if (m_created) {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        m_created = false;
    }
}

int OutputFile::audioFrameSize() const {
    if (m_audio->frame_size <= 0 ||
        (m_audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        return 1152;
    return m_audio->frame_size;
}

bool OutputFile::audioTakesShortLastFrame() const {
    return m_audio->frame_size <= 0 ||
           (m_audio->codec->capabilities &
            (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME));
}

int64_t OutputFile::bytesWritten() const {
    std::lock_guard<std::mutex> lock(m_muxerLock);
    return m_muxer && m_muxer->pb ? avio_tell(m_muxer->pb) : 0;
}

}  // namespace asapi
