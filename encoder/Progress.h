// Progress text in MEncoder's form, which the joiner reads from the pipe: the number after
// "Pos:" up to the next "s" is the position in seconds of output time.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace asapi {

struct ProgressFigures {
    double positionSeconds = 0;
    int64_t frames = 0;
    double totalSeconds = 0;  // 0 when the inputs' lengths are unknown
    double elapsedSeconds = 0;
    int64_t outputBytes = 0;
    int videoKbit = 0;
    int audioKbit = 0;
};

// One line, ending in a carriage return so that a terminal shows it in place.
std::string formatProgressLine(const ProgressFigures &figures);

// Whether the next line is due, `sinceLastLine` after the last one (none: no line yet). Asked
// after every frame, it gives a line about every 200 ms of work, so that the joiner's bars move
// smoothly without a flood of lines.
bool progressLineDue(std::optional<std::chrono::steady_clock::duration> sinceLastLine);

// Prints a line when one is due, and on request at once.
class ProgressPrinter {
public:
    explicit ProgressPrinter(std::FILE *out) : m_out(out), m_start(Clock::now()) {}

    double elapsedSeconds() const;
    bool due() const;
    void print(ProgressFigures figures);

private:
    using Clock = std::chrono::steady_clock;

    std::FILE *m_out;
    Clock::time_point m_start;
    std::optional<Clock::time_point> m_last;
};

}  // namespace asapi
