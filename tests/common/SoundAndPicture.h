#pragma once

#include "ProbeOutput.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

// What ffmpeg's detectors say of a file's sound, and one of its pictures in grey: how the tests
// see that joints have no gaps and that pictures stand where they should.
namespace ffmpeg {

namespace detail {

struct Run {
    int exitCode = -1;  // -1 when it crashed or did not finish
    QByteArray out;
    QString err;
};

inline Run run(const QStringList &args) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    Run result;
    if (!ffmpeg.waitForFinished(120000)) {
        ffmpeg.kill();
        ffmpeg.waitForFinished();
        result.err = "ffmpeg did not finish";
        return result;
    }
    result.out = ffmpeg.readAllStandardOutput();
    result.err = QString::fromUtf8(ffmpeg.readAllStandardError());
    if (ffmpeg.exitStatus() == QProcess::NormalExit)
        result.exitCode = ffmpeg.exitCode();
    return result;
}

// The numbers that a filter report gives after `key:`, such as silence_start, in order.
inline std::vector<double> reported(const QString &report, const QString &key) {
    std::vector<double> values;
    const QRegularExpression pattern(QRegularExpression::escape(key) + ":\\s*(-?[0-9.]+)");
    for (auto it = pattern.globalMatch(report); it.hasNext();)
        values.push_back(it.next().captured(1).toDouble());
    return values;
}

// The detectors' own lines of a filter report, without ffmpeg's stream listing.
inline QString detectorLines(const QString &report) {
    QStringList lines;
    for (const QString &line : report.split('\n'))
        if (line.contains("silence") || line.contains("volume"))
            lines.append(line);
    return lines.join('\n');
}

}  // namespace detail

// Whether the file's sound plays on from `from` to `to` seconds: it has an audio stream, ffmpeg
// reads it to the end, no silence of 3 ms or more (below -50 dB) touches that span, the decoded
// sound lasts at least to `to`, and its mean volume is above -40 dB. The last two keep a file
// that is silent throughout, or whose sound stops early, from passing for one without gaps.
inline ::testing::AssertionResult soundRunsOn(const QString &file, double from, double to) {
    const std::string name = file.toStdString();
    const ffprobe::Facts facts = ffprobe::read(file);
    if (!facts.audio)
        return ::testing::AssertionFailure() << name << " has no audio stream";
    if (facts.audio->channels <= 0 || facts.audio->sampleRate <= 0)
        return ::testing::AssertionFailure() << "ffprobe gives no channels or rate for " << name;
    // The sound alone: ffmpeg fails here too when there is no audio stream to map.
    const detail::Run run =
        detail::run({"-nostdin", "-hide_banner", "-nostats", "-i", file, "-map", "0:a:0", "-af",
                     "silencedetect=n=-50dB:d=0.003,volumedetect", "-f", "null", "-"});
    if (run.exitCode != 0)
        return ::testing::AssertionFailure()
               << "ffmpeg exited with " << run.exitCode << " on " << name << ":\n"
               << run.err.toStdString();
    const auto samples = detail::reported(run.err, "n_samples");
    const auto meanVolume = detail::reported(run.err, "mean_volume");
    if (samples.empty() || meanVolume.empty())
        return ::testing::AssertionFailure() << "no volume measured in " << name << ":\n"
                                             << run.err.toStdString();
    const double seconds = samples[0] / (facts.audio->channels * facts.audio->sampleRate);
    if (seconds < to)
        return ::testing::AssertionFailure()
               << "the sound of " << name << " ends at " << seconds << " s, before " << to << " s";
    const auto starts = detail::reported(run.err, "silence_start");
    const auto ends = detail::reported(run.err, "silence_end");
    for (size_t i = 0; i < starts.size(); ++i) {
        // A silence that lasts to the end of the file may have no end reported.
        const double end = i < ends.size() ? ends[i] : seconds;
        if (starts[i] < to && end > from)
            return ::testing::AssertionFailure()
                   << "silent from " << starts[i] << " s to " << end << " s, between " << from
                   << " s and " << to << " s:\n"
                   << detail::detectorLines(run.err).toStdString();
    }
    if (meanVolume[0] <= -40)
        return ::testing::AssertionFailure()
               << "the mean volume of " << name << " is " << meanVolume[0] << " dB";
    return ::testing::AssertionSuccess();
}

// The EBU R128 figures of a stretch of a file's sound, as ffmpeg's ebur128 filter gives them
// (to a tenth).
struct Loudness {
    double integrated = 0;  // LUFS; -70 and below is silence
    double truePeak = 0;    // dBTP
};

inline std::ostream &operator<<(std::ostream &os, const Loudness &l) {
    return os << l.integrated << " LUFS, true peak " << l.truePeak << " dBTP";
}

// The loudness of the file's first sound from `from` to `to` seconds; nothing, with ffmpeg's
// words in `error`, when it cannot be measured.
inline std::optional<Loudness> loudness(const QString &file,
                                        double from,
                                        double to,
                                        QString *error = nullptr) {
    const detail::Run run =
        detail::run({"-nostdin", "-hide_banner", "-nostats", "-i", file, "-map", "0:a:0", "-af",
                     QStringLiteral("atrim=start=%1:end=%2,ebur128=peak=true").arg(from).arg(to),
                     "-f", "null", "-"});
    // The running figures come before the summary; only the summary is the whole stretch's.
    const qsizetype summary = run.err.lastIndexOf("Summary:");
    const QString text = summary < 0 ? QString() : run.err.mid(summary);
    const QRegularExpression integrated("I:\\s*(-?[0-9.]+|-inf) LUFS");
    const QRegularExpression peak("True peak:\\s*Peak:\\s*(-?[0-9.]+|-inf) dBFS");
    const QRegularExpressionMatch i = integrated.match(text);
    const QRegularExpressionMatch p = peak.match(text);
    if (run.exitCode != 0 || !i.hasMatch() || !p.hasMatch()) {
        if (error)
            *error = run.err;
        return std::nullopt;
    }
    auto number = [](const QString &value) {
        return value == "-inf" ? -HUGE_VAL : value.toDouble();
    };
    return Loudness{number(i.captured(1)), number(p.captured(1))};
}

// One picture of the file, the first at or after `seconds`, as 8-bit grey values row by row
// at its stored size; empty when it cannot be read.
inline std::vector<unsigned char> greyPicture(const QString &file,
                                              double seconds,
                                              int width,
                                              int height) {
    const detail::Run run =
        detail::run({"-nostdin", "-v", "error", "-i", file, "-ss", QString::number(seconds),
                     "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    if (run.exitCode != 0 || run.out.size() != qsizetype(width) * height)
        return {};
    return std::vector<unsigned char>(run.out.begin(), run.out.end());
}

}  // namespace ffmpeg
