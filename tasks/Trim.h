#pragma once

#include "base/Result.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// The cut of a clip's ends: the part of it that the joining keeps. The points are seconds from
// the clip's own start; a clip that is not cut has no trim at all.
struct ClipTrim {
    double length = 0;  // the clip's whole play time
    double start = 0;   // where the kept part starts
    double end = 0;     // where it ends; the clip's length keeps it to the end
    // Where a copy really starts: the key frame at or before start, once it is known.
    std::optional<double> keyFrame{};

    double span() const { return end - start; }
    bool cutsStart() const;
    bool cutsEnd() const;
    // Either end is cut.
    bool cuts() const { return cutsStart() || cutsEnd(); }

    bool operator==(const ClipTrim &) const = default;
};
Q_DECLARE_METATYPE(ClipTrim)

// A point as the trim dialog and the notes show it: "hh:mm:ss.mmm", milliseconds rounded half to
// even ("00:01:02.345"); within 0 and kLongestTime (tasks/TimeText.h), as every time shown.
QString PointText(double seconds);
// "hh:mm:ss.mmm", "mm:ss.mmm" or seconds ("75.5"); the milliseconds may be fewer or none. A
// failure names the text.
Result<double> PointFromText(const QString &text);

// The length of one frame at framesPerSecond; a rate that is not known counts as 30.
double FrameDuration(double framesPerSecond);

// The points a person chose for a clip of length, or why they cannot be kept: an end before the
// start, or a kept part shorter than one frame. Points outside the clip are brought into it.
Result<ClipTrim> CheckTrim(double length, double start, double end, double frameDuration);

// What goes before the clip on the encoder's command line: "-ss" and the start when the start is
// cut, "-endpos" and the kept part's length when the end is; nothing for a clip that is not cut.
QStringList TrimArguments(const ClipTrim &trim);

// The row's note on its cut: the points and what is kept. A copy cannot start between key
// frames; it starts at the key frame at or before the start point, which keyFrame names when it
// is known (seconds from the clip's start).
QString TrimNote(const ClipTrim &trim, bool copy, const std::optional<double> &keyFrame = {});
