#include "encoder/JointFade.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace asapi {

double fadeGain(double t, const std::vector<double> &bounds, double fade) {
    if (bounds.size() < 2 || fade <= 0 || t < bounds.front() || t >= bounds.back())
        return 1;
    // The input that `t` lies in: the last one that starts at or before it.
    const auto next = std::upper_bound(bounds.begin(), bounds.end(), t);
    const size_t input = static_cast<size_t>(next - bounds.begin()) - 1;
    const double start = bounds[input];
    const double end = bounds[input + 1];
    const bool fadesIn = input > 0;
    const bool fadesOut = input + 2 < bounds.size();
    // An input that lasts on without a known end is at least two fades long.
    const double length = end - start;
    const double inputFade = std::isinf(length) ? fade : std::min(fade, length / 2);
    double gain = 1;
    if (fadesIn)
        gain = std::min(gain, (t - start) / inputFade);
    if (fadesOut)
        gain = std::min(gain, (end - t) / inputFade);
    return std::clamp(gain, 0.0, 1.0);
}

JointFade::JointFade(double unitsPerSecond, double fadeSeconds)
    : m_bounds{std::numeric_limits<double>::infinity()}, m_fade(fadeSeconds * unitsPerSecond) {}

void JointFade::startInput(int64_t position) {
    m_bounds.back() = static_cast<double>(position);
    m_bounds.push_back(std::numeric_limits<double>::infinity());
}

void JointFade::end(int64_t position) {
    m_bounds.back() = static_cast<double>(position);
}

double JointFade::gainAt(int64_t position) const {
    return fadeGain(static_cast<double>(position), m_bounds, m_fade);
}

bool JointFade::fadesWithin(int64_t from, int64_t to) const {
    // Only the joints fade: every bound but the first and the last, each over less than `m_fade`
    // on either side.
    if (m_bounds.size() < 3)
        return false;
    const auto first = std::upper_bound(m_bounds.begin() + 1, m_bounds.end() - 1,
                                        static_cast<double>(from) - m_fade);
    return first != m_bounds.end() - 1 && *first < static_cast<double>(to) + m_fade;
}

int64_t JointFade::holdBack() const {
    return static_cast<int64_t>(std::ceil(2 * m_fade));
}

}  // namespace asapi
