/*
 * Reports a clip's length by opening it as a conversion would and surveying its stamps, so the
 * length and damage flag come from that survey.
 */
#include "encoder/ClipLength.h"

#include <algorithm>
#include <cmath>

#include "encoder/Input.h"
#include "encoder/Trim.h"

namespace asapi {

Expected<ClipLength> clipLengthOf(const std::string &path) {
    auto input = InputFile::open(path);
    if (!input)
        return Failure{input.error()};
    input->surveyStamps();
    const InputInfo &info = input->info();
    return ClipLength{info.durationSeconds, info.stampDamage.has_value()};
}

std::string lengthAnswer(const ClipLength &length) {
    // A negative length prints as zero; seconds are rounded to whole microseconds, 1.5 giving
    // 1500000.
    std::string answer =
        "length: " + secondsText(std::llround(std::max(0.0, length.seconds) * 1e6)) + "\n";
    if (length.damagedStamps)
        answer += "stamps: damaged\n";
    return answer;
}

}  // namespace asapi
