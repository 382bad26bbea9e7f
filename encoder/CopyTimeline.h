// Where a copied clip's packets go on the output's timeline. All times are whole ticks of one
// unit that every stream's time base divides exactly, so no joint rounds.
#pragma once

#include <cstdint>
#include <vector>

#include "encoder/Av.h"

namespace asapi {

// The unit in which every one of these time bases is a whole number of ticks: 1/the least common
// multiple of their divisors, or microseconds where that would not fit.
AVRational commonTimeBase(const std::vector<AVRational> &timeBases);

class CopyTimeline {
public:
    explicit CopyTimeline(size_t streams);

    // A clip whose showing starts at `origin` on its own timeline (where its first picture or
    // sound that is meant to be seen or heard starts) begins where everything before ends.
    void startClip(int64_t origin);
    // The offset from the clip's timeline to the output's for a stream whose first packet in
    // this clip has these times: the clip's start less its origin, so that its streams keep
    // their places against each other; later only where that would make the stream's decoding
    // times stop rising or its packets overlap the clip before's, as the priming of sound that
    // an edit list hid does (at most one frame of it).
    int64_t offsetFor(size_t stream, int64_t firstDts, int64_t firstPts);
    // A packet written at this decoding time, shown up to `end`.
    void wrote(size_t stream, int64_t dts, int64_t end);

    // Where the clip being copied starts on the output.
    int64_t clipStart() const { return m_clipStart; }
    // Where everything written so far ends: the longer stream of the clip before decides where
    // the next one starts, and the shorter one simply has a gap.
    int64_t end() const { return m_end; }

private:
    struct Stream {
        bool written = false;
        int64_t lastDts = 0;
        int64_t end = 0;
    };
    std::vector<Stream> m_streams;
    int64_t m_clipStart = 0;
    int64_t m_origin = 0;
    int64_t m_end = 0;
};

// Decoding times for pictures whose container gives none (Matroska's first pictures of each
// file), worked out as libav's muxers do: each packet's is the earliest showing time among it
// and the `delay` packets before it, the first ones counted back from the first by whole
// frames of `frameTicks`.
class MissingDecodingTimes {
public:
    explicit MissingDecodingTimes(int delay = 0);
    int64_t next(int64_t pts, int64_t frameTicks);

private:
    std::vector<int64_t> m_shown;  // sorted earliest first once filled
    bool m_filled = false;
};

}  // namespace asapi
