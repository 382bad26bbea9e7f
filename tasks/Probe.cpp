#include "tasks/Probe.h"

#include "platform/Files.h"

#include <QDir>

#include <MediaInfoDLL/MediaInfoDLL_Static.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr MediaInfo_stream_C kGeneral = MediaInfo_Stream_General;
constexpr MediaInfo_stream_C kVideo = MediaInfo_Stream_Video;
constexpr MediaInfo_stream_C kAudio = MediaInfo_Stream_Audio;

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

QString get(void *handle, MediaInfo_stream_C kind, const wchar_t *parameter) {
    const wchar_t *answer =
        MediaInfo_Get(handle, kind, 0, parameter, MediaInfo_Info_Text, MediaInfo_Info_Name);
    return answer ? QString::fromWCharArray(answer) : QString();
}

Failure<QString> cannotProbe(const QString &fileName, const QString &why) {
    return Failure{
        QStringLiteral("Unable to probe %1: %2").arg(QDir::toNativeSeparators(fileName), why)};
}

Failure<QString> notRegular(const QString &fileName) {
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
    return answer;
}

std::optional<double> ParsePlayTime(const QString &answer) {
    bool ok = false;
    const double value = answer.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
