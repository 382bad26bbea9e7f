#pragma once

#include "base/Result.h"

#include <QString>

#include <optional>

// What the media-information library says of a file: the play time of the general stream in
// milliseconds and the frame size of the first video stream, each as the library's text (empty
// when it has none, as for a file without video).
struct ProbeAnswer {
    QString playTime;
    QString width;
    QString height;
    // For the row's note, the same way: how many video and audio streams the file has, and of
    // the first of each the display aspect as stored ("1.778"), the turn that shows it upright in
    // degrees clockwise ("90.000"), the frame rate ("29.970") and whether it varies ("VFR"), and
    // the sample rate ("48000").
    QString videoCount{};
    QString audioCount{};
    QString displayAspect{};
    QString rotation{};
    QString frameRate{};
    QString frameRateMode{};
    QString sampleRate{};
    // The video's transfer characteristics as libmediainfo names them ("BT.709", "PQ", "HLG").
    QString transfer{};
};

// The library's answer, or why there is none, naming the file: it is no regular file (missing, a
// folder, a pipe or a device, which a reader could block on), the library could not be started,
// or the library could not open it or found nothing in it it knows (the system's reason where
// the file cannot be read, else "not a media file").
Result<ProbeAnswer> ProbeMedia(const QString &fileName);

// The play time answer as a number of milliseconds: a decimal number with "." as the point,
// blanks around it allowed; nothing for an empty or unreadable answer.
std::optional<double> ParsePlayTime(const QString &answer);
