/*
 * Turns raw reads of the encoder's console output into bar positions and labels. ChunkText makes
 * text of a read, PositionReader keeps the latest position text across chunks, and PositionSeconds
 * turns it into seconds. ConversionBars, JoiningBars or OnePassProgress then map those seconds
 * onto 0..100 through BarPosition, which rounds half to even and clamps. JoiningPosition keeps the
 * joining step's position from moving back.
 */
#include "engine/Progress.h"

#include "tasks/TimeText.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

QString ChunkText(const char *bytes, std::size_t count) {
    // Bytes after the first zero are dropped: a chunk "12\0xy" with count 5 gives "12".
    const void *zero = std::memchr(bytes, 0, count);
    const std::size_t length = zero ? static_cast<const char *>(zero) - bytes : count;
    return QString::fromLocal8Bit(bytes, static_cast<qsizetype>(length));
}

QString PositionReader::take(const QString &chunk) {
    const qsizetype pos = chunk.indexOf(QLatin1String("Pos:"));
    if (pos >= 0) {
        // Adding 4 skips "Pos:" itself, so "Pos: 12.5s" keeps " 12.5", whose blanks
        // PositionSeconds trims.
        const QString after = chunk.mid(pos + 4);
        const qsizetype s = after.indexOf(QLatin1Char('s'));
        // A "Pos:" with no "s" after it clears the kept text rather than leaving the older one.
        m_positionText = s >= 0 ? after.left(s) : QString();
    }
    return m_positionText;
}

std::optional<double> PositionSeconds(const QString &positionText) {
    // Digits with at most one dot: group separators and exponents are no part of what the
    // encoder prints.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString text = positionText.trimmed();
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> BarPosition(double value) {
    // 9e18 stays below the largest long long (about 9.22e18), so the rounding cannot overflow.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
        return std::nullopt;
    const long long rounded = RoundHalfEven(value);
    if (rounded < 0)
        return 0;
    if (rounded > 100)
        return 100;
    return static_cast<int>(rounded);
}

BarUpdate ConversionBars(double current, double rowLength, double done, double total) {
    BarUpdate update;
    if (rowLength != 0)
        update.current = BarPosition(current / rowLength * 100);
    if (total != 0)
        update.total = BarPosition((done + current) / total * 100 / 2);
    return update;
}

BarUpdate JoiningBars(double current, double total) {
    BarUpdate update;
    if (total == 0)
        return update;
    const double value = current / total * 100;
    update.current = BarPosition(value);
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
        return update;
    // 50 is added after rounding, and only then is the bar's range applied.
    const long long half = RoundHalfEven(value / 2);
    update.total = static_cast<int>(std::clamp<long long>(half + 50, 0, 100));
    return update;
}

OnePassPlace OnePassProgress(double position, const std::vector<double> &lengths) {
    OnePassPlace place;
    if (lengths.empty())
        return place;
    double total = 0;
    for (const double length : lengths)
        total += std::max(length, 0.0);
    double start = 0;
    double length = 0;
    // Lengths {10, 0, 5} at position 10: row 0 ends at 10, row 1 spans nothing, and row 2 is
    // chosen. start never moves past the last row, so a position beyond the sum stays there and
    // its current bar clamps at 100.
    for (std::size_t row = 0; row < lengths.size(); ++row) {
        length = std::max(lengths[row], 0.0);
        place.row = static_cast<int>(row);
        if (position < start + length)
            break;
        if (row + 1 < lengths.size())
            start += length;
    }
    if (length != 0)
        place.bars.current = BarPosition((position - start) / length * 100);
    if (total != 0)
        place.bars.total = BarPosition(position / total * 100);
    return place;
}

double JoiningPosition(double current, std::optional<double> reported) {
    // A missing report, or one that is not larger, keeps the current position.
    if (reported && *reported > current)
        return *reported;
    return current;
}

QString PercentText(int position) {
    return QString::number(position) + QLatin1Char('%');
}

QString LastNonEmptyLine(const QString &output) {
    static const QRegularExpression lineEnds(QStringLiteral("[\r\n]"));
    // Splitting on either character makes "\r\n" leave an empty piece between them, which the
    // backward scan skips; the line found is returned untrimmed.
    const QStringList lines = output.split(lineEnds);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!lines[i].trimmed().isEmpty())
            return lines[i];
    }
    return QString();
}

}  // namespace engine
