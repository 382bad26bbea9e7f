/*
 * Reads a media file's properties as text through the MediaInfo library's C interface and parses
 * two of them. ProbeMedia first refuses anything that is not a regular file and records the file's
 * stamp. It then opens a MediaInfoHandle and reads the general values plus those of the first
 * video and first audio stream. Every stream is gathered by streamsOf into file order. Each
 * failure becomes a message naming the file through cannotProbe. ParsePlayTime and ParseShotDate
 * turn two of those texts into a number and a time.
 */
#include "tasks/Probe.h"

#include "platform/Files.h"

#include <QDir>
#include <QRegularExpression>

#include <MediaInfoDLL/MediaInfoDLL_Static.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr MediaInfo_stream_C kGeneral = MediaInfo_Stream_General;
constexpr MediaInfo_stream_C kVideo = MediaInfo_Stream_Video;
constexpr MediaInfo_stream_C kAudio = MediaInfo_Stream_Audio;

// Closes and then deletes the handle on every return after MediaInfo_New succeeds, including the
// return for a file that would not open.
struct HandleDeleter {
    void operator()(void *handle) const {
        MediaInfo_Close(handle);
        MediaInfo_Delete(handle);
    }
};
using MediaInfoHandle = std::unique_ptr<void, HandleDeleter>;

std::wstring toWide(const QString &text) {
    return text.toStdWString();
}

// The index picks which stream of that kind to read, with 0 the first. A null answer comes back as
// an empty string, so a missing value and an empty one look the same to callers.
QString get(void *handle, MediaInfo_stream_C kind, const wchar_t *parameter, size_t index = 0) {
    const wchar_t *answer =
        MediaInfo_Get(handle, kind, index, parameter, MediaInfo_Info_Text, MediaInfo_Info_Name);
    return answer ? QString::fromWCharArray(answer) : QString();
}

ProbeStream streamAt(void *handle, MediaInfo_stream_C kind, size_t index) {
    const auto at = [&](const wchar_t *parameter) { return get(handle, kind, parameter, index); };
    ProbeStream stream;
    // Any kind other than video or audio is taken as Text; streamsOf passes no other kind.
    stream.kind = kind == kVideo   ? ProbeStream::Kind::Video
                  : kind == kAudio ? ProbeStream::Kind::Audio
                                   : ProbeStream::Kind::Text;
    stream.order = at(L"StreamOrder");
    stream.format = at(L"Format");
    stream.formatProfile = at(L"Format_Profile");
    stream.formatLevel = at(L"Format_Level");
    stream.formatFeatures = at(L"Format_AdditionalFeatures");
    // The picture and sound fields are filled only for their own kind and stay empty otherwise.
    if (kind == kVideo) {
        stream.width = at(L"Width");
        stream.height = at(L"Height");
        stream.pixelAspect = at(L"PixelAspectRatio");
        stream.rotation = at(L"Rotation");
        stream.colourSpace = at(L"ColorSpace");
        stream.chroma = at(L"ChromaSubsampling");
        stream.bitDepth = at(L"BitDepth");
        stream.primaries = at(L"colour_primaries");
        stream.transfer = at(L"transfer_characteristics");
        stream.matrix = at(L"matrix_coefficients");
        stream.range = at(L"colour_range");
        stream.scanType = at(L"ScanType");
        stream.scanOrder = at(L"ScanOrder");
        stream.frameRate = at(L"FrameRate");
        stream.frameRateMode = at(L"FrameRate_Mode");
        stream.frameRateNum = at(L"FrameRate_Num");
        stream.frameRateDen = at(L"FrameRate_Den");
    } else if (kind == kAudio) {
        stream.samplingRate = at(L"SamplingRate");
        stream.channels = at(L"Channels");
        stream.channelLayout = at(L"ChannelLayout");
    }
    return stream;
}

// "0", "1", "0-1": the numbers compared one by one, so that "10" comes after "9".
bool comesBefore(const ProbeStream &a, const ProbeStream &b) {
    const QStringList left = a.order.split(u'-');
    const QStringList right = b.order.split(u'-');
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i) {
        // A part that is not a number reads as 0, and so does an empty order.
        const int x = left[i].toInt();
        const int y = right[i].toInt();
        if (x != y)
            return x < y;
    }
    // When every shared part is equal, the shorter order comes first: "0" before "0-1". Equal
    // orders give false, so the stable sort leaves them as they were.
    return left.size() < right.size();
}

// The file's pictures, sound and subtitles in the file's order; the library lists them kind by
// kind. Its "other" streams (time codes, chapter lists) are no part of what is joined.
std::vector<ProbeStream> streamsOf(void *handle) {
    std::vector<ProbeStream> streams;
    for (const MediaInfo_stream_C kind : {kVideo, kAudio, MediaInfo_Stream_Text}) {
        // An index of size_t(-1) asks the library for the number of streams of that kind rather
        // than for one stream's value.
        const size_t count = MediaInfo_Count_Get(handle, kind, static_cast<size_t>(-1));
        for (size_t index = 0; index < count; ++index)
            streams.push_back(streamAt(handle, kind, index));
    }
    // Stable, so streams whose order ties keep the library's video, audio, text listing.
    std::stable_sort(streams.begin(), streams.end(), comesBefore);
    return streams;
}

Failure<QString> cannotProbe(const QString &fileName, const QString &why) {
    // The path is shown with the platform's own separators.
    return Failure{
        QStringLiteral("Unable to probe %1: %2").arg(QDir::toNativeSeparators(fileName), why)};
}

Failure<QString> notRegular(const QString &fileName) {
    // Folder and missing file are checked first. Anything else that is not a regular file, such as
    // a pipe or a device, gets the general reason.
    if (platform::files::folderExists(fileName))
        return cannotProbe(fileName, QStringLiteral("it is a folder"));
    if (!platform::files::fileExists(fileName))
        return cannotProbe(fileName, QStringLiteral("there is no such file"));
    return cannotProbe(fileName, QStringLiteral("it is not a regular file"));
}

// The library gives no reason of its own when it cannot open a file: the system's, where it
// cannot be read at all.
Failure<QString> notMedia(const QString &fileName) {
    if (const Result<void> readable = platform::files::checkReadable(fileName); !readable)
        return cannotProbe(fileName, readable.error());
    return cannotProbe(fileName, QStringLiteral("it is not a media file"));
}

}  // namespace

Result<ProbeAnswer> ProbeMedia(const QString &fileName) {
    // Only plain files are probed: a named pipe or a device with a video extension is no
    // video, and reading one could block the window.
    if (!platform::files::isRegularFile(fileName))
        return notRegular(fileName);
    // Before the reading: a change while it reads is a change since, too.
    const std::optional<platform::files::FileStamp> stamp = platform::files::fileStamp(fileName);
    MediaInfoHandle handle(MediaInfo_New());
    if (!handle)
        return cannotProbe(fileName,
                           QStringLiteral("the media information library could not be started"));
    // A file it can open but recognises nothing in (text, no bytes at all) is opened all the
    // same, without a format.
    if (MediaInfo_Open(handle.get(), toWide(fileName).c_str()) == 0 ||
        get(handle.get(), kGeneral, L"Format").isEmpty())
        return notMedia(fileName);
    ProbeAnswer answer;
    answer.playTime = get(handle.get(), kGeneral, L"PlayTime");
    // Width, height and the other video and audio values come from the first stream of their kind
    // and are empty when there is none.
    answer.width = get(handle.get(), kVideo, L"Width");
    answer.height = get(handle.get(), kVideo, L"Height");
    answer.videoCount = get(handle.get(), kGeneral, L"VideoCount");
    answer.audioCount = get(handle.get(), kGeneral, L"AudioCount");
    answer.displayAspect = get(handle.get(), kVideo, L"DisplayAspectRatio");
    answer.rotation = get(handle.get(), kVideo, L"Rotation");
    answer.frameRate = get(handle.get(), kVideo, L"FrameRate");
    answer.frameRateMode = get(handle.get(), kVideo, L"FrameRate_Mode");
    answer.sampleRate = get(handle.get(), kAudio, L"SamplingRate");
    answer.transfer = get(handle.get(), kVideo, L"transfer_characteristics");
    answer.container = get(handle.get(), kGeneral, L"Format");
    answer.containerProfile = get(handle.get(), kGeneral, L"Format_Profile");
    answer.fileSize = get(handle.get(), kGeneral, L"FileSize");
    answer.shotDate = get(handle.get(), kGeneral, L"Recorded_Date");
    // The encoded date is used only when the recorded date is blank or holds only spaces.
    if (answer.shotDate.trimmed().isEmpty())
        answer.shotDate = get(handle.get(), kGeneral, L"Encoded_Date");
    answer.streams = streamsOf(handle.get());
    answer.stamp = stamp;
    return answer;
}

std::optional<double> ParsePlayTime(const QString &answer) {
    bool ok = false;
    // Surrounding spaces are allowed. Empty or non-numeric text gives no value, and infinite or
    // NaN results are refused too.
    const double value = answer.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDateTime> ParseShotDate(const QString &answer) {
    static const QRegularExpression kDate(QStringLiteral(
        "^\\s*(UTC\\s+)?(\\d{4})-(\\d{2})-(\\d{2})[ T](\\d{2}):(\\d{2}):(\\d{2})(\\s+UTC)?\\s*$"));
    const QRegularExpressionMatch match = kDate.match(answer);
    if (!match.hasMatch())
        return std::nullopt;
    const auto part = [&match](int n) { return match.captured(n).toInt(); };
    const QDate date(part(2), part(3), part(4));
    const QTime time(part(5), part(6), part(7));
    // QDate and QTime refuse impossible values such as month 13 or minute 61. Years before 1971
    // are refused as well.
    if (!date.isValid() || !time.isValid() || date.year() < 1971)
        return std::nullopt;
    // A "UTC" marker at either end makes the time UTC; without one it is read as local time.
    const bool utc = match.hasCaptured(1) || match.hasCaptured(8);
    return QDateTime(date, time, utc ? Qt::UTC : Qt::LocalTime);
}
