/*
 * Opens an input through libavformat, picks its first usable video and sound streams, records
 * their facts and reads packets for the encoder. open allocates the format context, optionally
 * over a caller's I/O with other files refused, and probes the streams with the decoding bounds
 * applied. It then discards every stream until a decoder opens for it and fills InputInfo.
 * surveyStamps can read the file once to correct a damaged start and lengths, and cutAt seeks to a
 * trim start and, for pictures, queues packets from a key frame at or before it. read serves that
 * queue before the file, and readFile drops packets of streams that appeared after opening and
 * retries damaged data.
 */
#include "encoder/Input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "encoder/Chapters.h"
#include "encoder/Formats.h"
#include "encoder/LoudnessTitle.h"
#include "encoder/Stamps.h"

namespace asapi {

namespace {

// The decoders' options that carry the bounds: for the first look's decoding as for ours.
AVDictionary *boundsOptions(const ReadBounds &bounds) {
    // A bound of zero or less sets nothing; with neither set the dictionary stays null, which
    // means no limits.
    AVDictionary *options = nullptr;
    if (bounds.maxPixels > 0)
        av_dict_set_int(&options, "max_pixels", bounds.maxPixels, 0);
    if (bounds.maxSamples > 0)
        av_dict_set_int(&options, "max_samples", bounds.maxSamples, 0);
    return options;
}

// Nothing but the input's own bytes is read through a custom reader.
int refuseOtherFiles(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **) {
    // io_open is how a demuxer opens further files; failing it keeps reading to the bytes that the
    // caller gave.
    return AVERROR(EPERM);
}

Expected<AVCodecContextUPtr> openDecoder(const AVStream *stream,
                                         const std::string &path,
                                         const ReadBounds &bounds) {
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    // Only the chosen video and sound streams come here, so anything that is not video is named
    // audio.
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
        // The decoder reads the packets' stamps in the stream's time base.
        context->pkt_timebase = stream->time_base;
        context->thread_count = decoderThreads(context->width, context->height);
        AVDictionary *options = boundsOptions(bounds);
        // avcodec_open2 takes out the options that it used and leaves the rest; the dictionary is
        // freed either way.
        err = avcodec_open2(context.get(), codec, &options);
        av_dict_free(&options);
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

Expected<InputFile> InputFile::open(const std::string &path,
                                    AVIOContextUPtr io,
                                    const ReadBounds &bounds) {
    AVFormatContext *raw = avformat_alloc_context();
    if (!raw)
        return Failure{"cannot open '" + path + "': out of memory"};
    // The context only borrows the I/O, which m_io owns; the custom-I/O flag keeps libavformat
    // from closing it.
    raw->pb = io.get();
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->io_open = refuseOtherFiles;
    // Lets the caller break off a blocking read.
    raw->interrupt_callback = bounds.interrupt;
    return open(path, raw, std::move(io), true, bounds);
}

Expected<InputFile> InputFile::openForPackets(const std::string &path) {
    return open(path, nullptr, nullptr, false);
}

Expected<InputFile> InputFile::open(const std::string &path,
                                    AVFormatContext *raw,
                                    AVIOContextUPtr io,
                                    bool analyse,
                                    const ReadBounds &bounds) {
    InputFile input;
    input.m_info.path = path;
    input.m_bounds = bounds;
    input.m_io = std::move(io);
    // Frees the context when it fails.
    int err = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (err < 0)
        return Failure{"cannot open '" + path + "': " + err2str(err)};
    // The context passes to m_format only once opening succeeded, since a failed open has already
    // freed it.
    input.m_format.reset(raw);
    // Probing is skipped only for an open without analysis of a demuxer whose name holds "mp4";
    // any other format is probed even then.
    if (analyse || std::string(raw->iformat->name).find("mp4") == std::string::npos) {
        std::vector<AVDictionary *> options(raw->nb_streams, nullptr);
        for (AVDictionary *&streamOptions : options)
            streamOptions = boundsOptions(bounds);
        // One dictionary per stream so that every probing decoder gets the bounds; a file with no
        // streams passes null.
        err = avformat_find_stream_info(raw, options.empty() ? nullptr : options.data());
        for (AVDictionary *&streamOptions : options)
            av_dict_free(&streamOptions);
    }
    // Without probing, err still holds the open's non-negative result, so only a failed probe ends
    // here.
    if (err < 0)
        return Failure{"cannot read '" + path + "': " + err2str(err)};

    // Streams that turn up later while reading have indices at or beyond this count and are
    // dropped by readFile.
    input.m_streamsAtOpen = raw->nb_streams;
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        AVStream *stream = raw->streams[i];
        // Every stream is discarded until its decoder opens, so the demuxer gives no packets for
        // it until then.
        stream->discard = AVDISCARD_ALL;
        const AVCodecParameters *par = stream->codecpar;
        // The first video stream with a size that is not attached cover art, and the first sound
        // stream with channels and a rate, are taken; later ones of the same kind are ignored.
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
    // A source label in the container's title wins over the name made from the path.
    info.sourceName =
        nameFromSourceLabel(title ? title->value : nullptr).value_or(nameOfPath(path));
    info.hasVideo = input.m_videoIndex >= 0;
    info.hasAudio = input.m_audioIndex >= 0;
    if (raw->duration > 0)
        info.durationSeconds = raw->duration / static_cast<double>(AV_TIME_BASE);
    // The stream's end in seconds from the file's start, e.g. start 90000 plus duration 900000 at
    // 1/90000 gives 11 s, less a file start of 1 s gives 10 s; a stream without a duration takes
    // the container's.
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
        // frame_size counts samples, e.g. 1152 at 48000 Hz gives 0.024 s.
        if (stream->codecpar->frame_size > 0)
            info.audioFrameSeconds =
                stream->codecpar->frame_size / double(stream->codecpar->sample_rate);
        // One title may carry both a priming count and a recorded loudness.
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
    // Once a survey found damage, its start replaces the container's; the cut adds to either.
    if (m_info.stampDamage)
        return m_info.stampDamage->startMicros + m_cut;
    return (m_format->start_time == AV_NOPTS_VALUE ? 0 : m_format->start_time) + m_cut;
}

bool InputFile::lengthFromStamps() const {
    return m_format->duration_estimation_method == AVFMT_DURATION_FROM_PTS;
}

void InputFile::surveyStamps() {
    // Only a length that the container worked out from stamps is checked.
    if (!lengthFromStamps())
        return;
    // Unknown lengths fall back to 0.04 s per picture, i.e. 25 per second, and 0.02 s per sound
    // frame.
    const double frame = isUsableRate(m_info.frameRate) ? 1 / av_q2d(m_info.frameRate) : 0.04;
    SteadyStamps video(frame, false);
    SteadyStamps audio(m_info.audioFrameSeconds > 0 ? m_info.audioFrameSeconds : 0.02, true);
    // Both streams are let through for the survey whatever their decoders, and discarded again
    // after it.
    for (int index : {m_videoIndex, m_audioIndex})
        if (index >= 0)
            m_format->streams[index]->discard = AVDISCARD_DEFAULT;
    AVPacketUPtr packet = makeAVPacket();
    if (!packet)
        return;
    // A failed read ends the look; the reading meets it again.
    while (readFile(packet.get()).status == ReadStatus::Packet) {
        const bool pictures = packet->stream_index == m_videoIndex;
        // Pictures decode in the order of their decoding stamps, which move on steadily.
        const int64_t stamp = pictures && packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (stamp != AV_NOPTS_VALUE) {
            const AVRational base = m_format->streams[packet->stream_index]->time_base;
            const double length = packet->duration > 0 ? packet->duration * av_q2d(base) : 0;
            if (pictures)
                video.add(stamp * av_q2d(base), length, audio.reached());
            else if (packet->stream_index == m_audioIndex)
                audio.add(stamp * av_q2d(base), length, video.reached());
        }
        av_packet_unref(packet.get());
    }
    // Back to discarding, so that later reads bring only what openDecoders lets through.
    for (int index : {m_videoIndex, m_audioIndex})
        if (index >= 0)
            m_format->streams[index]->discard = AVDISCARD_ALL;
    // A stream whose stamps never followed one another was never placed beside the other.
    if (!video.empty() && !audio.empty() && !standsAtBegin(audio.begins(), video.begins())) {
        if (!audio.began())
            audio.moveTo(video.begins());
        else if (!video.began())
            video.moveTo(audio.begins());
    }

    StampDamage damage;
    // The start is the earlier of the two steady starts; it stays infinite only when neither
    // stream gave a stamp, which ends the survey with nothing changed.
    double start = std::numeric_limits<double>::infinity();
    if (!video.empty()) {
        damage.videoBegins = video.begins();
        start = std::min(start, video.begins());
    }
    if (!audio.empty()) {
        damage.audioBegins = audio.begins();
        start = std::min(start, audio.begins());
    }
    if (!std::isfinite(start))
        return;
    // The container's start comes from the first stamps as they are, which the steady progress
    // may leave behind (a first picture whose presentation stamp alone is wrong), or from none.
    const double steadyLength =
        std::max(video.empty() ? 0.0 : video.ends(), audio.empty() ? 0.0 : audio.ends()) - start;
    const bool startOff = !standsAtBegin(startSeconds(), start);
    // A length counts as off when it differs from the steady one by more than kStampJumpSeconds.
    const bool lengthOff = std::fabs(m_info.durationSeconds - steadyLength) > kStampJumpSeconds;
    // Nothing changes when neither stream is damaged and the container's start and length agree
    // with the steady ones.
    if (!video.damaged() && !audio.damaged() && !startOff && !lengthOff)
        return;
    // From here the steady stamps replace the container's: the start in microseconds and each
    // stream's length measured from it.
    damage.startMicros = std::llround(start * AV_TIME_BASE);
    if (m_info.hasVideo)
        m_info.videoSeconds = video.empty() ? 0 : video.ends() - start;
    if (m_info.hasAudio)
        m_info.audioSeconds = audio.empty() ? 0 : audio.ends() - start;
    // The input lasts as long as its longer stream, never below zero.
    m_info.durationSeconds = std::max({0.0, m_info.videoSeconds, m_info.audioSeconds});
    m_info.stampDamage = damage;
}

void InputFile::takeSurvey(const InputInfo &surveyed) {
    // A survey that found no damage leaves this input as it is; otherwise its start and lengths
    // are taken over.
    if (!surveyed.stampDamage)
        return;
    m_info.stampDamage = surveyed.stampDamage;
    m_info.durationSeconds = surveyed.durationSeconds;
    m_info.videoSeconds = surveyed.videoSeconds;
    m_info.audioSeconds = surveyed.audioSeconds;
}

// Any index other than the video's takes the sound's start; there is none without a survey's
// damage.
std::optional<double> InputFile::steadyBegins(int stream) const {
    if (!m_info.stampDamage || stream < 0)
        return std::nullopt;
    const std::optional<double> begins =
        stream == m_videoIndex ? m_info.stampDamage->videoBegins : m_info.stampDamage->audioBegins;
    if (!begins)
        return std::nullopt;
    // Relative to the input's start, never negative, e.g. a stream beginning at 2.5 s with a start
    // of 2.0 s gives 0.5 s.
    return std::max(0.0, *begins - startSeconds());
}

void InputFile::cutAt(int64_t start) {
    // Packets read ahead belong to the old position.
    m_readAhead.clear();
    // A cut at zero or before leaves the position where it is; recut is what goes back to the
    // start.
    if (start <= 0)
        return;
    // The file's own start, however an earlier cut moved it, so that the seek aims at the file's
    // own time.
    const int64_t fileStart = startMicros() - m_cut;
    const int64_t target = fileStart + start;
    // m_cut is set before the seeks, so the start seen from here on includes the cut.
    m_cut = start;
    // Pictures matter only once their decoder is open; sound alone needs just one seek.
    const bool pictures =
        m_videoIndex >= 0 && m_format->streams[m_videoIndex]->discard != AVDISCARD_ALL;
    auto seek = [&](int64_t time) {
        // A failed seek goes back to the file's start and reports false, so the step-back search
        // ends there.
        if (av_seek_frame(m_format.get(), -1, time, AVSEEK_FLAG_BACKWARD) >= 0)
            return true;
        av_seek_frame(m_format.get(), -1, fileStart, AVSEEK_FLAG_BACKWARD);
        return false;
    };
    if (!pictures) {
        seek(target);
        return;
    }
    // MPEG transport and program streams seek to a packet near the time, not to a key frame
    // before it: the pictures would start at the next key frame, after the cut. From there the
    // seek steps back, further each time, until a key frame at or before the cut comes. Past the
    // end it aims at the end, so that the steps back stay short.
    int64_t aim = target;
    // E.g. a cut at 900 s in a 600 s file aims at 600 s.
    if (m_format->duration > 0)
        aim = std::min(aim, fileStart + m_format->duration);
    // The step back doubles: 0, 1 s, 2 s, 4 s; a cut at 30 s tries 30, 29, 28, 26, 22 s until the
    // packets read from one hold a key frame at or before 30 s.
    for (int64_t back = 0;; back = back ? back * 2 : AV_TIME_BASE) {
        const int64_t from = std::max(fileStart, aim - back);
        const bool sought = seek(from);
        // A read ahead stopped by its limits or a failure also ends the search, leaving the
        // reading to go on from there.
        if (readAheadTo(target) != LookAhead::NotFound || !sought || from == fileStart)
            return;
    }
}

void InputFile::recut(int64_t start) {
    if (start > 0) {
        cutAt(start);
        return;
    }
    m_readAhead.clear();
    m_cut = 0;
    // With the cut gone, startMicros is the file's own or surveyed start, so this goes back to the
    // beginning.
    av_seek_frame(m_format.get(), -1, startMicros(), AVSEEK_FLAG_BACKWARD);
}

InputFile::LookAhead InputFile::readAheadTo(int64_t target) {
    // A group of pictures of ten seconds and more, with its sound; a longer one is read on from
    // the seek as it is.
    constexpr size_t kMostPackets = 4096;
    // 64 MiB.
    constexpr int64_t kMostBytes = 64 << 20;
    m_readAhead.clear();
    const AVRational base = m_format->streams[m_videoIndex]->time_base;
    // The target is in microseconds and the stamps in the video stream's time base.
    auto atOrBefore = [&](int64_t time) {
        return av_compare_ts(time, base, target, AV_TIME_BASE_Q) <= 0;
    };
    int64_t bytes = 0;
    std::optional<size_t> lastKey;
    bool past = false;
    // Reads until a picture decodes after the target, or the file ends.
    while (!past) {
        if (m_readAhead.size() >= kMostPackets || bytes >= kMostBytes)
            return LookAhead::Stopped;
        AVPacketUPtr packet = makeAVPacket();
        if (!packet)
            return LookAhead::Stopped;
        const ReadResult read = readFile(packet.get());
        // A failure is met again by the read that comes to it.
        if (read.status == ReadStatus::Failed)
            return LookAhead::Stopped;
        if (read.status == ReadStatus::End)
            break;
        if (packet->stream_index == m_videoIndex) {
            // Each stamp falls back on the other when it is missing.
            const int64_t decodes = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            const int64_t shows = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            past = decodes != AV_NOPTS_VALUE && !atOrBefore(decodes);
            // Keeps the position of the last key picture that decodes and shows at or before the
            // target; a key picture without stamps counts.
            if (!past && (packet->flags & AV_PKT_FLAG_KEY) &&
                (shows == AV_NOPTS_VALUE || atOrBefore(shows)))
                lastKey = m_readAhead.size();
        }
        bytes += packet->size;
        m_readAhead.push_back(std::move(packet));
    }
    // No such key frame among the packets read: the seek landed too late.
    if (!lastKey)
        return LookAhead::NotFound;
    // Nothing from that key frame on refers to a picture before it; the sound stays, as the
    // reader cuts it by its time.
    std::deque<AVPacketUPtr> kept;
    // Pictures before the last key frame are dropped; every sound packet is kept.
    for (size_t i = 0; i < m_readAhead.size(); ++i)
        if (i >= *lastKey || m_readAhead[i]->stream_index != m_videoIndex)
            kept.push_back(std::move(m_readAhead[i]));
    m_readAhead = std::move(kept);
    return LookAhead::Found;
}

Status InputFile::openDecoders() {
    // Pictures first; when they fail the sound decoder is not opened.
    if (auto status = openPictureDecoder(); !status)
        return status;
    return openSoundDecoder();
}

Status InputFile::openPictureDecoder() {
    if (m_videoIndex >= 0) {
        auto decoder = openDecoder(m_format->streams[m_videoIndex], m_info.path, m_bounds);
        if (!decoder)
            return Failure{decoder.error()};
        m_videoDecoder = std::move(decoder.value());
        // Opening the decoder is what lets its stream's packets through.
        m_format->streams[m_videoIndex]->discard = AVDISCARD_DEFAULT;
    }
    return {};
}

Status InputFile::openSoundDecoder() {
    if (m_audioIndex >= 0) {
        auto decoder = openDecoder(m_format->streams[m_audioIndex], m_info.path, m_bounds);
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
    // Packets read ahead come out first, in the order they were read.
    if (!m_readAhead.empty()) {
        av_packet_move_ref(packet, m_readAhead.front().get());
        m_readAhead.pop_front();
        return {ReadStatus::Packet, 0, {}};
    }
    return readFile(packet);
}

ReadResult InputFile::readFile(AVPacket *packet) {
    // Damaged data that the demuxer cannot resynchronise on would otherwise keep it busy for good.
    constexpr int kMaxDamagedInARow = 10000;
    int damaged = 0;
    while (true) {
        int err = av_read_frame(m_format.get(), packet);
        // Packets of streams that appeared after opening are dropped and the read goes on.
        if (err >= 0 && static_cast<unsigned>(packet->stream_index) >= m_streamsAtOpen) {
            av_packet_unref(packet);
            continue;
        }
        if (err >= 0)
            return {ReadStatus::Packet, 0, {}};
        // A failed read also sets the end flag, and most demuxers then report the end: only the
        // context's own error tells the two apart. Packets read ahead before it still count.
        const int ioError = m_format->pb ? m_format->pb->error : 0;
        // An error on the I/O context, other than its end, is a failure even when the demuxer
        // reported the end.
        if (ioError < 0 && ioError != AVERROR_EOF)
            return failedRead(ioError);
        if (err == AVERROR_EOF || (m_format->pb && avio_feof(m_format->pb)))
            return {ReadStatus::End, 0, {}};
        // EAGAIN is always retried; damaged data up to 9999 times within one call, after which the
        // read fails.
        if (err == AVERROR(EAGAIN) || (err == AVERROR_INVALIDDATA && ++damaged < kMaxDamagedInARow))
            continue;
        return failedRead(err);
    }
}

}  // namespace asapi
