/*
 * Checks, shows, reads and passes on the points where a clip is cut. PointText and PointFromText
 * convert between seconds and the millisecond clock text. CheckTrim clamps a chosen pair into the
 * clip and refuses an inverted or shorter-than-a-frame pair. The ClipTrim it returns feeds
 * TrimArguments for the encoder's command line and TrimNote for the row. cutsStart and cutsEnd use
 * the kSamePoint tolerance, so a point within half a millisecond of an end does not cut it.
 */
#include "tasks/Trim.h"

#include "tasks/TimeText.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Points closer than this are the same point: the play time of a row is known to tenths, and a
// slider or a typed millisecond must not cut half a millisecond off a clip's end.
constexpr double kSamePoint = 0.0005;

}  // namespace

bool ClipTrim::cutsStart() const {
    return start > kSamePoint;
}

bool ClipTrim::cutsEnd() const {
    // In a 10 s clip an end of 9.9996 s is within 0.0005 of the length and leaves the end uncut.
    return end < length - kSamePoint;
}

QString PointText(double seconds) {
    // Rounding the whole time to milliseconds before splitting lets 59.9996 s carry to
    // "00:01:00.000" instead of showing 1000 ms.
    const long long millis = RoundHalfEven(ShownTime(seconds) * 1000.0);
    const long long h = millis / 3'600'000;
    const long long m = millis / 60'000 % 60;
    const long long s = millis / 1000 % 60;
    const long long ms = millis % 1000;
    const QChar zero(u'0');
    return QStringLiteral("%1:%2:%3.%4")
        .arg(h, 2, 10, zero)
        .arg(m, 2, 10, zero)
        .arg(s, 2, 10, zero)
        .arg(ms, 3, 10, zero);
}

Result<double> PointFromText(const QString &text) {
    // Group 1 is hours, 2 minutes (one or two digits), 3 seconds and 4 up to three fraction
    // digits; hours come only with minutes, and a bare "75.5" fills group 3 alone.
    static const QRegularExpression kPoint(QStringLiteral(
        R"(^\s*(?:(?:(\d+):)?(\d{1,2}):)?(\d+)(?:\.(\d{0,3}))?\s*$)"));
    const QRegularExpressionMatch match = kPoint.match(text);
    const auto notAPoint = [&text] {
        return Failure{QStringLiteral("'%1' is not a point in the clip (hh:mm:ss.mmm)").arg(text)};
    };
    if (!match.hasMatch())
        return notAPoint();
    // clock holds for both "mm:ss" and "hh:mm:ss"; minutes of 60 or more are refused only when
    // hours are given, so "75:00" reads as 75 minutes.
    const bool clock = match.hasCaptured(2);
    const double hours = match.captured(1).toDouble();
    const double minutes = match.captured(2).toDouble();
    const double seconds = match.captured(3).toDouble();
    // On a clock, seconds and minutes stop at 59; alone, seconds may run on ("75.5").
    if (clock && (seconds >= 60 || (match.hasCaptured(1) && minutes >= 60)))
        return notAPoint();
    const QString millis = match.captured(4);
    // The fraction is scaled by its own digit count: ".5" adds 5/10, ".05" adds 5/100, and a bare
    // "." adds 0.
    const double fraction = millis.isEmpty() ? 0 : millis.toDouble() / std::pow(10, millis.size());
    return 3600 * hours + 60 * minutes + seconds + fraction;
}

double FrameDuration(double framesPerSecond) {
    // Zero, negative, infinite and NaN rates all fail this test and fall back to 1/30 s.
    return framesPerSecond > 0 && std::isfinite(framesPerSecond) ? 1 / framesPerSecond : 1.0 / 30;
}

Result<ClipTrim> CheckTrim(double length, double start, double end, double frameDuration) {
    // With both points clamped first, a clip of 10 s with start 12 and end 11 becomes 10 and 10,
    // which passes the order check and fails the frame check.
    start = std::clamp(start, 0.0, length);
    end = std::clamp(end, 0.0, length);
    if (end < start)
        return Failure{QCoreApplication::translate(
                           "Trim", "The end point (%1) comes before the start point (%2).")
                           .arg(PointText(end), PointText(start))};
    // A frame's length less a hair: points typed to the millisecond one frame apart are a frame.
    if (end - start < frameDuration - kSamePoint)
        return Failure{QCoreApplication::translate("Trim",
                                                   "From %1 to %2 is less than one frame (%3 s): "
                                                   "the kept part must show at least one picture.")
                           .arg(PointText(start), PointText(end))
                           .arg(frameDuration, 0, 'f', 3)};
    // keyFrame stays empty here; CheckTrim has nothing to learn it from.
    return ClipTrim{length, start, end};
}

QStringList TrimArguments(const ClipTrim &trim) {
    QStringList arguments;
    if (trim.cutsStart())
        arguments << QStringLiteral("-ss") << QString::number(trim.start, 'f', 3);
    if (trim.cutsEnd())
        arguments << QStringLiteral("-endpos") << QString::number(trim.span(), 'f', 3);
    return arguments;
}

QString TrimNote(const ClipTrim &trim, bool copy, const std::optional<double> &keyFrame) {
    QString note = QCoreApplication::translate("Trim", "Trimmed: from %1 to %2, %3 kept of %4.")
                       .arg(PointText(trim.start), PointText(trim.end),
                            SecondsToTimeText(trim.span()), SecondsToTimeText(trim.length));
    // The key-frame line is added only when copying with a cut start; without a known key frame
    // its sentence names no time.
    if (copy && trim.cutsStart()) {
        note += u'\n';
        note += keyFrame ? QCoreApplication::translate("Trim",
                                                       "Kept as it is, it starts at the key frame "
                                                       "at %1, at or before the start point.")
                               .arg(PointText(*keyFrame))
                         : QCoreApplication::translate("Trim",
                                                       "Kept as it is, it starts at the key frame "
                                                       "at or before the start point.");
    }
    return note;
}
