#pragma once

#include "base/Result.h"

#include <QString>

// The program's one format for durations: hours, minutes and seconds with at least two digits
// each, and tenths after a point when they are not zero ("00:01:23.2").

// The longest time that a text shows, some 31,700 years; a longer one, which only a damaged
// file claims, is shown as this.
inline constexpr double kLongestTime = 1e12;

// Tenths round half to even, and 0.95 s or more of a fraction gives ten tenths: 59.96 s is
// "00:00:59.10". Seconds below 0 (or not a number) are shown as 0, beyond kLongestTime as it.
QString SecondsToTimeText(double seconds);

// The seconds that a time text denotes; a failure, naming the text, when it is not one.
Result<double> TimeTextToSeconds(const QString &text);

// Rounds to the nearest whole number, an exact half to the even one, as every number that the
// program shows is rounded. A value beyond the range of long long gives its nearest end; not a
// number gives 0.
long long RoundHalfEven(double value);

// A time to be shown: within 0 and kLongestTime, 0 for not a number.
double ShownTime(double seconds);
