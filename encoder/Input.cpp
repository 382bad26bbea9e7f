#include "encoder/Input.h"

#include "encoder/Chapters.h"
#include "encoder/Formats.h"
#include "encoder/LoudnessTitle.h"

namespace asapi {

namespace {

Expected<AVCodecContextUPtr> openDecoder(const AVStream *stream, const std::string &path) {
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    const char *kind = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? "video" : "audio";
    if (!codec)
        return Failure{std::string("cannot decode the ") + kind + " of '" + path + "': no " +
                       avcodec_get_name(stream->codecpar->codec_id) + " decoder"};
    AVCodecContextUPtr context(avcodec_alloc_context3(codec));
    if (!context)
        return Failure{std::string("cannot decode the ") + kind + " of '" + path +
                       "': out of memory"};
    int err = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (err >= 0) {
        context->pkt_timebase = stream->time_base;
        context->thread_count = decoderThreads(context->width, context->height);
        err = avcodec_open2(context.get(), codec, nullptr);
    }
    if (err < 0)
        return Failure{std::string("cannot decode the ") + kind + " of '" + path +
                       "': " + err2str(err)};
    return context;
}

}  // namespace

Expected<InputFile> InputFile::open(const std::string &path) {
    return open(path, nullptr, nullptr);
}

Expected<InputFile> InputFile::open(const std::string &path, AVIOContextUPtr io) {
    AVFormatContext *raw = avformat_alloc_context();
    if (!raw)
        return Failure{"cannot open '" + path + "': out of memory"};
    raw->pb = io.get();
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    return open(path, raw, std::move(io));
}

Expected<InputFile> InputFile::openForPackets(const std::string &path) {
    return open(path, nullptr, nullptr, false);
}

Expected<InputFile> InputFile::open(const std::string &path,
                                    AVFormatContext *raw,
                                    AVIOContextUPtr io,
                                    bool analyse) {
    InputFile input;
    input.m_info.path = path;
    input.m_io = std::move(io);
    // Frees the context when it fails.
    int err = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (err < 0)
        return Failure{"cannot open '" + path + "': " + err2str(err)};
    input.m_format.reset(raw);
    if (analyse || std::string(raw->iformat->name).find("mp4") == std::string::npos)
        err = avformat_find_stream_info(raw, nullptr);
    if (err < 0)
        return Failure{"cannot read '" + path + "': " + err2str(err)};

    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        AVStream *stream = raw->streams[i];
        stream->discard = AVDISCARD_ALL;
        const AVCodecParameters *par = stream->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && input.m_videoIndex < 0 &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && par->width > 0 &&
            par->height > 0)
            input.m_videoIndex = static_cast<int>(i);
        else if (par->codec_type == AVMEDIA_TYPE_AUDIO && input.m_audioIndex < 0 &&
                 par->ch_layout.nb_channels > 0 && par->sample_rate > 0)
            input.m_audioIndex = static_cast<int>(i);
    }
    if (input.m_videoIndex < 0 && input.m_audioIndex < 0)
        return Failure{"cannot open '" + path + "': it holds neither pictures nor sound"};

    InputInfo &info = input.m_info;
    const AVDictionaryEntry *title = av_dict_get(raw->metadata, "title", nullptr, 0);
    info.sourceName =
        nameFromSourceLabel(title ? title->value : nullptr).value_or(nameOfPath(path));
    info.hasVideo = input.m_videoIndex >= 0;
    info.hasAudio = input.m_audioIndex >= 0;
    if (raw->duration > 0)
        info.durationSeconds = raw->duration / static_cast<double>(AV_TIME_BASE);
    auto streamEnd = [&](int index) {
        const AVStream *stream = raw->streams[index];
        if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE) {
            int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
            double fileStart = raw->start_time == AV_NOPTS_VALUE ? 0 : raw->start_time / 1e6;
            return (start + stream->duration) * av_q2d(stream->time_base) - fileStart;
        }
        return info.durationSeconds;
    };
    if (info.hasAudio) {
        const AVStream *stream = raw->streams[input.m_audioIndex];
        info.audioSeconds = streamEnd(input.m_audioIndex);
        if (stream->codecpar->frame_size > 0)
            info.audioFrameSeconds =
                stream->codecpar->frame_size / double(stream->codecpar->sample_rate);
        if (const AVDictionaryEntry *title = av_dict_get(stream->metadata, "title", nullptr, 0)) {
            info.audioPriming = primingFromLabel(title->value);
            info.recordedLoudness = loudnessFromTitle(title->value);
        }
    }
    if (info.hasVideo) {
        info.videoSeconds = streamEnd(input.m_videoIndex);
        AVStream *stream = raw->streams[input.m_videoIndex];
        info.width = stream->codecpar->width;
        info.height = stream->codecpar->height;
        // Before any picture is decoded; the decoded ones may still say otherwise.
        info.sampleAspect = pictureSampleAspect(
            AVRational{0, 1}, stream->codecpar->sample_aspect_ratio, stream->sample_aspect_ratio);
        info.frameRate = av_guess_frame_rate(raw, stream, nullptr);
        info.orientation = orientationOf(stream);
    }
    return input;
}

int64_t InputFile::startMicros() const {
    return (m_format->start_time == AV_NOPTS_VALUE ? 0 : m_format->start_time) + m_cut;
}

void InputFile::cutAt(int64_t start) {
    if (start <= 0)
        return;
    // Before moving the start, so that the seek aims at the file's own time.
    const int64_t target = startMicros() + start;
    m_cut = start;
    if (av_seek_frame(m_format.get(), -1, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(m_format.get(), -1, startMicros() - start, AVSEEK_FLAG_BACKWARD);
}

Status InputFile::openDecoders() {
    if (auto status = openPictureDecoder(); !status)
        return status;
    return openSoundDecoder();
}

Status InputFile::openPictureDecoder() {
    if (m_videoIndex >= 0) {
        auto decoder = openDecoder(m_format->streams[m_videoIndex], m_info.path);
        if (!decoder)
            return Failure{decoder.error()};
        m_videoDecoder = std::move(decoder.value());
        m_format->streams[m_videoIndex]->discard = AVDISCARD_DEFAULT;
    }
    return {};
}

Status InputFile::openSoundDecoder() {
    if (m_audioIndex >= 0) {
        auto decoder = openDecoder(m_format->streams[m_audioIndex], m_info.path);
        if (!decoder)
            return Failure{decoder.error()};
        m_audioDecoder = std::move(decoder.value());
        m_format->streams[m_audioIndex]->discard = AVDISCARD_DEFAULT;
    }
    return {};
}

ReadResult InputFile::failedRead(int error) const {
    return {ReadStatus::Failed, error, "cannot read '" + m_info.path + "': " + err2str(error)};
}

ReadResult InputFile::read(AVPacket *packet) {
    // Damaged data that the demuxer cannot resynchronise on would otherwise keep it busy for good.
    constexpr int kMaxDamagedInARow = 10000;
    int damaged = 0;
    while (true) {
        int err = av_read_frame(m_format.get(), packet);
        if (err >= 0)
            return {ReadStatus::Packet, 0, {}};
        // A failed read also sets the end flag, and most demuxers then report the end: only the
        // context's own error tells the two apart. Packets read ahead before it still count.
        const int ioError = m_format->pb ? m_format->pb->error : 0;
        if (ioError < 0 && ioError != AVERROR_EOF)
            return failedRead(ioError);
        if (err == AVERROR_EOF || (m_format->pb && avio_feof(m_format->pb)))
            return {ReadStatus::End, 0, {}};
        if (err == AVERROR(EAGAIN) || (err == AVERROR_INVALIDDATA && ++damaged < kMaxDamagedInARow))
            continue;
        return failedRead(err);
    }
}

}  // namespace asapi
