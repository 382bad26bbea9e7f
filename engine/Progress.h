#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

// How the encoder's console output becomes the progress of a run.
namespace engine {

// The most one read takes from the encoder's output.
inline constexpr std::size_t kChunkSize = 4095;

// The text of one chunk: the bytes read, cut at the first zero byte.
QString ChunkText(const char *bytes, std::size_t count);

// Follows the chunks of a step. The position text lives for the whole step (a conversion step
// carries it from one row to the next). Our encoder prints no banner, so every chunk counts,
// from a run's first.
class PositionReader {
public:
    // Takes one chunk and returns the position text to evaluate: the text after the chunk's
    // first "Pos:" up to the next "s" (empty when none follows), or, when the chunk holds no
    // "Pos:", the text an earlier chunk left.
    QString take(const QString &chunk);

    const QString &positionText() const { return m_positionText; }

private:
    QString m_positionText;
};

// The position text as a number of seconds, when the whole text (blanks around it allowed) is a
// decimal number with a dot, as the encoder prints it in every locale.
std::optional<double> PositionSeconds(const QString &positionText);

// A bar position from a value: rounded half to even and clamped to 0..100. Nothing when the
// value cannot be rounded (not finite, or far too large), and the bar keeps its place.
std::optional<int> BarPosition(double value);

struct BarUpdate {
    std::optional<int> current;
    std::optional<int> total;
};

// A conversion run: the current bar follows the row's length, the total bar runs from 0 to 50
// over the whole job. A length or total of 0 leaves its bar alone.
BarUpdate ConversionBars(double current, double rowLength, double done, double total);

// The joining run: both bars follow the sum of the lengths; the total bar runs from 50 to 100.
BarUpdate JoiningBars(double current, double total);

// Where a one-pass run is: the row whose span of the rows' play times, laid end to end, holds
// the position (from the end of the last span on, the last row), and the bars: the current one
// over that row's length, the total one from 0 to 100 over the sum. A length below 0 is unknown
// and spans nothing; a row of no length is never the one being read while a later row has some.
struct OnePassPlace {
    int row = -1;  // none without rows
    BarUpdate bars;
};
OnePassPlace OnePassProgress(double position, const std::vector<double> &lengths);

// The joining's position never goes back.
double JoiningPosition(double current, std::optional<double> reported);

// The label beside a bar.
QString PercentText(int position);

// The last line that holds more than blanks, with line ends of either kind (CR or LF) cut off.
QString LastNonEmptyLine(const QString &output);

}  // namespace engine
