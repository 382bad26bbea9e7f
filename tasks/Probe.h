#pragma once

#include <QString>

#include <optional>

// What the media-information library says of a file: the play time of the general stream in
// milliseconds and the frame size of the first video stream, each as the library's text (empty
// when it has none, as for a file it cannot read or one without video).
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
};

ProbeAnswer ProbeMedia(const QString &fileName);

// The play time answer as a number of milliseconds: a decimal number with "." as the point,
// blanks around it allowed; nothing for an empty or unreadable answer.
std::optional<double> ParsePlayTime(const QString &answer);
