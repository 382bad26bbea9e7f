/*
 * Tells damaged timestamps from steady ones. judgeStamp keeps a stamp that lands near where the
 * one before leads, or near the other stream, and re-bases any other stamp onto that point.
 * SteadyStamps feeds a stream's packets through it. It waits for two stamps that follow one
 * another to fix where the stream begins, and sets that begin beside the other stream. From then
 * on it judges each stamp with the shift that earlier jumps left.
 */
#include "encoder/Stamps.h"

#include <algorithm>
#include <cmath>

namespace asapi {

JudgedStamp judgeStamp(double previous,
                       double expectedStep,
                       double stamp,
                       double shift,
                       std::optional<double> alongside) {
    const double expected = previous + expectedStep;
    const double shifted = stamp + shift;
    if (std::fabs(shifted - expected) <= kStampJumpSeconds)
        return {shifted, shift};
    if (alongside && std::fabs(shifted - *alongside) <= kStampJumpSeconds)
        return {shifted, shift};
    // E.g. previous 10, step 0.04, stamp 3610 and no shift: the stamp lands an hour from 10.04, so
    // it goes at 10.04 with shift -3599.96, and a next stamp of 3610.04 then stands at 10.08.
    return {expected, expected - stamp};
}

bool standsAtBegin(double stamp, double begins) {
    return std::fabs(stamp - begins) <= kStampJumpSeconds;
}

void SteadyStamps::add(double stamp, double length, std::optional<double> other) {
    // A packet that does not say how long it lasts takes the last length given, or the fallback
    // before any length was given.
    if (length > 0)
        m_lastStep = length;
    else
        length = m_lastStep > 0 ? m_lastStep : m_fallbackStep;
    if (!m_first)
        m_first = stamp;
    m_packetsLength += length;
    if (!m_begins) {
        const bool follows =
            m_pending && std::fabs(stamp - (*m_pending + m_pendingLength)) <= kStampJumpSeconds;
        if (!follows) {
            // The stamp before, followed by none, was damage.
            m_damaged = m_damaged || m_pending.has_value();
            m_pending = stamp;
            m_pendingLength = length;
            return;
        }
        m_begins = m_pending;
        // Both streams move on together: this stamp belongs where the other has got to.
        if (other && !standsAtBegin(stamp, *other)) {
            m_damaged = true;
            m_shift = *other - stamp;
            m_begins = *m_begins + m_shift;
        }
        m_last = *m_begins;
        m_lastLength = m_pendingLength;
        m_end = *m_begins + m_pendingLength;
    }
    // The stamp that fixed the begin is judged here too, against where the begin leads.
    const JudgedStamp judged = judgeStamp(m_last, m_lastLength, stamp, m_shift,
                                          m_lostStretchesStand ? other : std::nullopt);
    m_damaged = m_damaged || judged.shift != m_shift;
    m_shift = judged.shift;
    m_last = judged.time;
    m_lastLength = length;
    m_end = std::max(m_end, judged.time + length);
}

double SteadyStamps::begins() const {
    return (m_begins ? *m_begins : m_first.value_or(0)) + m_moved;
}

double SteadyStamps::ends() const {
    return m_begins ? m_end + m_moved : begins() + m_packetsLength;
}

std::optional<double> SteadyStamps::reached() const {
    const std::optional<double> at = m_begins ? m_last : m_pending;
    if (!at)
        return std::nullopt;
    return *at + m_moved;
}

void SteadyStamps::moveTo(double begin) {
    m_moved += begin - begins();
    m_damaged = true;
}

}  // namespace asapi
