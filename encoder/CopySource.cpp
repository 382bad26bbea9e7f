/*
 * Gathers what a copy needs from one opened input. copiedStreams picks the streams, and factsOf
 * reads each one's codec parameters into the facts the check compares. lookAtForCopy then reads
 * the first packets to learn whether the first picture is a usable key frame and where the
 * earliest shown packet lies. That reading moves the input on, so the input has to be opened again
 * for the copy itself.
 */
#include "encoder/CopySource.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace asapi {

namespace {

CopyStreamFacts factsOf(AVFormatContext *format, AVStream *stream) {
    const AVCodecParameters *par = stream->codecpar;
    CopyStreamFacts facts;
    facts.kind = par->codec_type;
    facts.codec = par->codec_id;
    facts.profile = par->profile;
    facts.level = par->level;
    facts.timeBase = stream->time_base;
    // Set-up stays empty when the stream has no extradata, so two such streams compare equal.
    if (par->extradata && par->extradata_size > 0)
        facts.setup.assign(par->extradata, par->extradata + par->extradata_size);
    if (facts.kind == AVMEDIA_TYPE_VIDEO) {
        facts.width = par->width;
        facts.height = par->height;
        // The parameters' aspect wins when positive; otherwise the stream's is taken, which may
        // itself be unknown.
        facts.sampleAspect = par->sample_aspect_ratio.num > 0 ? par->sample_aspect_ratio
                                                              : stream->sample_aspect_ratio;
        facts.pixelFormat = static_cast<AVPixelFormat>(par->format);
        facts.primaries = par->color_primaries;
        facts.transfer = par->color_trc;
        facts.matrix = par->color_space;
        facts.range = par->color_range;
        // The decoders name full-range pictures by a pixel format of their own; the range says it.
        const std::pair<AVPixelFormat, AVPixelFormat> kFullRange[] = {
            {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P},
            {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV422P},
            {AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV444P},
            {AV_PIX_FMT_YUVJ440P, AV_PIX_FMT_YUV440P},
            {AV_PIX_FMT_YUVJ411P, AV_PIX_FMT_YUV411P},
        };
        // For example, yuvj420p becomes yuv420p with JPEG (full) range, so it matches a yuv420p
        // stream marked full range. Any range the parameters gave is replaced.
        for (const auto &[full, limited] : kFullRange)
            if (facts.pixelFormat == full) {
                facts.pixelFormat = limited;
                facts.range = AVCOL_RANGE_JPEG;
            }
        facts.fieldOrder = par->field_order;
        facts.frameRate = av_guess_frame_rate(format, stream, nullptr);
    } else {
        facts.sampleRate = par->sample_rate;
        facts.channels = par->ch_layout.nb_channels;
        // The layout stays empty if describing it fails.
        char layout[128] = {};
        if (av_channel_layout_describe(&par->ch_layout, layout, sizeof layout) >= 0)
            facts.layout = layout;
    }
    return facts;
}

}  // namespace

// Keeps video that is not attached cover art, and audio, in index order.
std::vector<int> copiedStreams(const AVFormatContext *format) {
    std::vector<int> streams;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream *stream = format->streams[i];
        const AVMediaType kind = stream->codecpar->codec_type;
        if ((kind == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) ||
            kind == AVMEDIA_TYPE_AUDIO)
            streams.push_back(static_cast<int>(i));
    }
    return streams;
}

Expected<CopySource> lookAtForCopy(InputFile &input) {
    AVFormatContext *format = input.format();
    CopySource source;
    // Only the base name goes into the facts, as messages show it.
    source.facts.name = std::filesystem::path(input.info().path).filename().string();
    source.streams = copiedStreams(format);
    for (int index : source.streams) {
        // Copied streams are read even if an earlier step set them to be discarded.
        format->streams[index]->discard = AVDISCARD_DEFAULT;
        source.facts.streams.push_back(factsOf(format, format->streams[index]));
    }

    // Enough packets to see each stream start, and pictures that come out of order settle.
    constexpr int kPicturesToSettle = 8;
    // Reading also stops at the end of the file. Either way, whatever was gathered so far is
    // returned.
    constexpr int kMostPackets = 4000;
    // Counted per stream index, over all of the input's streams.
    std::vector<int> shown(format->nb_streams, 0);
    bool sawPicture = false;
    AVPacketUPtr packet = makeAVPacket();
    if (!packet)
        return Failure{"cannot read '" + input.info().path + "': out of memory"};
    for (int count = 0; count < kMostPackets; ++count) {
        ReadResult read = input.read(packet.get());
        if (read.status == ReadStatus::End)
            break;
        if (read.status == ReadStatus::Failed)
            return Failure{read.reason};
        const AVStream *stream = format->streams[packet->stream_index];
        const bool video = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        // Only the first video packet read decides the flag; a key frame marked for discard still
        // fails it.
        if (video && !sawPicture) {
            // A picture that an edit list hides is decoded only for those after it: the clip's
            // showing then starts inside a group of pictures, which a copy cannot cut.
            sawPicture = true;
            source.facts.startsWithKeyFrame =
                (packet->flags & AV_PKT_FLAG_KEY) && !(packet->flags & AV_PKT_FLAG_DISCARD);
        }
        const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (!(packet->flags & AV_PKT_FLAG_DISCARD) && time != AV_NOPTS_VALUE) {
            ++shown[packet->stream_index];
            // Times from different streams are compared across their bases, so the origin is the
            // earliest in real time, kept in the base of the stream it came from.
            if (!source.hasOrigin ||
                av_compare_ts(time, stream->time_base, source.origin, source.originBase) < 0) {
                source.hasOrigin = true;
                source.origin = time;
                source.originBase = stream->time_base;
            }
        }
        av_packet_unref(packet.get());
        // Settled once each copied video stream has 8 timed, shown packets and each audio stream
        // one. With no copied streams this holds at once, so only one packet is read.
        const bool settled = std::all_of(source.streams.begin(), source.streams.end(), [&](int i) {
            const bool pictures = format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
            return shown[i] >= (pictures ? kPicturesToSettle : 1);
        });
        if (settled)
            break;
    }
    return source;
}

}  // namespace asapi
