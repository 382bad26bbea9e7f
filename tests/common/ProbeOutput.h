#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What ffprobe says of a file that a test made; every test reads ffprobe through here.
namespace ffprobe {

struct Stream {
    std::string codec;
    int width = 0;
    int height = 0;
    std::string frameRate;  // "30/1"
    int sampleRate = 0;
    int channels = 0;
    double duration = -1;
    long frames = -1;           // decoded frames, counted; -1 unless asked for
    std::string displayAspect;  // "16:9"
    // The encoder priming that an intermediate names for its sound, which starts that much later.
    double primingSeconds = 0;
};

struct Facts {
    std::string formatName;  // e.g. mov,mp4,m4a,3gp,3g2,mj2
    double duration = -1;
    std::optional<Stream> video;  // the first of each kind
    std::optional<Stream> audio;
    std::string error;  // what ffprobe said when it failed; empty when it read the file
};

// Counting decodes every frame of the video, so only the tests that count frames ask for it.
enum class Frames { NotCounted, Counted };

inline Facts read(const QString &file, Frames frames = Frames::NotCounted) {
    QStringList args = {"-v", "error"};
    if (frames == Frames::Counted)
        args.append("-count_frames");
    // One line per stream and one for the format, each "key=value|key=value".
    args << "-show_entries"
         << "format=format_name,duration:stream=codec_type,codec_name,width,height,"
            "r_frame_rate,sample_rate,channels,duration,nb_read_frames,display_aspect_ratio:"
            "stream_tags=title"
         << "-of"
         << "compact=p=0" << file;
    QProcess ffprobe;
    ffprobe.start("ffprobe", args);
    Facts facts;
    if (!ffprobe.waitForFinished(120000)) {
        ffprobe.kill();
        ffprobe.waitForFinished();
        facts.error = "ffprobe did not finish";
        return facts;
    }
    if (ffprobe.exitStatus() != QProcess::NormalExit || ffprobe.exitCode() != 0)
        facts.error = "ffprobe failed: " + ffprobe.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(ffprobe.readAllStandardOutput());
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        std::map<std::string, std::string> fields;
        for (const QString &field : line.split('|')) {
            const qsizetype eq = field.indexOf('=');
            if (eq >= 0)
                fields[field.left(eq).toStdString()] = field.mid(eq + 1).toStdString();
        }
        auto number = [&](const char *key) {
            auto it = fields.find(key);
            return it == fields.end() || it->second == "N/A" ? -1.0 : std::atof(it->second.c_str());
        };
        if (fields.count("format_name")) {
            facts.formatName = fields["format_name"];
            facts.duration = number("duration");
            continue;
        }
        Stream stream;
        stream.codec = fields["codec_name"];
        stream.width = static_cast<int>(number("width"));
        stream.height = static_cast<int>(number("height"));
        stream.frameRate = fields["r_frame_rate"];
        stream.sampleRate = static_cast<int>(number("sample_rate"));
        stream.channels = static_cast<int>(number("channels"));
        stream.duration = number("duration");
        stream.frames = static_cast<long>(number("nb_read_frames"));
        stream.displayAspect = fields["display_aspect_ratio"];
        const std::string priming = "asapi priming ";
        const std::string title = fields["tag:title"];
        if (title.rfind(priming, 0) == 0 && stream.sampleRate > 0)
            stream.primingSeconds = std::atof(title.c_str() + priming.size()) / stream.sampleRate;
        if (fields["codec_type"] == "video" && !facts.video)
            facts.video = stream;
        else if (fields["codec_type"] == "audio" && !facts.audio)
            facts.audio = stream;
    }
    return facts;
}

// One chapter as ffprobe -show_chapters gives it.
struct Chapter {
    double start = -1;
    double end = -1;
    std::string title;
};

struct Chapters {
    std::vector<Chapter> list;
    std::string error;  // what ffprobe said when it failed; empty when it read the file
};

inline Chapters chapters(const QString &file) {
    // JSON keeps a title whole whatever it holds.
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-show_chapters", "-of", "json", file});
    Chapters result;
    if (!ffprobe.waitForFinished(120000)) {
        ffprobe.kill();
        ffprobe.waitForFinished();
        result.error = "ffprobe did not finish";
        return result;
    }
    if (ffprobe.exitStatus() != QProcess::NormalExit || ffprobe.exitCode() != 0)
        result.error = "ffprobe failed: " + ffprobe.readAllStandardError().toStdString();
    const QJsonArray list =
        QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object()["chapters"].toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject chapter = value.toObject();
        result.list.push_back({chapter["start_time"].toString().toDouble(),
                               chapter["end_time"].toString().toDouble(),
                               chapter["tags"].toObject()["title"].toString().toStdString()});
    }
    return result;
}

}  // namespace ffprobe

// The document type that a Matroska file declares in its first bytes, "webm" or "matroska"; empty
// for any other file. Browsers look for "webm" before they play a file; ffprobe names both kinds
// alike.
inline std::string matroskaDocType(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = in.read(64);
    for (const char *type : {"webm", "matroska"})
        if (head.contains(type))
            return type;
    return {};
}

// The job tests' view of an output: its container names, the first video stream's frame size
// and the play time.
struct ProbedOutput {
    QStringList formats;  // ffprobe's format names, e.g. mov,mp4,m4a,3gp,3g2,mj2
    int width = 0;
    int height = 0;
    double duration = -1;
};

inline ProbedOutput probeOutput(const QString &file) {
    const ffprobe::Facts facts = ffprobe::read(file);
    ProbedOutput probed;
    if (!facts.formatName.empty())
        probed.formats = QString::fromStdString(facts.formatName).split(',');
    if (facts.video) {
        probed.width = facts.video->width;
        probed.height = facts.video->height;
    }
    probed.duration = facts.duration;
    return probed;
}
