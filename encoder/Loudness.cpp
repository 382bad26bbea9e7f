#include "encoder/Loudness.h"

#include <algorithm>

namespace asapi {

std::vector<double> evenLoudnessGains(const std::vector<std::optional<Loudness>> &inputs,
                                      double ceiling) {
    std::vector<double> gains(inputs.size(), 0.0);
    double sum = 0;
    int sounding = 0;
    for (const auto &input : inputs) {
        if (input && input->integrated) {
            sum += *input->integrated;
            ++sounding;
        }
    }
    if (sounding == 0)
        return gains;
    // The middle of the clips keeps the recording's own level as far as it can; an input whose
    // peaks would pass the ceiling at that level pulls every input down with it, so that they
    // still meet.
    double target = sum / sounding;
    for (const auto &input : inputs) {
        if (input && input->integrated && std::isfinite(input->truePeak))
            target = std::min(target, *input->integrated + ceiling - input->truePeak);
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] && inputs[i]->integrated)
            gains[i] = target - *inputs[i]->integrated;
    }
    return gains;
}

double gainFactor(double decibels) {
    return std::pow(10.0, decibels / 20);
}

}  // namespace asapi
