/*
 * Places each clip's packets on the output's timeline and fills in decoding times the container
 * left out. commonTimeBase picks the tick. CopyTimeline needs startClip before offsetFor for each
 * stream of a clip, and wrote after each packet, so that later offsets and the next clip's start
 * follow. MissingDecodingTimes keeps the last few showing times sorted to give each picture its
 * decoding time.
 */
#include "encoder/CopyTimeline.h"

#include <algorithm>
#include <numeric>

namespace asapi {

// 1/90000 and 1/48000 give lcm 720000 and so 1/720000, and 1001/30000 counts only its 30000. A
// non-positive base or an lcm above 2^30 falls back to microseconds; an empty list gives 1/1.
AVRational commonTimeBase(const std::vector<AVRational> &timeBases) {
    constexpr int64_t kLimit = 1LL << 30;
    int64_t divisor = 1;
    for (const AVRational &base : timeBases) {
        if (base.num <= 0 || base.den <= 0)
            return AV_TIME_BASE_Q;
        // A time base of n/d is whole ticks of 1/d.
        divisor = std::lcm(divisor, static_cast<int64_t>(base.den));
        if (divisor > kLimit)
            return AV_TIME_BASE_Q;
    }
    return AVRational{1, static_cast<int>(divisor)};
}

CopyTimeline::CopyTimeline(size_t streams) : m_streams(streams) {}

void CopyTimeline::startClip(int64_t origin) {
    m_clipStart = m_end;
    m_origin = origin;
}

// With clip start 48000, origin 0, last dts 47000, end 48000 and a first dts and pts of -1024, the
// offset goes 48000, then 48025, then 49024.
int64_t CopyTimeline::offsetFor(size_t stream, int64_t firstDts, int64_t firstPts) {
    int64_t offset = m_clipStart - m_origin;
    const Stream &before = m_streams[stream];
    if (before.written) {
        offset = std::max(offset, before.lastDts + 1 - firstDts);
        offset = std::max(offset, before.end - firstPts);
    }
    return offset;
}

void CopyTimeline::wrote(size_t stream, int64_t dts, int64_t end) {
    Stream &written = m_streams[stream];
    written.written = true;
    written.lastDts = dts;
    written.end = std::max(written.end, end);
    m_end = std::max(m_end, end);
}

// The delay is clamped to 0..16, plus one slot for the incoming time.
MissingDecodingTimes::MissingDecodingTimes(int delay)
    : m_shown(static_cast<size_t>(std::clamp(delay, 0, 16)) + 1) {}

int64_t MissingDecodingTimes::next(int64_t pts, int64_t frameTicks) {
    const int64_t delay = static_cast<int64_t>(m_shown.size()) - 1;
    // The first call fills the earlier slots with times whole frames before the first, ascending:
    // delay 2, frame 1 and pts 2 give 0 and 1.
    if (!m_filled) {
        for (int64_t i = 1; i <= delay; ++i)
            m_shown[static_cast<size_t>(i)] = pts + (i - delay - 1) * frameTicks;
        m_filled = true;
    }
    // The new time overwrites the one returned last and bubbles up into order. With delay 2, pts 2
    // and then 5 return 0 and then 1.
    m_shown[0] = pts;
    for (size_t i = 0; i + 1 < m_shown.size() && m_shown[i] > m_shown[i + 1]; ++i)
        std::swap(m_shown[i], m_shown[i + 1]);
    return m_shown[0];
}

}  // namespace asapi
