// Probing many files on worker threads: every answer as a probe of its own on this thread gives
// it, by the files' order, however many workers share the files; and a queue that goes while a
// probe hangs does not wait for it.
#include "tasks/ProbeQueue.h"

#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool sameAnswer(const Result<ProbeAnswer> &a, const Result<ProbeAnswer> &b) {
    if (a.ok() != b.ok())
        return false;
    if (!a)
        return a.error() == b.error();
    return a->playTime == b->playTime && a->width == b->width && a->height == b->height;
}

std::string describe(const Result<ProbeAnswer> &answer) {
    return answer ? "play time '" + answer->playTime.toStdString() + "'"
                  : answer.error().toStdString();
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

// Polls until done() or the time is up, on this thread alone.
bool within(std::chrono::milliseconds limit, const std::function<bool()> &done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class ProbeQueueWorkers : public testing::TestWithParam<int> {};

TEST_P(ProbeQueueWorkers, GivesEachFileTheAnswerOfAProbeOfItsOwn) {
    const QStringList files = mixedFiles();
    std::vector<Result<ProbeAnswer>> alone;
    for (const QString &file : files)
        alone.push_back(ProbeMedia(file));
    ASSERT_TRUE(alone[0]) << alone[0].error().toStdString();
    ASSERT_FALSE(alone[0]->playTime.isEmpty());

    ProbeQueue queue(files, GetParam());
    ASSERT_EQ(queue.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const std::optional<Result<ProbeAnswer>> answer = queue.answer(i, std::chrono::seconds(10));
        ASSERT_TRUE(answer);
        EXPECT_TRUE(sameAnswer(*answer, alone[i]))
            << describe(*answer) << " " << describe(alone[i]);
    }
}

// A probe that does not return until the test lets it, as on a stalled network share.
class Gate {
public:
    void pass() {
        ++m_entered;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_open; });
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    bool isOpen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_open;
    }
    // Opens the gate once limit has passed, unless it is open by then.
    void openAfter(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, limit, [&] { return m_open; })) {
            m_open = true;
            m_changed.notify_all();
        }
    }
    int entered() const { return m_entered; }

private:
    std::atomic<int> m_entered{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

TEST_P(ProbeQueueWorkers, GoesAtOnceWhileAProbeHangsAndItsWorkersEndOnTheirOwn) {
    const int workers = GetParam();
    auto gate = std::make_shared<Gate>();
    auto queue = std::make_unique<ProbeQueue>(mixedFiles(), workers, [gate](const QString &file) {
        gate->pass();
        return ProbeMedia(file);
    });
    ASSERT_TRUE(within(10s, [&] { return gate->entered() == workers; }));
    // Should the queue wait for its workers after all, this lets them go in the end, and the
    // test fails instead of hanging.
    std::thread watchdog([gate] { gate->openAfter(20s); });

    queue.reset();
    EXPECT_FALSE(gate->isOpen()) << "the queue went only once its probes had returned";
    EXPECT_FALSE(ProbeQueue::waitForWorkers(50ms)) << "the probes are still under way";

    gate->open();
    EXPECT_TRUE(ProbeQueue::waitForWorkers(10s));
    // Each worker ends with its probe and takes no further file; the last to end lets go of
    // what they shared, the probe and its gate with it.
    EXPECT_TRUE(within(10s, [&] { return gate.use_count() == 1; }));
    EXPECT_EQ(gate->entered(), workers) << "a cancelled queue starts no further probe";
    watchdog.join();
}

INSTANTIATE_TEST_SUITE_P(Workers, ProbeQueueWorkers, testing::Values(1, 2, 4));

// Set by the test's own exit handler, which runs once the program has begun to end.
std::atomic<bool> g_exiting{false};

// A window closed during an add leaves a worker inside its probe; the program's end waits for it
// instead of unloading libmediainfo under it.
TEST(ProbeQueueExit, TheProgramEndsOnlyOnceTheProbesUnderWayHaveReturned) {
    // Forked where it stands, so that the child writes its mark into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString mark = folder.filePath("probe-returned");
    EXPECT_EXIT(
        {
            std::atomic<bool> entered{false};
            // The probe returns only once the program is ending: it is under way when the end
            // begins, whatever the machine's speed.
            auto queue = std::make_unique<ProbeQueue>(
                QStringList{media::withSound()}, 1, [&entered, mark](const QString &file) {
                    entered = true;
                    while (!g_exiting)
                        std::this_thread::yield();
                    Result<ProbeAnswer> answer = ProbeMedia(file);
                    QFile(mark).open(QIODevice::WriteOnly);
                    return answer;
                });
            while (!entered)
                std::this_thread::yield();
            // Registered after the queue's own handler, so it runs before that one waits.
            std::atexit([] { g_exiting = true; });
            queue.reset();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(QFile::exists(mark));
}

}  // namespace
