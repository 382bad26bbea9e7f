/*
 * Turns the time options that cut an input into whole microseconds, prints a microsecond time back
 * as seconds with three decimals, and shortens stream end times to what a cut keeps. parseTrimTime
 * checks each colon-separated part with isPlainDecimal before readDecimal converts it, so no
 * conversion sees a sign, an exponent or a stray character.
 */
#include "encoder/Trim.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

namespace asapi {

namespace {

// Digits with at most one dot; a sign or an exponent is no time.
bool isPlainDecimal(const std::string &text) {
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
           text.find('.') == text.rfind('.') && text != ".";
}

double readDecimal(const std::string &text) {
    std::istringstream in(text);
    // The classic locale keeps the dot as the decimal separator whatever the process's global
    // locale is.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return value;
}

}  // namespace

Expected<int64_t> parseTrimTime(const std::string &text, const std::string &option) {
    const std::string invalid = "invalid " + option + " '" + text + "': ";
    if (!text.empty() && text[0] == '-')
        return Failure{invalid + "a time cannot be below 0"};
    // Splitting keeps empty parts, so "1::2" or a trailing colon gives an empty part that the
    // check below rejects.
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    while (true) {
        const auto colon = text.find(':', from);
        parts.push_back(text.substr(from, colon - from));
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    if (parts.size() > 3)
        return Failure{invalid + "not a time (seconds, or hh:mm:ss.mmm)"};
    double seconds = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // Hours and minutes are whole; minutes and seconds after a colon stay below 60.
        if (!isPlainDecimal(parts[i]) || (!last && parts[i].find('.') != std::string::npos))
            return Failure{invalid + "not a time (seconds, or hh:mm:ss.mmm)"};
        const double value = readDecimal(parts[i]);
        if (i > 0 && value >= 60)
            return Failure{invalid + "minutes and seconds after a colon must be below 60"};
        // Each earlier part is scaled by 60 per colon: "1:02:03.5" gives (1*60+2)*60+3.5 = 3723.5
        // seconds, returned as 3723500000.
        seconds = seconds * 60 + value;
    }
    if (!std::isfinite(seconds) || seconds > 1e9)
        return Failure{invalid + "not a time (seconds, or hh:mm:ss.mmm)"};
    return static_cast<int64_t>(std::llround(seconds * 1e6));
}

std::string secondsText(int64_t micros) {
    const bool negative = micros < 0;
    // Adding 500 before dividing rounds half up to the nearest millisecond: 3699600 gives 3700,
    // printed "3.700".
    const uint64_t millis =
        (static_cast<uint64_t>(negative ? -(micros + 1) + 1 : micros) + 500) / 1000;
    std::string fraction = std::to_string(millis % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    // A negative time that rounds to zero milliseconds prints as "0.000", without a sign.
    return (negative && millis ? "-" : "") + std::to_string(millis / 1000) + "." + fraction;
}

StreamEnds trimmedEnds(const StreamEnds &ends, const Trim &trim) {
    // A negative end passes through unchanged; otherwise, with end 10, start 3 and length 4, the
    // result is min(7, 4) = 4, and a start past the end gives 0.
    auto cut = [&](double end) {
        if (end < 0)
            return end;
        double left = std::max(0.0, end - trim.startSeconds());
        if (trim.length)
            left = std::min(left, *trim.lengthSeconds());
        return left;
    };
    return {cut(ends.video), cut(ends.audio), ends.audioFrameSeconds};
}

}  // namespace asapi
