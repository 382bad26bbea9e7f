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

}  // namespace asapi
