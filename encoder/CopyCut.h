// Which packets of a copied clip its cut keeps. Packets cannot be cut inside: the clip starts at
// the key frame of its pictures at or before -ss, with the sound from that frame's time on (the
// sound packet that spans it included), and each stream ends with its last packet before -ss plus
// -endpos (the pictures by their decoding time, so that no kept picture loses a reference).
#pragma once

#include <cstdint>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Input.h"
#include "encoder/Trim.h"

namespace asapi {

// One packet's times, in the time base of its stream.
struct CutPacket {
    bool leads = false;  // of the stream of pictures whose key frame decides the start
    bool key = false;
    int64_t pts = AV_NOPTS_VALUE;
    int64_t dts = AV_NOPTS_VALUE;
    int64_t duration = 0;
    AVRational timeBase{1, 1};
};

class CopyCut {
public:
    // `fileStart`: the file's own start time in microseconds; `pictures`: whether a stream of
    // pictures leads.
    CopyCut(const Trim &trim, int64_t fileStart, bool pictures);

    // Wait: a packet of another stream before the start is known; judge it again once it is.
    enum class Verdict { Keep, Drop, Wait };
    Verdict judge(const CutPacket &packet);

    // Once the first packet was kept: where the clip's showing starts, in `startBase`.
    bool started() const { return m_started; }
    int64_t start() const { return m_start; }
    AVRational startBase() const { return m_startBase; }

private:
    bool pastEnd(const CutPacket &packet) const;

    int64_t m_from;                    // microseconds
    int64_t m_until = AV_NOPTS_VALUE;  // microseconds; none: to the end
    bool m_pictures;
    bool m_started = false;
    int64_t m_start = 0;
    AVRational m_startBase{1, 1};
};

// Seeks `input`, opened for its packets, back from the cut's start as the copy reads a cut clip,
// and gives the judge of the packets that follow.
CopyCut seekForCut(InputFile &input, const Trim &trim, bool pictures);

// Where a copy cut at `start` microseconds into the file at `path` starts: the time of the key
// frame of its pictures that the copy's reading finds first, in microseconds from the file's
// start, as -ss counts. Fails for a file without pictures or without a key frame from there on.
Expected<int64_t> copyStartOf(const std::string &path, int64_t start);
// The same for an input opened for its packets.
Expected<int64_t> copyStartOf(InputFile &input, int64_t start);

}  // namespace asapi
