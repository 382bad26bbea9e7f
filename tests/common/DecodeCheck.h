#pragma once

#include <QProcess>
#include <QString>

namespace ffmpeg {

// What a full decode of the file prints at ffmpeg's error level; empty when it decodes cleanly.
// A decode that fails or hangs says so, so that it cannot pass for a clean one.
inline QString decodeErrors(const QString &file) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(120000)) {
        ffmpeg.kill();
        ffmpeg.waitForFinished();
        return "ffmpeg did not finish";
    }
    const QString output = QString::fromUtf8(ffmpeg.readAll());
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return "ffmpeg failed: " + output;
    return output;
}

}  // namespace ffmpeg
