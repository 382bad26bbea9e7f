/*
 * Turns seconds into the "hh:mm:ss" text with optional tenths, and reads such a text back into
 * seconds. SecondsToTimeText clamps through ShownTime, splits the whole seconds into hours,
 * minutes and seconds, and rounds what is left to tenths with RoundHalfEven. TimeTextToSeconds
 * splits at the first two colons and accepts only digit fields, with one point allowed in the
 * seconds.
 */
#include "tasks/TimeText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

long long RoundHalfEven(double value) {
    // 2^63 as a double: every whole double below it is a long long.
    constexpr double kBeyond = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    // Clamping before the cast is needed because converting a double outside long long's range is
    // undefined behaviour.
    if (value >= kBeyond)
        return std::numeric_limits<long long>::max();
    // -2^63 itself is a long long, so only values below it take the minimum.
    if (value < -kBeyond)
        return std::numeric_limits<long long>::min();
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless someone
    // changed it; rounding by hand keeps the rule independent of that.
    const double floor = std::floor(value);
    const double diff = value - floor;
    double result = floor;
    // Worked: 2.5 has floor 2, diff 0.5 and an even floor, so it stays 2; 3.5 goes to 4. For -2.5
    // the floor is -3 and fmod gives -1, which is not zero, so the result is -2, still the even
    // neighbour.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0))
        result = floor + 1.0;
    return result >= kBeyond ? std::numeric_limits<long long>::max()
                             : static_cast<long long>(result);
}

double ShownTime(double seconds) {
    // NaN fails seconds > 0 and gives 0, and infinity is held at kLongestTime.
    return seconds > 0 ? std::min(seconds, kLongestTime) : 0.0;
}

QString SecondsToTimeText(double seconds) {
    seconds = ShownTime(seconds);
    // ShownTime never returns a negative value, so truncating here is the floor.
    const std::int64_t t = static_cast<std::int64_t>(seconds);
    const std::int64_t h = t / 3600;
    const std::int64_t m = (t - 3600 * h) / 60;
    const std::int64_t s = t - 3600 * h - 60 * m;
    // Worked: 83.25 s gives h 0, m 1, s 23 and a remainder of 0.25, which is 2.5 tenths and rounds
    // to the even 2, so the text is "00:01:23.2".
    const long long tenths =
        RoundHalfEven((seconds - 3600.0 * static_cast<double>(h) - 60.0 * static_cast<double>(m) -
                       static_cast<double>(s)) *
                      10.0);

    const QChar zero(u'0');
    QString text =
        QStringLiteral("%1:%2:%3").arg(h, 2, 10, zero).arg(m, 2, 10, zero).arg(s, 2, 10, zero);
    // Zero tenths adds no point at all, so 60 s reads "00:01:00".
    if (tenths != 0)
        text += u'.' + QString::number(tenths);
    return text;
}

namespace {

bool isDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A whole decimal number: digits only.
bool parseWhole(QStringView text, double *value) {
    if (!isDigits(text))
        return false;
    *value = text.toDouble();
    return true;
}

// Digits, optionally followed by "." and more digits; never a leading ".".
bool parseSeconds(QStringView text, double *value) {
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return parseWhole(text, value);
    // Both sides of the point must be non-empty digits, so "5." and ".5" fail, and a second point
    // fails the right side's digit check.
    if (!isDigits(text.first(point)) || !isDigits(text.sliced(point + 1)))
        return false;
    bool ok = false;
    *value = text.toString().toDouble(&ok);
    return ok;
}

}  // namespace

Result<double> TimeTextToSeconds(const QString &text) {
    const auto notATime = [&text] {
        return Failure{QStringLiteral("'%1' is not a time text (hours:minutes:seconds)").arg(text)};
    };
    // Hours end at the first colon and minutes at the second; any further colon lands in secs and
    // fails its digit check.
    const qsizetype first = text.indexOf(u':');
    if (first < 0)
        return notATime();
    const QStringView hours = QStringView(text).first(first);
    const QStringView rest = QStringView(text).sliced(first + 1);
    const qsizetype second = rest.indexOf(u':');
    if (second < 0)
        return notATime();
    const QStringView minutes = rest.first(second);
    const QStringView secs = rest.sliced(second + 1);

    double h = 0, m = 0, s = 0;
    if (!parseWhole(hours, &h) || !parseWhole(minutes, &m) || !parseSeconds(secs, &s))
        return notATime();
    // Minutes and seconds are not held below 60: "0:90:00" gives 5400 s.
    return 3600.0 * h + 60.0 * m + s;
}
