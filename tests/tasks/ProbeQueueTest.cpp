// Probing many files on worker threads: every answer as a probe of its own on this thread gives
// it, by the files' order, however many workers share the files.
#include "tasks/ProbeQueue.h"

#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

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

    ProbeQueue queue(files, GetParam());
    ASSERT_EQ(queue.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const std::optional<ProbeAnswer> answer = queue.answer(i, std::chrono::seconds(10));
        ASSERT_TRUE(answer);
        EXPECT_TRUE(*answer == alone[i])
            << answer->playTime.toStdString() << " " << alone[i].playTime.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, ProbeQueueWorkers, testing::Values(1, 2, 4));

}  // namespace
