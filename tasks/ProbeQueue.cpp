#include "tasks/ProbeQueue.h"

#include "platform/Process.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

struct ProbeQueue::Shared {
    Shared(QStringList files, Probe probe)
        : files(std::move(files)), probe(std::move(probe)), answers(this->files.size()) {}

    int size() const { return static_cast<int>(files.size()); }

    const QStringList files;
    const Probe probe;
    std::atomic<int> next{0};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable answered;
    std::vector<std::optional<Result<ProbeAnswer>>> answers;
};

namespace {

// The workers still running, across every queue. A worker that is inside a probe when the
// program ends would otherwise meet libmediainfo being unloaded under it (a crash on the way out,
// after a window closed during an add): the program waits for them at its end, a little while.
class Workers {
public:
    // Never destroyed, so that a worker still in its probe past the wait at exit finds it whole.
    static Workers &instance() {
        static Workers *const workers = [] {
            auto *made = new Workers;
            // Handlers registered with atexit run before the libraries' own ends. Cancelled
            // workers take no further file, so this waits only for the probes under way.
            std::atexit([] { instance().waitForAll(std::chrono::seconds(5)); });
            return made;
        }();
        return *workers;
    }
    void started() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_running;
    }
    void ended() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
        }
        m_changed.notify_all();
    }
    bool waitForAll(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_running == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_running = 0;
};

}  // namespace

void ProbeQueue::work(const std::shared_ptr<Shared> &shared) {
    // The window's thread adds the rows and keeps the window alive: it comes first.
    platform::LowerThreadPriority();
    // Files are taken in order, so the answer the window waits for next is always among the
    // first to come. Once cancelled, no file is taken any more.
    for (int index = shared->next++; index < shared->size() && !shared->cancelled;
         index = shared->next++) {
        Result<ProbeAnswer> answer = shared->probe(shared->files.at(index));
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->answers[static_cast<std::size_t>(index)] = std::move(answer);
        }
        shared->answered.notify_all();
    }
}

ProbeQueue::ProbeQueue(QStringList files, int workers, Probe probe)
    : m_shared(std::make_shared<Shared>(std::move(files), std::move(probe))) {
    const int count = std::clamp(workers, 1, std::max(1, size()));
    // Detached, each holding the shared part: the queue never waits for a worker. A thread pool
    // would be waited for all the same, by its destructor or, for Qt's global pool, when the
    // program ends; a probe that hangs on a stalled share would then hang the closing window or
    // the program's exit. A detached worker ends with its probe, or with the program.
    Workers &running = Workers::instance();
    for (int i = 0; i < count; ++i) {
        running.started();
        std::thread([shared = m_shared, &running]() mutable {
            work(shared);
            shared.reset();
            running.ended();
        }).detach();
    }
}

bool ProbeQueue::waitForWorkers(std::chrono::milliseconds limit) {
    return Workers::instance().waitForAll(limit);
}

ProbeQueue::~ProbeQueue() {
    cancel();
}

int ProbeQueue::size() const {
    return m_shared->size();
}

std::optional<Result<ProbeAnswer>> ProbeQueue::answer(int index,
                                                      std::chrono::milliseconds wait) const {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    const std::optional<Result<ProbeAnswer>> &answer =
        m_shared->answers.at(static_cast<std::size_t>(index));
    m_shared->answered.wait_for(lock, wait, [&] { return answer.has_value(); });
    return answer;
}

void ProbeQueue::cancel() {
    m_shared->cancelled = true;
}

int ProbeQueue::defaultWorkers() {
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}
