#include "encoder/Stamps.h"

#include <cmath>

namespace asapi {

JudgedStamp judgeStamp(double previous, double expectedStep, double stamp, double shift) {
    const double expected = previous + expectedStep;
    const double shifted = stamp + shift;
    if (std::fabs(shifted - expected) <= kStampJumpSeconds)
        return {shifted, shift};
    return {expected, expected - stamp};
}

}  // namespace asapi
