#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What ffprobe says of a file a test made: its container names, the first video stream's
// frame size and the play time.
struct ProbedOutput {
    QStringList formats;  // ffprobe's format names, e.g. mov,mp4,m4a,3gp,3g2,mj2
    int width = 0;
    int height = 0;
    double duration = -1;
};

inline ProbedOutput probeOutput(const QString &file) {
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                              "format=format_name,duration:stream=width,height", "-of",
                              "default=noprint_wrappers=1", file});
    ffprobe.waitForFinished(30000);
    ProbedOutput probed;
    for (const QString &line : QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n')) {
        const QString key = line.section('=', 0, 0);
        const QString value = line.section('=', 1);
        if (key == "format_name")
            probed.formats = value.split(',');
        else if (key == "width")
            probed.width = value.toInt();
        else if (key == "height")
            probed.height = value.toInt();
        else if (key == "duration")
            probed.duration = value.toDouble();
    }
    return probed;
}
