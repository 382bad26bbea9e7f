/*
 * Builds progress lines in MEncoder's form from the encoding figures and spaces them out in time.
 * ProgressPrinter puts its own elapsed time into the figures, formats them, prints the line and
 * records when it printed, and due() measures the time since that record against a 200 ms
 * interval.
 */
#include "encoder/Progress.h"

#include <algorithm>
#include <cmath>

namespace asapi {

std::string formatProgressLine(const ProgressFigures &f) {
    int percent = 0;
    int remainingMinutes = 0;
    // Percent and remaining minutes need a known total; with totalSeconds 0 both stay 0. Example:
    // 30 s of 120 s done in 10 s elapsed gives 25%, speed 3, and (90/3)/60 = 0.5, cut to 0
    // minutes.
    if (f.totalSeconds > 0) {
        percent =
            static_cast<int>(std::clamp(f.positionSeconds / f.totalSeconds * 100, 0.0, 100.0));
        double speed = f.elapsedSeconds > 0 ? f.positionSeconds / f.elapsedSeconds : 0;
        if (speed > 0)
            remainingMinutes =
                static_cast<int>(std::max(0.0, (f.totalSeconds - f.positionSeconds) / speed) / 60);
    }
    double framesPerSecond = f.elapsedSeconds > 0 ? f.frames / f.elapsedSeconds : 0;
    char line[160];
    std::snprintf(line, sizeof line,
                  "Pos:%6.1fs %6lldf (%3d%%) %6.2ffps Trem:%4dmin %3dmb  A-V:%5.3f [%d:%d]\r",
                  f.positionSeconds, static_cast<long long>(f.frames), percent, framesPerSecond,
                  remainingMinutes, static_cast<int>(f.outputBytes / 1000000), 0.0, f.videoKbit,
                  f.audioKbit);
    return line;
}

double ProgressPrinter::elapsedSeconds() const {
    return std::chrono::duration<double>(Clock::now() - m_start).count();
}

bool progressLineDue(std::optional<std::chrono::steady_clock::duration> sinceLastLine) {
    constexpr std::chrono::milliseconds kInterval{200};
    return !sinceLastLine || *sinceLastLine >= kInterval;
}

bool ProgressPrinter::due() const {
    if (!m_last)
        return progressLineDue(std::nullopt);
    return progressLineDue(Clock::now() - *m_last);
}

void ProgressPrinter::print(ProgressFigures figures) {
    figures.elapsedSeconds = elapsedSeconds();
    std::string line = formatProgressLine(figures);
    std::fputs(line.c_str(), m_out);
    std::fflush(m_out);
    // Recorded after the flush, so the next interval counts from when the line went out.
    m_last = Clock::now();
}

}  // namespace asapi
