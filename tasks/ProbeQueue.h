#pragma once

#include "tasks/Probe.h"

#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Probes many files on a few threads of its own, so that the window goes on handling its events
// meanwhile, and hands the answers out by the files' order. Each probe has a libmediainfo handle
// of its own: the library shares nothing between handles but its settings, which it guards.
class ProbeQueue final {
public:
    ProbeQueue(QStringList files, int workers);
    // Cancels, and waits for the probes that are running.
    ~ProbeQueue();
    ProbeQueue(const ProbeQueue &) = delete;
    ProbeQueue &operator=(const ProbeQueue &) = delete;

    int size() const { return static_cast<int>(m_files.size()); }
    // The answer for the file at index, waiting for it at most wait; nothing when it has not
    // come in by then.
    std::optional<ProbeAnswer> answer(int index, std::chrono::milliseconds wait = {}) const;
    // No further probe starts; those running end as they would.
    void cancel();

    // One worker for each core, at most four: probing is mostly reading, and the window needs a
    // core of its own for the rows.
    static int defaultWorkers();

private:
    void work();

    const QStringList m_files;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_answered;
    std::vector<std::optional<ProbeAnswer>> m_answers;
    std::vector<std::thread> m_workers;
};
