/*
 * Decides packet by packet what a copied clip keeps of a cut, and finds where such a cut really
 * starts. seekForCut builds a CopyCut from the file's start before seeking, and the caller then
 * feeds each packet to judge. Leading pictures wait for a key frame, other streams wait for that
 * frame and are trimmed against its time, and pastEnd drops whatever lies beyond the end.
 * copyStartOf runs the same judging over the video packets alone to learn the start without
 * copying anything.
 */
#include "encoder/CopyCut.h"

#include <algorithm>
#include <string>
#include <vector>

#include "encoder/CopySource.h"
#include "encoder/Stop.h"

namespace asapi {

// m_from and m_until are absolute microseconds. A trim start of 2,000,000 in a file starting at
// 500,000 gives m_from 2,500,000, and a length of 1,000,000 then gives m_until 3,500,000.
CopyCut::CopyCut(const Trim &trim, int64_t fileStart, bool pictures)
    : m_from(fileStart + trim.start), m_pictures(pictures) {
    if (trim.length)
        m_until = m_from + *trim.length;
}

bool CopyCut::pastEnd(const CutPacket &packet) const {
    if (m_until == AV_NOPTS_VALUE)
        return false;
    // Leading pictures are ended by decoding time when they have one, the rest by showing time. A
    // packet with neither time is never past the end.
    const int64_t time = packet.leads && packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
    return time != AV_NOPTS_VALUE &&
           av_compare_ts(time, packet.timeBase, m_until, AV_TIME_BASE_Q) >= 0;
}

CopyCut::Verdict CopyCut::judge(const CutPacket &packet) {
    // The end is tested first, so a packet past it is dropped even before the start is found.
    if (pastEnd(packet))
        return Verdict::Drop;
    const int64_t shown = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (m_started) {
        if (packet.leads)
            return Verdict::Keep;
        // Sound that ends before the key frame's time would only be heard before the clip.
        const int64_t end = shown + packet.duration;
        // A sound packet at 0.98 s lasting 0.03 s against a start of 1.0 s ends at 1.01 s and is
        // kept, since it spans the start.
        return shown == AV_NOPTS_VALUE ||
                       av_compare_ts(end, packet.timeBase, m_start, m_startBase) > 0
                   ? Verdict::Keep
                   : Verdict::Drop;
    }
    // Before the start, with pictures leading, other streams wait, non-key pictures are dropped,
    // and the first key picture starts the clip whatever its time.
    if (m_pictures && !packet.leads)
        return Verdict::Wait;
    if (m_pictures && !packet.key)
        return Verdict::Drop;
    // Without pictures, the first packet that ends after m_from starts the clip. A 1,000 µs packet
    // at 2,499,500 µs against m_from 2,500,000 ends at 2,500,500 and is kept.
    if (!m_pictures && shown != AV_NOPTS_VALUE &&
        av_compare_ts(shown + packet.duration, packet.timeBase, m_from, AV_TIME_BASE_Q) <= 0)
        return Verdict::Drop;
    m_started = true;
    // A start packet without a time counts as 0 in its own time base.
    m_start = shown == AV_NOPTS_VALUE ? 0 : shown;
    m_startBase = packet.timeBase;
    return Verdict::Keep;
}

CopyCut seekForCut(InputFile &input, const Trim &trim, bool pictures) {
    // The file's own start, before the seek moves it on.
    CopyCut cut(trim, input.startMicros(), pictures);
    input.cutAt(trim.start);
    return cut;
}

Expected<int64_t> copyStartOf(const std::string &path, int64_t start) {
    auto input = InputFile::openForPackets(path);
    if (!input)
        return Failure{input.error()};
    return copyStartOf(input.value(), start);
}

Expected<int64_t> copyStartOf(InputFile &input, int64_t start) {
    const std::string &path = input.info().path;
    AVFormatContext *format = input.format();
    // The pictures that the copy takes; its sound waits for them and never moves the start.
    std::vector<bool> leads(format->nb_streams, false);
    bool pictures = false;
    // Only copied video streams lead and have their discard reset; packets of other streams are
    // read but never judged.
    for (int index : copiedStreams(format)) {
        AVStream *stream = format->streams[index];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        leads[index] = pictures = true;
        stream->discard = AVDISCARD_DEFAULT;
    }
    if (!pictures)
        return Failure{"cannot find the key frames of '" + path + "': it has no video stream"};
    const int64_t fileStart = input.startMicros();
    // No length, so the cut has no end and only its start matters.
    CopyCut cut = seekForCut(input, Trim{start, {}}, true);
    AVPacketUPtr packet = makeAVPacket();
    if (!packet)
        return Failure{"cannot read '" + path + "': out of memory"};
    while (true) {
        if (g_stopRequested)
            return Failure{"stopped by a signal while finding the key frame of '" + path + "'"};
        ReadResult read = input.read(packet.get());
        if (read.status == ReadStatus::End)
            return Failure{"cannot find the key frame of '" + path + "' at or before " +
                           secondsText(start) + " s: none is marked from there on"};
        if (read.status == ReadStatus::Failed)
            return Failure{read.reason};
        // The verdict itself is not needed, only whether the first key picture has started the
        // cut.
        if (leads[packet->stream_index]) {
            const AVStream *stream = format->streams[packet->stream_index];
            cut.judge({true, (packet->flags & AV_PKT_FLAG_KEY) != 0, packet->pts, packet->dts,
                       std::max<int64_t>(packet->duration, 0), stream->time_base});
        }
        av_packet_unref(packet.get());
        // A key frame with pts 180,000 at 1/90,000 is 2,000,000 µs, and with a file start of
        // 500,000 the result is 1,500,000. A negative difference is clamped to 0.
        if (cut.started())
            return std::max<int64_t>(
                0, av_rescale_q(cut.start(), cut.startBase(), AV_TIME_BASE_Q) - fileStart);
    }
}

}  // namespace asapi
