// -fadejoints: the picture fades to black and the sound to nothing over the last half second
// before each joint, and both come back over the first half second after it. The fade lies on
// top of what is there: nothing is added to the timeline or taken from it. Decisions only:
// PictureFade.h moves the pixels, the sound queue the samples.
#pragma once

#include <cstdint>
#include <vector>

namespace asapi {

// How long a fade lasts on each side of a joint.
inline constexpr double kJointFadeSeconds = 0.5;

// The gain at `t` on the output timeline, from 1 (untouched) to 0 (black, silent). `bounds` are
// where each input starts, in order, then where the last one ends (infinity while that is not
// known yet); `t`, the bounds and `fade` share one unit (seconds, frames or samples). Inside an
// input, the gain rises in a straight line from 0 at its start to 1 after `fade` and falls the
// same way to 0 at its end, both over at most half of the input's length each, so that an input
// shorter than two fades still fades in and out in full and reaches 1 at its middle. The start of
// the first input and the end of the last are not faded; outside the bounds the gain is 1. An
// input of no length leaves one joint where its neighbours meet.
double fadeGain(double t, const std::vector<double> &bounds, double fade = kJointFadeSeconds);

// The bounds of fadeGain as a run learns them, in its own unit: each input's start as it is
// reached, the output's end once it is known.
class JointFade {
public:
    // `unitsPerSecond`: frames or samples a second.
    JointFade(double unitsPerSecond, double fadeSeconds = kJointFadeSeconds);

    // Where the next input starts; every input before it is then over.
    void startInput(int64_t position);
    // Where the output ends.
    void end(int64_t position);

    double gainAt(int64_t position) const;
    // Whether any position from `from` up to `to` may have a gain below 1.
    bool fadesWithin(int64_t from, int64_t to) const;
    // How many positions the run keeps back before it lets them go with their gain: with that
    // many of an input after a position, the gain there is known without the input's end.
    int64_t holdBack() const;

private:
    std::vector<double> m_bounds;  // ends in infinity until end()
    double m_fade;                 // in units
};

}  // namespace asapi
