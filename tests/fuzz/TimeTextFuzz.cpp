// The program's time texts: the list's play times (tasks/TimeText.h), the trim dialog's points
// (tasks/Trim.h) and libmediainfo's play time as a row takes it (tasks/Probe.h ParsePlayTime).
// The input is a text typed or read from a file; when it reads as a time, that time printed and
// read again is the same to the precision that the printed text keeps. The input's first eight
// bytes also go in as a number of seconds, as a clip's length may be anything a file claims (not
// a number and infinities included).
#include <QString>

#include <cmath>
#include <cstring>
#include <string>

#include "tasks/Probe.h"
#include "tasks/TimeText.h"
#include "tasks/Trim.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

std::string describe(double seconds, const QString &text) {
    return std::to_string(seconds) + " s as '" + text.toStdString() + "'";
}

// Seconds in the list's time text and back, to the tenth that it keeps, as the time is shown
// (ShownTime: within 0 and the longest time). A fraction of 0.95 s or more is shown as ten tenths
// (".10"), which reads back as one tenth, as designed (docs/decisions.md).
void checkTimeText(double seconds) {
    const QString text = SecondsToTimeText(seconds);
    const Result<double> again = TimeTextToSeconds(text);
    FUZZ_CHECK(again, describe(seconds, text) + " does not read back");
    const double shown = ShownTime(seconds);
    const double expected = text.endsWith(QStringLiteral(".10")) ? std::trunc(shown) + 0.1 : shown;
    FUZZ_CHECK(std::fabs(*again - expected) <= 0.05 + shown * 1e-12,
               describe(seconds, text) + " reads back as " + std::to_string(*again));
}

// A point in the trim dialog's text and back, to the millisecond that it keeps.
void checkPointText(double seconds) {
    const QString text = PointText(seconds);
    const Result<double> again = PointFromText(text);
    FUZZ_CHECK(again, describe(seconds, text) + " does not read back");
    const double shown = ShownTime(seconds);
    FUZZ_CHECK(std::fabs(*again - shown) <= 0.0005 + shown * 1e-12,
               describe(seconds, text) + " reads back as " + std::to_string(*again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const Result<double> seconds = TimeTextToSeconds(text)) {
        FUZZ_CHECK(*seconds >= 0, text.toStdString());
        checkTimeText(*seconds);
    }
    if (const Result<double> point = PointFromText(text)) {
        FUZZ_CHECK(*point >= 0, text.toStdString());
        checkPointText(*point);
        checkTimeText(*point);
    }
    // A row's play time: libmediainfo's milliseconds as the list shows them.
    if (const std::optional<double> milliseconds = ParsePlayTime(text))
        checkTimeText(*milliseconds / 1000.0);

    if (size >= sizeof(double)) {
        double seconds = 0;
        std::memcpy(&seconds, data, sizeof seconds);
        checkPointText(seconds);
        checkTimeText(seconds);
    }
    return 0;
}
