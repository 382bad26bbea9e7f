// Whether a timestamp is damage: a stream's stamps move on steadily, a frame at a time, so one
// that lands far from where the stamps before it lead is wrong, however long the container
// claims to be (its length comes from the same stamps). Decisions only: the picture and sound
// paths place what they decode by it.
#pragma once

#include <optional>

namespace asapi {

// How far, in seconds and either way, a stamp may land from where the stream's steady progress
// leads before it counts as damage. A camera's dropped frames leave gaps of a fraction of a
// second; those stay, to be held or filled with silence.
constexpr double kStampJumpSeconds = 5.0;

struct JudgedStamp {
    double time = 0;   // where the stamp goes, in seconds from the input's start
    double shift = 0;  // what to add to this stamp and to every one after it

    bool operator==(const JudgedStamp &other) const {
        return time == other.time && shift == other.shift;
    }
};

// Places `stamp` (seconds from the input's start, as read) that follows one placed at
// `previous`, which lasted `expectedStep`. `shift` is what an earlier jump left on the stamps. A
// stamp that lands, shifted, within kStampJumpSeconds of `previous + expectedStep` stands; one
// farther away is re-based onto that point, and the difference stays on the stamps after it, so
// that the stream goes on from there at its own pace. `alongside` is where another stream of the
// input, read beside this one, has got to: a stamp that lands near it stands however far it is
// from its own stream's last, for the stream lost a stretch (sound that drops out for a while
// under steady pictures), and its gap is filled as any other.
JudgedStamp judgeStamp(double previous,
                       double expectedStep,
                       double stamp,
                       double shift,
                       std::optional<double> alongside = std::nullopt);

// Whether a stream's first stamp stands where its steady progress `begins` (both in seconds from
// the input's start): one farther than kStampJumpSeconds from it is damage.
bool standsAtBegin(double stamp, double begins);

// What a stream's stamps, read in the file's order before any decoding, tell of its steady
// progress, judged as the picture and sound paths judge them later: where it begins (the first
// stamp that the next one follows; a first stamp far from all after it is damage), where it ends,
// and whether any stamp was damage. A container's length worked out from the same stamps (first
// to last) says an hour where one stamp jumps an hour; this says the length that plays.
class SteadyStamps {
public:
    // `fallbackStep`: how long a packet lasts when neither it nor any before it says.
    // `lostStretchesStand`: a later stamp that lands near the other stream stands, as the sound's
    // do beside the pictures (judgeStamp's `alongside`).
    SteadyStamps(double fallbackStep, bool lostStretchesStand)
        : m_fallbackStep(fallbackStep), m_lostStretchesStand(lostStretchesStand) {}

    // A packet's stamp in seconds, and how long it lasts (0 when it does not say). `other` is
    // where the input's other stream has got to, none before it begins: a stream that begins
    // farther than kStampJumpSeconds from it is damage, and begins there instead.
    void add(double stamp, double length, std::optional<double> other = std::nullopt);

    bool empty() const { return !m_first; }
    // Where the steady progress begins and ends, in the stamps' own seconds; a stream whose
    // stamps never follow one another begins at its first and lasts as long as its packets.
    double begins() const;
    double ends() const;
    // Where the stream has got to, for the other stream's `other`: before it begins, its last
    // stamp, the best word on it yet; none before any stamp.
    std::optional<double> reached() const;
    bool damaged() const { return m_damaged; }
    // Whether two stamps followed one another, so that the stream found where it begins, and
    // found it beside the other stream then.
    bool began() const { return m_begins.has_value(); }
    // Moves the stream to begin at `begin`, as damage: for one that never began beside the other.
    void moveTo(double begin);

private:
    double m_fallbackStep;
    bool m_lostStretchesStand;
    double m_lastStep = 0;
    std::optional<double> m_first;
    double m_packetsLength = 0;
    // A stamp that no stamp has followed yet, and how long it lasts.
    std::optional<double> m_pending;
    double m_pendingLength = 0;
    std::optional<double> m_begins;
    double m_last = 0;
    double m_lastLength = 0;
    double m_shift = 0;
    double m_end = 0;
    double m_moved = 0;
    bool m_damaged = false;
};

}  // namespace asapi
