// Probing many files on worker threads: every answer as a probe of its own on this thread gives
// it, by the files' order, however many workers share the files.
#include "tasks/ProbeQueue.h"

#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

bool operator==(const ProbeAnswer &a, const ProbeAnswer &b) {
    return a.playTime == b.playTime && a.width == b.width && a.height == b.height;
}

// Videos, sound alone and files that are no video at all, many times over, so that the workers
// run the library side by side on every kind.
QStringList mixedFiles() {
    const QStringList kinds = {media::withSound(), media::withoutSound(),
                               media::audioOnly(), media::corrupt(),
                               media::empty(),     media::path("does-not-exist.avi")};
    QStringList files;
    for (int round = 0; round < 8; ++round)
        files += kinds;
    return files;
}

class ProbeQueueWorkers : public testing::TestWithParam<int> {};

TEST_P(ProbeQueueWorkers, GivesEachFileTheAnswerOfAProbeOfItsOwn) {
    const QStringList files = mixedFiles();
    std::vector<ProbeAnswer> alone;
    for (const QString &file : files)
        alone.push_back(ProbeMedia(file));
    ASSERT_FALSE(alone[0].playTime.isEmpty());

    std::atomic<int> ready{0};
    std::atomic<bool> onThisThread{false};
    const std::thread::id self = std::this_thread::get_id();
    ProbeQueue queue(files, GetParam(), [&] {
        ++ready;
        if (std::this_thread::get_id() == self)
            onThisThread = true;
    });
    ASSERT_EQ(queue.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        std::optional<ProbeAnswer> answer;
        for (int wait = 0; wait < 10000 && !(answer = queue.answer(i)); ++wait)
            QThread::msleep(1);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(*answer == alone[i])
            << answer->playTime.toStdString() << " " << alone[i].playTime.toStdString();
    }
    EXPECT_EQ(ready, files.size());
    EXPECT_FALSE(onThisThread) << "the probes run on workers";
}

INSTANTIATE_TEST_SUITE_P(Workers, ProbeQueueWorkers, testing::Values(1, 2, 4));

}  // namespace
