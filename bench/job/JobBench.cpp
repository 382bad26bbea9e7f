// A whole job in a real main window (offscreen, fake dialogs), side by side with ffmpeg's
// single-pass join of the same inputs to the same final options, runs alternating so that both
// meet the same load. Prints the wall-time ratio with each phase's share, the program's own
// overhead, the longest gap between handled events during the job and the peak memory of the
// program and of the encoder, each next to its target; and what evening out the clips' loudness
// costs: the same job with the Settings box on, against it off.
//
// Usage: bench_job APP_FOLDER MEDIA_FOLDER WORK_FOLDER TIMER [RUNS [MODE [PROFILE]]] [OPTIONS]
//   APP_FOLDER    the built application folder (its encoder and profile are copied)
//   MEDIA_FOLDER  the clips, joined in name order
//   WORK_FOLDER   emptied and used for the application folder copy, temp files and outputs
//   TIMER         the encoder timer, which stands as the copy's "asapi.dll" and logs each run
//   MODE          "two-phases" (the default) or "one-pass"
//   PROFILE       the shipped profile of the job, "AVI (MPEG-4 and AC-3)" by default, as it ships;
//                 the profile that keeps the videos as they are joins in one run whatever the
//                 mode, against ffmpeg's concat copy of the same clips
//   OPTIONS       --target R: the ratio to ffmpeg to stay at or below (1.3 in two phases, 1.0
//                 in one pass by default); --memory-target R: the encoder's peak memory to
//                 ffmpeg's to stay at or below, not judged by default; --no-loudness: leave out
//                 the jobs with even loudness
#include "app/Main.h"
#include "common/FakePlatform.h"
#include "engine/Job.h"
#include "profiles/OutputOptions.h"
#include "profiles/OutputSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

extern char **environ;

namespace {

const QString kDefaultProfile = QStringLiteral("AVI (MPEG-4 and AC-3)");

// True for the options of the profile that keeps the videos as they are.
bool IsCopy(const QStringList &options) {
    return options == QStringList{"-ovc", "copy", "-oac", "copy"};
}

qint64 nowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double seconds(qint64 ns) {
    return double(ns) / 1e9;
}

[[noreturn]] void fail(const QString &text) {
    std::fprintf(stderr, "bench_job: %s\n", qPrintable(text));
    std::exit(1);
}

// One line of the timer's log.
struct EncoderRun {
    qint64 start = 0;
    qint64 end = 0;
    long peakKb = 0;
    double cpu = 0;
    int code = -1;
};

std::vector<EncoderRun> readRuns(const QString &log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        fail("no encoder run was logged in " + log);
    std::vector<EncoderRun> runs;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() != 7)
            continue;
        runs.push_back({f[0].toLongLong(), f[1].toLongLong(), f[2].toLong(),
                        f[3].toDouble() + f[4].toDouble(), f[5].toInt()});
    }
    return runs;
}

// The largest interval between two firings of a fast timer, from the job's start to its end:
// the timer fires only when the window's events are handled, so this is the longest time the
// window could not react.
class GapMeter {
public:
    GapMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(4);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { mark(nowNs()); });
    }
    void begin(qint64 at) {
        m_last = at;
        m_longest = 0;
        m_longestEnd = at;
        m_timer.start();
    }
    void end(qint64 at) {
        m_timer.stop();
        mark(at);
    }
    qint64 longest() const { return m_longest; }
    qint64 longestEnd() const { return m_longestEnd; }

private:
    void mark(qint64 at) {
        if (at - m_last > m_longest) {
            m_longest = at - m_last;
            m_longestEnd = at;
        }
        m_last = at;
    }
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
};

struct JobFigures {
    double wall = 0;
    double conversion = 0;  // from Start to the joining run's start
    double joining = 0;     // from there to Start's return
    double encoderWall = 0;
    double encoderCpu = 0;
    double longestGapMs = 0;
    QString gapPlace;
    long conversionPeakKb = 0;
    long joiningPeakKb = 0;
    std::vector<double> runSeconds;  // each encoder run, the joining last
    QStringList options;             // the joining run's output options
    QString frameSize;
    QString frameRate;  // of the conversions and of one pass
};

struct PeerFigures {
    double wall = 0;
    double cpu = 0;
    long peakKb = 0;
};

QString where(const std::vector<EncoderRun> &runs, qint64 at) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (at >= runs[i].start && at <= runs[i].end) {
            return i + 1 < runs.size() ? QStringLiteral("conversion %1").arg(i + 1)
                                       : QStringLiteral("joining");
        }
    }
    return QStringLiteral("between encoder runs");
}

double probeSeconds(const QString &file) {
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                              "default=noprint_wrappers=1:nokey=1", file});
    ffprobe.waitForFinished(60000);
    return ffprobe.readAllStandardOutput().trimmed().toDouble();
}

class Bench {
public:
    Bench(const QString &appSource,
          const QString &media,
          const QString &work,
          const QString &timer,
          bool onePass,
          const QString &profile)
        : m_work(work), m_onePass(onePass), m_profile(profile) {
        QDir(work).removeRecursively();
        m_app = work + "/app/";
        m_temp = work + "/temp/";
        m_out = work + "/out/";
        for (const QString &folder : {m_app + "Profiles", m_app + "real", m_temp, m_out}) {
            if (!QDir().mkpath(folder))
                fail("cannot make " + folder);
        }
        copy(appSource + "/Profiles/" + m_profile + ".bpf",
             m_app + "Profiles/" + m_profile + ".bpf");
        copy(appSource + "/asapi.dll", m_app + "real/asapi.dll");
        copy(timer, m_app + "asapi.dll");
        qputenv("SPLICORA_BENCH_ENCODER", QFile::encodeName(m_app + "real/asapi.dll"));
        m_log = work + "/runs.log";
        qputenv("SPLICORA_BENCH_LOG", QFile::encodeName(m_log));

        const QStringList names = QDir(media).entryList(QDir::Files, QDir::Name);
        for (const QString &name : names) {
            if (!name.startsWith("part."))
                m_clips.append(QDir(media).absoluteFilePath(name));
        }
        if (m_clips.size() < 2)
            fail(QStringLiteral("expected clips in %1, found %2").arg(media).arg(m_clips.size()));
    }

    const QStringList &clips() const { return m_clips; }
    // The output type of the profile, as the output settings give it after the first job.
    const QString &outputExt() const { return m_outputExt; }

    JobFigures runJob(bool evenLoudness) {
        writePreferences(evenLoudness);
        QFile::remove(m_log);

        fake::Platform fakes;
        TMainForm form(m_app, {});
        form.show();  // selects the profile saved in the preferences, as at start-up
        QApplication::processEvents();
        for (const QString &clip : m_clips) {
            if (!form.AddFile(clip))
                fail("the window refused " + clip);
        }
        if (form.ltvTask->topLevelItemCount() != m_clips.size() || !fakes.dialogs->messages.empty())
            fail("adding the clips did not give a row for each");
        const int profile = form.cmbProfile->findText(m_profile);
        if (profile < 0)
            fail("no profile " + m_profile);
        form.cmbProfile->setCurrentIndex(profile);
        form.cmbProfileChange();
        // The job's own type: the profile's, or the first clip's where the profile copies.
        m_outputExt = form.jobInputs().outputExt;
        const QString output = m_out + "joined" + m_outputExt;
        QFile::remove(output);
        form.edtOutputFile->setText(output);
        QApplication::processEvents();

        JobFigures figures;
        {
            const engine::JobInputs inputs = form.jobInputs();
            figures.options = profiles::RenderOutputOptions(inputs.output);
            figures.frameSize = inputs.output.conversionSize.text;
            figures.frameRate = inputs.output.frameRate;
            if (inputs.evenLoudness != evenLoudness)
                fail("the window did not take Even Loudness from the preferences");
        }

        GapMeter gaps;
        const qint64 start = nowNs();
        gaps.begin(start);
        form.tbtnStartClick();
        const qint64 end = nowNs();
        gaps.end(end);

        const std::vector<EncoderRun> runs = readRuns(m_log);
        const auto &messages = fakes.dialogs->messages;
        if (messages.size() != 1 || messages[0].caption != "Complete") {
            QString said;
            for (const fake::Message &message : messages)
                said += "\n  " + message.caption + ": " + message.text;
            fail("the job did not complete:" + said);
        }
        // A copy is one run whatever the one-pass setting.
        const bool single = m_onePass || IsCopy(figures.options);
        const std::size_t expectedRuns = single ? 1 : std::size_t(m_clips.size()) + 1;
        if (runs.size() != expectedRuns)
            fail(QStringLiteral("%1 encoder runs logged, expected %2")
                     .arg(runs.size())
                     .arg(expectedRuns));
        for (const EncoderRun &run : runs) {
            if (run.code != 0)
                fail(QStringLiteral("an encoder run ended with %1").arg(run.code));
        }
        if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0)
            fail("no output " + output);
        if (fakes.shell->opened != QStringList{QDir::cleanPath(m_out)} &&
            fakes.shell->opened != QStringList{m_out})
            fail("the output folder was not opened: " + fakes.shell->opened.join(", "));
        checkDuration(output);

        figures.wall = seconds(end - start);
        figures.conversion = seconds(runs.back().start - start);
        figures.joining = seconds(end - runs.back().start);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            figures.runSeconds.push_back(seconds(runs[i].end - runs[i].start));
            figures.encoderWall += figures.runSeconds.back();
            figures.encoderCpu += runs[i].cpu;
            long &peak = i + 1 < runs.size() ? figures.conversionPeakKb : figures.joiningPeakKb;
            peak = std::max(peak, runs[i].peakKb);
        }
        figures.longestGapMs = double(gaps.longest()) / 1e6;
        figures.gapPlace = where(runs, gaps.longestEnd());
        return figures;
    }

    PeerFigures runPeer(const QStringList &arguments) {
        const QString output = m_out + "ffmpeg" + m_outputExt;
        QFile::remove(output);
        std::vector<QByteArray> storage{"ffmpeg"};
        for (const QString &argument : arguments)
            storage.push_back(argument.toLocal8Bit());
        storage.push_back(QFile::encodeName(output));
        std::vector<char *> argv;
        for (QByteArray &bytes : storage)
            argv.push_back(bytes.data());
        argv.push_back(nullptr);

        const QByteArray errors = QFile::encodeName(m_work + "/ffmpeg.err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const qint64 start = nowNs();
        pid_t pid = -1;
        const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            fail("cannot start ffmpeg");
        int status = 0;
        rusage usage{};
        pid_t got;
        do {
            got = wait4(pid, &status, 0, &usage);
        } while (got < 0 && errno == EINTR);
        const qint64 end = nowNs();
        if (got < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            QFile err(QString::fromLocal8Bit(errors));
            err.open(QIODevice::ReadOnly);
            fail("ffmpeg failed: " + QString::fromLocal8Bit(err.readAll()));
        }
        checkDuration(output);
        PeerFigures figures;
        figures.wall = seconds(end - start);
        figures.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
        figures.peakKb = usage.ru_maxrss;
        return figures;
    }

    void setExpectedSeconds(double total) { m_expectedSeconds = total; }

private:
    static void copy(const QString &from, const QString &to) {
        QFile::remove(to);
        if (!QFile::copy(from, to))
            fail("cannot copy " + from + " to " + to);
    }

    void writePreferences(bool evenLoudness) const {
        QFile file(m_app + "Preferences.ini");
        if (!file.open(QIODevice::WriteOnly))
            fail("cannot write the preferences");
        // Overwrite without asking, no exit or power-off: the job ends in the success message
        // and the opening of the output folder, which the fakes answer and record.
        file.write(QStringLiteral("[Main]\nVersion=2.0\nProfile=0\nOutput File=\nTemp Dir=%1\n"
                                  "Auto Open Dir=1\nAuto Exit=0\nAuto Turn Off=0\nAsk=0\n"
                                  "Overwrite=1\nRename=0\nOne Pass=%2\nEven Loudness=%3\n\n"
                                  "[Default]\nOutput File=\nAuto Open Dir=1\nAuto Exit=0\n"
                                  "Auto Turn Off=0\nAsk=1\nOverwrite=0\nRename=0\n")
                       .arg(m_temp)
                       .arg(m_onePass ? 1 : 0)
                       .arg(evenLoudness ? 1 : 0)
                       .toUtf8());
    }

    // Both outputs must play as long as the inputs together, give or take a second.
    void checkDuration(const QString &file) const {
        const double duration = probeSeconds(file);
        if (std::abs(duration - m_expectedSeconds) > 1.0)
            fail(QStringLiteral("%1 plays %2 s, the inputs %3 s")
                     .arg(file)
                     .arg(duration)
                     .arg(m_expectedSeconds));
    }

    QString m_work;
    bool m_onePass = false;
    QString m_profile;
    QString m_outputExt;
    QString m_app;
    QString m_temp;
    QString m_out;
    QString m_log;
    QStringList m_clips;
    double m_expectedSeconds = 0;
};

// The value after "key=" in a colon-separated option list such as "vcodec=mpeg4:vbitrate=1200".
std::optional<QString> subOption(const QString &list, const QString &key) {
    for (const QString &item : list.split(':')) {
        if (item.section('=', 0, 0) == key)
            return item.section('=', 1);
    }
    return std::nullopt;
}

// ffmpeg's copy of the same clips: its concat demuxer over a list of them, every stream copied.
QStringList concatCopyArguments(const QStringList &clips, const QString &listFile) {
    QFile list(listFile);
    if (!list.open(QIODevice::WriteOnly))
        fail("cannot write " + listFile);
    for (const QString &clip : clips)
        list.write("file '" + QFile::encodeName(clip) + "'\n");
    return {"-nostdin", "-v", "error",  "-y",   "-f", "concat", "-safe",
            "0",        "-i", listFile, "-map", "0",  "-c",     "copy"};
}

// ffmpeg's arguments for the same join: every input fitted into the frame the way the encoder
// fits it (upright, scaled down into the frame keeping its shape, centred on black, square
// pixels, at the job's frame rate), its sound resampled, all joined by the concat filter and
// encoded with the output options the program passes to its joining run.
QStringList peerArguments(const QStringList &clips,
                          const QStringList &options,
                          const QString &frameRate) {
    QString video;
    QString audio;
    QString size;
    QString rate;
    QString channels;
    for (int i = 0; i + 1 < options.size(); ++i) {
        const QString &option = options[i];
        const QString &value = options[i + 1];
        if (option == "-lavcopts" && subOption(value, "vcodec"))
            video = value;
        else if (option == "-lavcopts" && subOption(value, "acodec"))
            audio = value;
        else if (option == "-vf" && value.startsWith("scale="))
            size = value.mid(6);
        else if (option == "-srate")
            rate = value;
        else if (option == "-channels")
            channels = value;
    }
    const QString width = size.section(':', 0, 0);
    const QString height = size.section(':', 1, 1);
    if (video.isEmpty() || audio.isEmpty() || width.isEmpty() || height.isEmpty() ||
        rate.isEmpty() || channels.isEmpty())
        fail("output options not understood: " + options.join(' '));
    const QString layout = channels == "1" ? "mono" : "stereo";

    QStringList arguments{"-nostdin", "-v", "error", "-y"};
    for (const QString &clip : clips)
        arguments << "-i" << clip;
    QString graph;
    QString joined;
    for (int i = 0; i < clips.size(); ++i) {
        graph += QStringLiteral(
                     "[%1:v]scale=%2:%3:force_original_aspect_ratio=decrease,"
                     "pad=%2:%3:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=%6[v%1];"
                     "[%1:a]aresample=%4,aformat=sample_fmts=fltp:channel_layouts=%5[a%1];")
                     .arg(i)
                     .arg(width, height, rate, layout, frameRate);
        joined += QStringLiteral("[v%1][a%1]").arg(i);
    }
    graph += joined + QStringLiteral("concat=n=%1:v=1:a=1[v][a]").arg(clips.size());
    arguments << "-filter_complex" << graph << "-map"
              << "[v]"
              << "-map"
              << "[a]";
    // The encoders that the program's encoder takes for each codec name, with its settings for
    // them (encoder/Formats.cpp, encoder/Output.cpp).
    const QString videoCodec = *subOption(video, "vcodec");
    const QString audioCodec = *subOption(audio, "acodec");
    if (videoCodec == "h264") {
        arguments << "-c:v"
                  << "libx264";
    } else if (videoCodec == "vp9") {
        arguments << "-c:v"
                  << "libvpx-vp9"
                  << "-deadline"
                  << "realtime"
                  << "-cpu-used"
                  << "8"
                  << "-row-mt"
                  << "1"
                  << "-tile-columns"
                  << "2";
    } else {
        arguments << "-c:v" << videoCodec;
    }
    // As the encoder reads "vbitrate": up to 16000 in kbit/s, above in bit/s.
    if (const auto bitrate = subOption(video, "vbitrate"))
        arguments << "-b:v" << (bitrate->toLongLong() > 16000 ? *bitrate : *bitrate + "k");
    if (const auto mbd = subOption(video, "mbd"))
        arguments << "-mbd" << *mbd;
    const QMap<QString, QString> audioEncoders = {{"mp3", "libmp3lame"}, {"opus", "libopus"}};
    arguments << "-c:a" << audioEncoders.value(audioCodec, audioCodec);
    if (const auto bitrate = subOption(audio, "abitrate"))
        arguments << "-b:a" << *bitrate + "k";
    arguments << "-ar" << rate << "-ac" << channels;
    return arguments;
}

template <typename T, typename Key>
T median(std::vector<T> values, Key key) {
    std::sort(values.begin(), values.end(),
              [&](const T &a, const T &b) { return key(a) < key(b); });
    return values[values.size() / 2];
}

// The machine's load average over the last minute: the machine may be shared, and the ratios
// stay meaningful only because both sides meet the same load.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(' ', 0, 0);
}

const char *verdict(bool met) {
    return met ? "met" : "NOT met";
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: bench_job APP_FOLDER MEDIA_FOLDER WORK_FOLDER TIMER [RUNS [MODE "
                     "[PROFILE]]] [--target R] [--memory-target R] [--no-loudness]\n");
        return 2;
    }
    QStringList positional;
    double target = 0;
    double memoryTarget = 0;
    bool loudness = true;
    for (int i = 5; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--target" && i + 1 < argc)
            target = std::atof(argv[++i]);
        else if (arg == "--memory-target" && i + 1 < argc)
            memoryTarget = std::atof(argv[++i]);
        else if (arg == "--no-loudness")
            loudness = false;
        else
            positional.append(QString::fromLocal8Bit(arg));
    }
    const int runs = positional.size() > 0 ? std::max(1, positional[0].toInt()) : 3;
    // "one-pass" measures the job joining the sources in one encoder run.
    const bool onePass = positional.size() > 1 && positional[1] == "one-pass";
    const QString profile = positional.size() > 2 ? positional[2] : kDefaultProfile;
    if (target <= 0)
        target = onePass ? 1.0 : 1.3;
    const QString loadBefore = loadAverage();
    Bench bench(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]), onePass, profile);

    double total = 0;
    for (const QString &clip : bench.clips())
        total += probeSeconds(clip);
    bench.setExpectedSeconds(total);

    struct Pair {
        JobFigures job;
        PeerFigures peer;
        JobFigures even;  // the same job with even loudness on
        double ratio() const { return job.wall / peer.wall; }
        double loudnessCost() const { return even.wall / job.wall; }
        double loudnessCpuCost() const { return even.encoderCpu / job.encoderCpu; }
    };
    std::vector<Pair> pairs;
    QStringList peer;
    for (int run = 0; run < runs; ++run) {
        Pair pair;
        // Alternate which goes first, so that none always meets the others' after-effects.
        // The first run is the job's: ffmpeg takes the options it passed to its joining run.
        if (run % 2 == 0) {
            pair.job = bench.runJob(false);
            peer = IsCopy(pair.job.options)
                       ? concatCopyArguments(bench.clips(),
                                             QString::fromLocal8Bit(argv[3]) + "/concat.txt")
                       : peerArguments(bench.clips(), pair.job.options, pair.job.frameRate);
            pair.even = loudness ? bench.runJob(true) : pair.job;
            pair.peer = bench.runPeer(peer);
        } else {
            pair.peer = bench.runPeer(peer);
            pair.even = loudness ? bench.runJob(true) : pair.job;
            pair.job = bench.runJob(false);
        }
        std::fprintf(stderr,
                     "run %d: job %.2f s, ffmpeg %.2f s, ratio %.3f; even loudness %.2f s, "
                     "cost %.3f\n",
                     run + 1, pair.job.wall, pair.peer.wall, pair.ratio(), pair.even.wall,
                     pair.loudnessCost());
        pairs.push_back(pair);
    }

    const Pair mid = median(pairs, [](const Pair &p) { return p.ratio(); });
    const double ratio = mid.ratio();
    const double conversionShare = mid.job.conversion / mid.peer.wall;
    const double joiningShare = mid.job.joining / mid.peer.wall;
    std::vector<double> overheads;
    QString eachOverhead;
    double worstGap = 0;
    long programPeak = 0;
    long conversionPeak = 0;
    long joiningPeak = 0;
    long peerPeak = 0;
    for (const Pair &pair : pairs) {
        overheads.push_back(100.0 * (pair.job.wall - pair.job.encoderWall) / pair.job.wall);
        eachOverhead += QStringLiteral(" %1").arg(overheads.back(), 0, 'f', 3);
        worstGap = std::max(worstGap, pair.job.longestGapMs);
        conversionPeak = std::max(conversionPeak, pair.job.conversionPeakKb);
        joiningPeak = std::max(joiningPeak, pair.job.joiningPeakKb);
        peerPeak = std::max(peerPeak, pair.peer.peakKb);
    }
    const double overhead = median(overheads, [](double v) { return v; });
    const Pair gapPair = median(pairs, [](const Pair &p) { return p.job.longestGapMs; });
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    programPeak = self.ru_maxrss;

    QString runTimes;
    for (std::size_t i = 0; i + 1 < mid.job.runSeconds.size(); ++i)
        runTimes += QStringLiteral(" %1").arg(mid.job.runSeconds[i], 0, 'f', 2);
    QString ratios;
    for (const Pair &pair : pairs)
        ratios += QStringLiteral(" %1").arg(pair.ratio(), 0, 'f', 3);

    std::printf(
        "job (%s): %d clips, %.1f s in all, profile \"%s\", median of %d runs, alternating "
        "(load average %s before, %s after)\n",
        IsCopy(mid.job.options) ? "copy"
        : onePass               ? "one pass"
                                : "two phases",
        int(bench.clips().size()), total, qPrintable(profile), runs, qPrintable(loadBefore),
        qPrintable(loadAverage()));
    if (IsCopy(mid.job.options))
        std::printf("  joining options: %s\n", qPrintable(mid.job.options.join(' ')));
    else
        std::printf("  conversion size %s at %s; joining options:%s\n",
                    qPrintable(mid.job.frameSize), qPrintable(mid.job.frameRate),
                    qPrintable(" " + mid.job.options.join(' ')));
    std::printf(
        "  splicora job (Start to its return)  %7.2f s  conversion %6.2f s, joining %6.2f s\n",
        mid.job.wall, mid.job.conversion, mid.job.joining);
    std::printf("  encoder runs                          conversions%s s, joining %.2f s\n",
                qPrintable(runTimes), mid.job.runSeconds.back());
    std::printf(
        "  ffmpeg single-pass join             %7.2f s  cpu %.2f s against the encoder's %.2f s "
        "(cpu ratio %.3f)\n",
        mid.peer.wall, mid.peer.cpu, mid.job.encoderCpu, mid.job.encoderCpu / mid.peer.cpu);
    std::printf(
        "  ratio splicora / ffmpeg             %7.3f  = conversion %.3f (%.0f %%) + joining "
        "%.3f (%.0f %%)   target: %.1f or below   %s\n",
        ratio, conversionShare, 100 * mid.job.conversion / mid.job.wall, joiningShare,
        100 * mid.job.joining / mid.job.wall, target, verdict(ratio <= target));
    std::printf(
        "  program overhead (job - encoder)    %7.3f %% (each run:%s %%)   target: 2 %% or below   "
        "%s\n",
        overhead, qPrintable(eachOverhead), verdict(overhead <= 2.0));
    std::printf(
        "  longest gap between events          %7.1f ms (%s), worst run %.1f ms   target: "
        "below 100 ms   %s\n",
        gapPair.job.longestGapMs, qPrintable(gapPair.job.gapPlace), worstGap,
        verdict(gapPair.job.longestGapMs < 100.0));
    std::printf("  peak memory, program               %8.1f MB\n", programPeak / 1024.0);
    std::printf(
        "  peak memory, encoder               %8.1f MB (conversion %.1f MB, joining %.1f "
        "MB); ffmpeg %.1f MB\n",
        std::max(conversionPeak, joiningPeak) / 1024.0, conversionPeak / 1024.0,
        joiningPeak / 1024.0, peerPeak / 1024.0);
    if (memoryTarget > 0) {
        const double memory = double(std::max(conversionPeak, joiningPeak)) / double(peerPeak);
        std::printf("  peak memory, encoder / ffmpeg      %8.3f   target: %.1f or below   %s\n",
                    memory, memoryTarget, verdict(memory <= memoryTarget));
    }
    std::printf("  ratio of each run                 %s\n", qPrintable(ratios));
    if (!loudness)
        return 0;

    // Evening out the loudness: each run's job with the box on against the same job off.
    const Pair costPair = median(pairs, [](const Pair &p) { return p.loudnessCost(); });
    const double cost = 100 * (costPair.loudnessCost() - 1);
    QString costs;
    for (const Pair &pair : pairs)
        costs += QStringLiteral(" %1").arg(100 * (pair.loudnessCost() - 1), 0, 'f', 1);
    std::printf(
        "  even loudness: job with the box on  %7.2f s  conversion %6.2f s, joining %6.2f s "
        "(off: %.2f s)\n",
        costPair.even.wall, costPair.even.conversion, costPair.even.joining, costPair.job.wall);
    std::printf(
        "  even loudness cost (on / off - 1)   %7.1f %% (each run:%s %%)   target: 15 %% or below  "
        " "
        "%s\n",
        cost, qPrintable(costs), verdict(cost <= 15.0));
    // The encoders' CPU time, which other work on the machine sways far less than wall time.
    const Pair cpuPair = median(pairs, [](const Pair &p) { return p.loudnessCpuCost(); });
    QString cpuCosts;
    for (const Pair &pair : pairs)
        cpuCosts += QStringLiteral(" %1").arg(100 * (pair.loudnessCpuCost() - 1), 0, 'f', 1);
    std::printf(
        "  even loudness cost in encoder cpu   %7.1f %% (each run:%s %%; %.2f s against "
        "%.2f s)\n",
        100 * (cpuPair.loudnessCpuCost() - 1), qPrintable(cpuCosts), cpuPair.even.encoderCpu,
        cpuPair.job.encoderCpu);
    return 0;
}
