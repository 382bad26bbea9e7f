// The trim dialog's pictures along the window's own path: one of the encoder's question runs, as
// a worker of the dialog keeps it (EncoderQuestions), asked for the pictures that a slider asks
// for, in the order it asks them. Against ffmpeg started for each picture (-ss before the input,
// one frame, scaled, PNG to a pipe), which has no run to keep.
//
// Usage: bench_trim_picture ENCODER CLIP SECONDS RUNS
// Prints, for each way of moving a slider, the median and worst time to a picture over RUNS
// runs, and ffmpeg's median over the same points.
#include "tasks/PictureQueue.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

PictureRequest pictureAt(const QString &clip, double seconds) {
    PictureRequest request;
    request.file = clip;
    request.seconds = seconds;
    request.box = QSize(320, 180);
    return request;
}

double ffmpegPicture(const QString &clip, double seconds) {
    const auto start = Clock::now();
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-v", "error", "-ss", QString::number(seconds, 'f', 3), "-i", clip,
                  "-frames:v", "1", "-vf", "scale=320:180", "-f", "image2pipe", "-c:v", "png",
                  "-"});
    ffmpeg.waitForFinished(-1);
    (void)ffmpeg.readAllStandardOutput();
    return msSince(start);
}

struct Way {
    const char *name;
    std::vector<double> points;  // what the slider asks for, in order
    bool fresh;                  // the dialog has just opened: no run yet
};

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s ENCODER CLIP SECONDS RUNS\n", argv[0]);
        return 2;
    }
    const QString encoder = QString::fromLocal8Bit(argv[1]);
    const QString clip = QString::fromLocal8Bit(argv[2]);
    const double length = std::atof(argv[3]);
    const int runs = std::max(1, std::atoi(argv[4]));
    const double frame = 1 / 25.0;

    std::vector<Way> ways;
    // The dialog opens on the start and the end of an untrimmed clip, each asked of a run of its
    // own that starts with it.
    ways.push_back({"dialog opens: the start's picture", {0}, true});
    ways.push_back({"dialog opens: the end's picture", {length - frame / 2}, true});
    Way forward{"slider dragged forward", {}, false};
    Way back{"slider dragged back", {}, false};
    for (double at = 0; at < length; at += length / 25) {
        forward.points.push_back(at);
        back.points.insert(back.points.begin(), at);
    }
    ways.push_back(forward);
    ways.push_back(back);
    Way stepOn{"one frame on (button)", {}, false};
    Way stepBack{"one frame back (button)", {}, false};
    for (int i = 0; i <= 10; ++i) {
        stepOn.points.push_back(length / 2 + i * frame);
        stepBack.points.push_back(length / 2 - i * frame);
    }
    ways.push_back(stepOn);
    ways.push_back(stepBack);
    Way jumps{"clicks anywhere on the slider", {}, false};
    QRandomGenerator random(1);
    for (int i = 0; i < 20; ++i)
        jumps.points.push_back(random.bounded(length - frame));
    ways.push_back(jumps);

    const std::atomic<bool> goOn{false};
    std::vector<double> theirs;
    for (double at : jumps.points)
        for (int run = 0; run < runs; ++run)
            theirs.push_back(ffmpegPicture(clip, at));
    const double ffmpeg = median(theirs);
    std::printf("    ffmpeg, one run per picture: median %.0f ms\n", ffmpeg);
    for (const Way &way : ways) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            EncoderQuestions questions(encoder);
            // A dialog that has been open a while has its run: it answered the first picture.
            if (!way.fresh && !questions.ask(pictureAt(clip, 0), goOn))
                return 1;
            for (std::size_t i = 0; i < way.points.size(); ++i) {
                const auto start = Clock::now();
                const Result<QByteArray> made = questions.ask(pictureAt(clip, way.points[i]), goOn);
                // The first point of a drag or of steps is where the slider was.
                if (!way.fresh && i == 0)
                    continue;
                times.push_back(msSince(start));
                if (!made) {
                    std::fprintf(stderr, "%s\n", qPrintable(made.error()));
                    return 1;
                }
            }
        }
        const double ours = median(times);
        const double worst = *std::max_element(times.begin(), times.end());
        std::printf("    %-40s median %4.0f ms  worst %4.0f ms  ratio %.3f  target: under 300 ms, "
                    "%s\n",
                    way.name, ours, worst, ours / ffmpeg, ours < 300 ? "met" : "NOT met");
    }
    return 0;
}
