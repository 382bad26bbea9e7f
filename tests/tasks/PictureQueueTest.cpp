// The queue that makes the pictures of clips beside the window: which request runs next, which
// are dropped, and that it ends at once with a run under way. The runs here are stand-ins that
// record their order; the encoder's own picture mode is tested with the encoder, and the rows'
// pictures in the window.
#include "tasks/PictureQueue.h"

#include "../common/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A run that waits for the test's word before it answers, so that the test decides what is
// under way while it queues more.
class GatedRuns {
public:
    PictureQueue::Maker maker() {
        return [this](const PictureRequest &request, const std::atomic<bool> &stop) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_started.push_back(request.key);
            m_changed.notify_all();
            // Like the encoder's runs, it looks at stop now and then: nobody wakes it for that.
            while (!m_changed.wait_for(lock, std::chrono::milliseconds(10),
                                       [&] { return m_open || stop; })) {
            }
            if (stop)
                return Result<QByteArray>(Failure{QStringLiteral("stopped")});
            return Result<QByteArray>(request.key.toUtf8());
        };
    }
    void waitForStarts(qsizetype count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_started.size() >= count; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    QStringList started() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_started;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_started;
    bool m_open = false;
};

PictureRequest Request(const char *key, bool urgent = false) {
    PictureRequest request;
    request.key = QString::fromLatin1(key);
    request.urgent = urgent;
    return request;
}

// Every answer, waiting until count have come in.
std::vector<MadePicture> TakeAll(PictureQueue &queue, size_t count) {
    std::vector<MadePicture> all;
    while (all.size() < count) {
        for (MadePicture &made : queue.take())
            all.push_back(std::move(made));
        if (all.size() < count)
            std::this_thread::yield();
    }
    return all;
}

TEST(PictureQueue, UrgentFirstANewerRequestOfAKeyReplacesTheWaitingOne) {
    GatedRuns runs;
    std::atomic<int> told{0};
    PictureQueue queue(runs.maker(), 1, [&] { ++told; });
    queue.request(Request("row 1"));
    runs.waitForStarts(1);  // the one worker is busy from here on
    queue.request(Request("row 2"));
    queue.request(Request("start", true));
    const quint64 older = queue.request(Request("end", true));
    queue.request(Request("row 3"));
    const quint64 newer = queue.request(Request("end", true));
    EXPECT_GT(newer, older);
    EXPECT_FALSE(queue.idle());
    runs.open();

    const std::vector<MadePicture> made = TakeAll(queue, 5);
    EXPECT_EQ(runs.started(), QStringList({"row 1", "start", "end", "row 2", "row 3"}));
    QStringList answered;
    for (const MadePicture &m : made) {
        ASSERT_TRUE(m.made);
        EXPECT_EQ(QString::fromUtf8(*m.made), m.request.key);
        answered << m.request.key;
        if (m.request.key == "end") {
            EXPECT_EQ(m.id, newer);
        }
    }
    EXPECT_EQ(answered, runs.started());
    EXPECT_GE(told.load(), 1);
    while (!queue.idle())
        std::this_thread::yield();
}

TEST(PictureQueue, StartsNothingWhilePausedAndEndsAtOnceWithARunUnderWay) {
    GatedRuns runs;
    {
        PictureQueue queue(runs.maker(), 2, [] {});
        queue.setPaused(true);
        queue.request(Request("a"));
        queue.request(Request("b"));
        EXPECT_FALSE(queue.idle());
        EXPECT_TRUE(runs.started().isEmpty());
        queue.setPaused(false);
        runs.waitForStarts(2);
        // Both runs wait for a word that never comes: the queue's end stops them.
    }
    EXPECT_EQ(runs.started().size(), 2);
}

// A job pauses the queue: the runs under way are stopped before the pause returns, and made
// again once it ends.
TEST(PictureQueue, APauseStopsTheRunsUnderWayAndMakesThemAgainAfter) {
    GatedRuns runs;
    PictureQueue queue(runs.maker(), 1, [] {});
    queue.request(Request("a"));
    runs.waitForStarts(1);
    queue.setPaused(true);  // returns once "a" has stopped
    EXPECT_FALSE(queue.idle()) << "a waits again";
    EXPECT_TRUE(queue.take().empty());
    runs.open();
    queue.setPaused(false);
    const std::vector<MadePicture> made = TakeAll(queue, 1);
    ASSERT_TRUE(made.front().made);
    EXPECT_EQ(runs.started(), QStringList({"a", "a"}));
}

// Makers of their own for each worker, numbered as they are made, each answering with its number;
// live counts those not yet let go.
struct NumberedMakers {
    std::atomic<int> made{0};
    std::shared_ptr<std::atomic<int>> live = std::make_shared<std::atomic<int>>(0);

    PictureQueue::MakerFactory factory() {
        return [this] {
            const int number = ++made;
            ++*live;
            std::shared_ptr<void> alive(nullptr, [live = live](void *) { --*live; });
            return [number, alive](const PictureRequest &, const std::atomic<bool> &) {
                return Result<QByteArray>(QByteArray::number(number));
            };
        };
    }
};

// A slider's pictures, one after another, go to the worker that made the last one, whose encoder
// run has the clip open where it stopped; another key goes to the other worker meanwhile.
TEST(PictureQueue, AKeyKeepsToTheWorkerThatAnsweredItLast) {
    NumberedMakers makers;
    PictureQueue queue(makers.factory(), 2, [] {});
    queue.request(Request("start"));
    const QByteArray first = *TakeAll(queue, 1).front().made;
    for (int i = 0; i < 20; ++i) {
        queue.request(Request("start"));
        queue.request(Request("end"));
        std::vector<MadePicture> made = TakeAll(queue, 2);
        for (const MadePicture &answer : made) {
            if (answer.request.key == QLatin1String("start")) {
                EXPECT_EQ(*answer.made, first) << "request " << i;
            }
        }
    }
    EXPECT_LE(makers.made.load(), 2);
}

// While a job runs, the workers let their makers go (with them the encoder's runs), and make new
// ones when asked again.
TEST(PictureQueue, APauseLetsEveryWorkersMakerGo) {
    NumberedMakers makers;
    PictureQueue queue(makers.factory(), 2, [] {});
    queue.request(Request("a"));
    queue.request(Request("b"));
    TakeAll(queue, 2);
    EXPECT_GE(makers.live->load(), 1);
    queue.setPaused(true);
    while (makers.live->load() > 0)
        std::this_thread::yield();
    queue.setPaused(false);
    queue.request(Request("c"));
    TakeAll(queue, 1);
    EXPECT_GE(makers.live->load(), 1);
    EXPECT_GE(makers.made.load(), 2);
}

TEST(KeyFrameFromAnswer, ReadsTheEncodersLineOrNothing) {
    EXPECT_EQ(KeyFrameFromAnswer("keyframe: 3.000\n"), 3.0);
    EXPECT_EQ(KeyFrameFromAnswer("keyframe: 12.345"), 12.345);
    EXPECT_EQ(KeyFrameFromAnswer("asapi: error: no video in x.mp4\n"), std::nullopt);
    EXPECT_EQ(KeyFrameFromAnswer(""), std::nullopt);
}

TEST(DamagedStampsLength, OnlyALengthSaidToComeFromDamagedStamps) {
    const struct {
        const char *answer;
        std::optional<double> length;
    } cases[] = {
        {"length: 3.059\nstamps: damaged\n", 3.059},
        {"length: 0.000\nstamps: damaged", 0.0},
        {"length: 2.013\n", std::nullopt},  // the clip's own play time stands
        {"stamps: damaged\n", std::nullopt},
        {"length: soon\nstamps: damaged\n", std::nullopt},
        {"asapi: error: cannot open 'x.mpg': No such file or directory\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(DamagedStampsLength(c.answer), c.length);
    }
}

}  // namespace
