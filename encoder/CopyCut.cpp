#include "encoder/CopyCut.h"

namespace asapi {

CopyCut::CopyCut(const Trim &trim, int64_t fileStart, bool pictures)
    : m_from(fileStart + trim.start), m_pictures(pictures) {
    if (trim.length)
        m_until = m_from + *trim.length;
}

bool CopyCut::pastEnd(const CutPacket &packet) const {
    if (m_until == AV_NOPTS_VALUE)
        return false;
    const int64_t time = packet.leads && packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
    return time != AV_NOPTS_VALUE &&
           av_compare_ts(time, packet.timeBase, m_until, AV_TIME_BASE_Q) >= 0;
}

CopyCut::Verdict CopyCut::judge(const CutPacket &packet) {
    if (pastEnd(packet))
        return Verdict::Drop;
    const int64_t shown = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (m_started) {
        if (packet.leads)
            return Verdict::Keep;
        // Sound that ends before the key frame's time would only be heard before the clip.
        const int64_t end = shown + packet.duration;
        return shown == AV_NOPTS_VALUE ||
                       av_compare_ts(end, packet.timeBase, m_start, m_startBase) > 0
                   ? Verdict::Keep
                   : Verdict::Drop;
    }
    if (m_pictures && !packet.leads)
        return Verdict::Wait;
    if (m_pictures && !packet.key)
        return Verdict::Drop;
    if (!m_pictures && shown != AV_NOPTS_VALUE &&
        av_compare_ts(shown + packet.duration, packet.timeBase, m_from, AV_TIME_BASE_Q) <= 0)
        return Verdict::Drop;
    m_started = true;
    m_start = shown == AV_NOPTS_VALUE ? 0 : shown;
    m_startBase = packet.timeBase;
    return Verdict::Keep;
}

}  // namespace asapi
