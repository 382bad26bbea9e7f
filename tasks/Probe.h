#pragma once

#include "base/Result.h"
#include "platform/Files.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One stream of a file as libmediainfo names it, for the copy check: what a copied stream must
// share with the first video's. Each is the library's text, empty where it says nothing.
struct ProbeStream {
    enum class Kind { Video, Audio, Text };
    Kind kind = Kind::Video;
    QString order{};           // "StreamOrder": "0", "1", "0-1" in a transport stream
    QString format{};          // "AVC", "HEVC", "AAC", "Opus"
    QString formatProfile{};   // "High@L4", "Main 10@L5.1@High"; for sound "HE-AAC"...
    QString formatLevel{};     // where the library names it apart from the profile
    QString formatFeatures{};  // "LC" of AAC
    // Pictures.
    QString width{};
    QString height{};
    QString pixelAspect{};  // "1.000"
    QString rotation{};     // "90.000": the turn that shows the pictures upright
    QString colourSpace{};  // "YUV"
    QString chroma{};       // "4:2:0"
    QString bitDepth{};     // "8"
    QString primaries{};    // "BT.709"
    QString transfer{};
    QString matrix{};
    QString range{};          // "Limited", "Full"
    QString scanType{};       // "Progressive", "Interlaced", "MBAFF"
    QString scanOrder{};      // "TFF", "BFF"
    QString frameRate{};      // "25.000"
    QString frameRateMode{};  // "CFR", "VFR"
    QString frameRateNum{};
    QString frameRateDen{};
    // Sound.
    QString samplingRate{};
    QString channels{};
    QString channelLayout{};  // "L R", "M"

    bool operator==(const ProbeStream &) const = default;
};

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
    // For the copy check and the copy profile's output type: the container as the library names
    // it ("MPEG-4", "Matroska", "WebM") and its profile ("QuickTime", "Base Media"), the file's
    // size in bytes, and every stream in the file's order.
    QString container{};
    QString containerProfile{};
    QString fileSize{};
    std::vector<ProbeStream> streams{};
    // When the clip was shot, as its metadata says: the recorded date, else the encoded one
    // ("2021-05-03 10:11:12 UTC"); empty when it says nothing.
    QString shotDate{};
    // The file as it was when it was read: a job tells by it whether the file changed since.
    std::optional<platform::files::FileStamp> stamp{};
};

// The library's answer, or why there is none, naming the file: it is no regular file (missing, a
// folder, a pipe or a device, which a reader could block on), the library could not be started,
// or the library could not open it or found nothing in it it knows (the system's reason where
// the file cannot be read, else "not a media file").
Result<ProbeAnswer> ProbeMedia(const QString &fileName);

// The play time answer as a number of milliseconds: a decimal number with "." as the point,
// blanks around it allowed; nothing for an empty or unreadable answer.
std::optional<double> ParsePlayTime(const QString &answer);

// The shot date answer as a time: "2021-05-03 10:11:12 UTC" (or with a "T", or "UTC" first) in
// UTC, without "UTC" in local time; nothing for an empty or unreadable answer, or for a date
// before 1971, which is what a zero in the file's own clock reads as.
std::optional<QDateTime> ParseShotDate(const QString &answer);
