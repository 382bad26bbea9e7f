/*
 * Holds the task list's rules that need no widget. SpreadWidthChange shares a resize among the
 * columns. DragOrder, NameOrder and ShotOrder each return a new row order as a list of row
 * indices. Both sorts start from the identity order and stable_sort it, so rows that compare equal
 * keep their present order. The name sort compares with naturalCompare, on the file name first and
 * the whole path second.
 */
#include "tasks/ListRules.h"

#include "platform/Paths.h"
#include "tasks/TimeText.h"


#include <algorithm>
#include <array>
#include <numeric>

QList<int> SpreadWidthChange(const QList<int> &widths, int delta) {
    // The shares add up to 1. Only the first four columns change, and a list with fewer columns
    // changes only those it has. For example, widths of 100 and a delta of 20 give 110, 103, 103
    // and 104.
    static constexpr std::array<double, 4> kShares{0.49, 0.17, 0.15, 0.19};
    QList<int> result = widths;
    for (qsizetype i = 0; i < result.size() && i < qsizetype(kShares.size()); ++i)
        result[i] = int(RoundHalfEven(result[i] + delta * kShares[size_t(i)]));
    return result;
}

namespace {

// Names compared as people read them: runs of digits by their value ("2" before "10", "02"
// beside "2" by its length then), the rest letter by letter with case aside. Not QCollator's
// numeric mode, which the POSIX collation that Qt falls back on without ICU does not have.
int naturalCompare(const QString &a, const QString &b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // A digit on both sides starts a numeric run; a digit against a letter falls through to
        // the letter comparison below.
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a.at(endA).isDigit())
                ++endA;
            while (endB < b.size() && b.at(endB).isDigit())
                ++endB;
            // Leading zeros aside, the longer run is the larger number.
            qsizetype startA = i;
            qsizetype startB = j;
            // The loop stops one short of the run's end, so a run of all zeros such as "000" keeps
            // one "0" and compares as zero.
            while (startA + 1 < endA && a.at(startA) == u'0')
                ++startA;
            while (startB + 1 < endB && b.at(startB) == u'0')
                ++startB;
            const qsizetype lengthA = endA - startA;
            const qsizetype lengthB = endB - startB;
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            // Both runs have the same number of significant digits, so comparing them character by
            // character orders them by value.
            if (const int digits = QStringView(a).sliced(startA, lengthA).compare(
                    QStringView(b).sliced(startB, lengthB));
                digits != 0)
                return digits;
            // The values are equal, so the run with fewer leading zeros comes first: "2" before
            // "02".
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        // The letters are case-folded UTF-16 units compared by code, so "a" and "A" tie.
        const QChar ca = a.at(i).toCaseFolded();
        const QChar cb = b.at(j).toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter one comes first.
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

// Gives 0, 1, …, count-1, the order before any sort.
QList<int> identity(int count) {
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

}  // namespace

QList<int> DragOrder(int count, const QList<int> &dragged, int before) {
    // Rows out of range are ignored, and a row dragged twice is marked only once.
    QList<bool> moving(count, false);
    for (int row : dragged) {
        if (row >= 0 && row < count)
            moving[row] = true;
    }
    before = std::clamp(before, 0, count);
    QList<int> order;
    QList<int> moved;
    for (int row = 0; row < count; ++row)
        (moving[row] ? moved : order).append(row);
    // Where before lands among the rows that stay: after every staying row above it.
    const qsizetype at = std::count_if(order.cbegin(), order.cend(),
                                       [before](int row) { return row < before; });
    // For count 5, dragged {3, 1} and before 1, the rows that stay are [0, 2, 4] and at is 1,
    // giving [0, 1, 3, 2, 4].
    for (qsizetype i = 0; i < moved.size(); ++i)
        order.insert(at + i, moved.at(i));
    return order;
}

QList<int> NameOrder(const QStringList &paths) {
    QList<int> order = identity(int(paths.size()));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString &pa = paths.at(a);
        const QString &pb = paths.at(b);
        const int byName =
            naturalCompare(platform::ExtractFileName(pa), platform::ExtractFileName(pb));
        // Two paths that differ only in case tie here as well, and stable_sort keeps their order.
        return byName != 0 ? byName < 0 : naturalCompare(pa, pb) < 0;
    });
    return order;
}

QList<int> ShotOrder(const QList<std::optional<QDateTime>> &shot) {
    QList<int> order = identity(int(shot.size()));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const std::optional<QDateTime> &ta = shot.at(a);
        const std::optional<QDateTime> &tb = shot.at(b);
        // A row with a time sorts before one without, and two rows without a time tie, which keeps
        // the comparison a strict weak order.
        if (!ta || !tb)
            return ta.has_value() && !tb.has_value();
        return *ta < *tb;
    });
    return order;
}

std::optional<QDateTime> ShotTime(const std::optional<QDateTime> &metadata,
                                  const QDateTime &fileTime) {
    if (metadata)
        return metadata;
    // The file time is used only when the metadata has none; an invalid file time gives no time at
    // all.
    if (fileTime.isValid())
        return fileTime;
    return std::nullopt;
}
