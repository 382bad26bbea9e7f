// Adds every video of a folder to a real main window, shown offscreen, in two ways per run:
// - now: AddDirectory, which probes on worker threads while the window handles its events;
// - one at a time: what AddDirectory did before, file after file, the window's events handled
//   between two files and each file probed on the window's thread (AddFile, which still does
//   exactly that for one file).
// The two alternate over the runs, each in a fresh window. For each it measures the time per file
// and the longest gap between handled window events: a 4 ms precise timer can fire only while
// the window handles its events, so the longest interval between two firings (and from the start
// to the first, and from the last to the end) is the longest time the window could not react.
// Adding one at a time is measured once more in a window that is not shown, which paints
// nothing: how this bench measured it before.
// Now also asks for the rows' pictures, as adding a chosen folder does, and goes on handling the
// window's events until the encoder (ENCODER, linked into the window's folder) has made every one:
// the longest gap meanwhile and the time per picture are measured too.
// Prints one line: rows, then per way (now, one at a time) the median ms per file and the median
// longest gap in ms, then the worst gap of now, then the ms per file of one at a time unshown,
// then the median ms per picture and the median and worst longest gap while the pictures came.
// Usage: bench_add_folder FOLDER RUNS ENCODER
#include "app/Main.h"
#include "common/FakePlatform.h"
#include "platform/Platform.h"
#include "tasks/AddVideos.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

class GapMeter {
public:
    explicit GapMeter(const QElapsedTimer &clock) : m_clock(clock) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(4);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { mark(); });
        m_last = m_clock.nsecsElapsed();
        m_timer.start();
    }
    // Stops, counting the time from the last firing to now.
    double longestMs() {
        m_timer.stop();
        mark();
        return double(m_longest) / 1e6;
    }

private:
    void mark() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    const QElapsedTimer &m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Figures {
    double msPerFile = 0;
    double longestGapMs = 0;
    double msPerPicture = 0;
    double picturesGapMs = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_add_folder FOLDER RUNS ENCODER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    fake::Platform fakes;
    QTemporaryDir appFolder;
    QDir(appFolder.path()).mkdir(QStringLiteral("Profiles"));
    QFile::link(QString::fromLocal8Bit(argv[3]), appFolder.path() + QStringLiteral("/asapi.dll"));
    int rows = 0;

    // One way of adding the folder into a fresh window: its figures, or none when it failed.
    const auto measure = [&](const std::function<bool(TMainForm &)> &add, Figures *figures,
                             bool shown = true) {
        TMainForm form(appFolder.path(), {});
        if (shown)
            form.show();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        GapMeter gaps(clock);
        const bool ok = add(form);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        figures->longestGapMs = gaps.longestMs();
        rows = form.ltvTask->topLevelItemCount();
        if (!ok || rows == 0 || !fakes.dialogs->messages.empty()) {
            std::fprintf(stderr, "adding failed after %d rows\n", rows);
            return false;
        }
        figures->msPerFile = ms / rows;
        if (!form.picturesIdle()) {
            QElapsedTimer pictureClock;
            pictureClock.start();
            GapMeter pictureGaps(clock);
            while (!form.picturesIdle())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            figures->msPerPicture = double(pictureClock.nsecsElapsed()) / 1e6 / rows;
            figures->picturesGapMs = pictureGaps.longestMs();
        }
        return true;
    };
    // As adding a chosen folder does: the rows' notes, and with them their pictures, follow.
    const auto now = [&](TMainForm &form) {
        const bool added = form.AddDirectory(folder);
        form.UpdateRowNotes();
        return added;
    };
    const auto oneAtATime = [&](TMainForm &form) {
        for (const QString &file : VideoAdder::FolderVideos(folder, form.FInputMask)) {
            platform::pumpMessages();
            if (!form.AddFile(file))
                return false;
        }
        return true;
    };

    std::vector<double> nowPerFile, nowGap, oldPerFile, oldGap, hiddenPerFile, perPicture,
        picturesGap;
    for (int run = 0; run < runs; ++run) {
        Figures ours, old, hidden;
        const bool ok = run % 2 == 0 ? measure(now, &ours) && measure(oneAtATime, &old)
                                     : measure(oneAtATime, &old) && measure(now, &ours);
        if (!ok || !measure(oneAtATime, &hidden, false))
            return 1;
        hiddenPerFile.push_back(hidden.msPerFile);
        nowPerFile.push_back(ours.msPerFile);
        nowGap.push_back(ours.longestGapMs);
        perPicture.push_back(ours.msPerPicture);
        picturesGap.push_back(ours.picturesGapMs);
        oldPerFile.push_back(old.msPerFile);
        oldGap.push_back(old.longestGapMs);
    }
    std::printf("%d %.4f %.1f %.4f %.1f %.1f %.4f %.3f %.1f %.1f\n", rows, median(nowPerFile),
                median(nowGap), median(oldPerFile), median(oldGap),
                *std::max_element(nowGap.begin(), nowGap.end()), median(hiddenPerFile),
                median(perPicture), median(picturesGap),
                *std::max_element(picturesGap.begin(), picturesGap.end()));
    return 0;
}
