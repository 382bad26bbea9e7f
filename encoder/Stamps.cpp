#include "encoder/Stamps.h"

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
    return {expected, expected - stamp};
}

}  // namespace asapi
