#pragma once

#include "base/Result.h"
#include "tasks/Probe.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Probes many files on a few threads of its own, so that the window goes on handling its events
// meanwhile, and hands the answers out by the files' order. Each probe has a libmediainfo handle
// of its own: the library shares nothing between handles but its settings, which it guards.
class ProbeQueue final {
public:
    using Probe = std::function<Result<ProbeAnswer>(const QString &fileName)>;

    ProbeQueue(QStringList files, int workers, Probe probe = ProbeMedia);
    // Cancels and returns at once, even while a probe hangs (a file on a stalled network share):
    // a worker inside a probe ends on its own once the probe returns.
    ~ProbeQueue();
    ProbeQueue(const ProbeQueue &) = delete;
    ProbeQueue &operator=(const ProbeQueue &) = delete;

    int size() const;
    // The answer for the file at index, waiting for it at most wait; nothing when it has not
    // come in by then.
    std::optional<Result<ProbeAnswer>> answer(int index, std::chrono::milliseconds wait = {}) const;
    // No further probe starts; those running end as they would.
    void cancel();

    // One worker for each core, at most four: probing is mostly reading, and the window needs a
    // core of its own for the rows.
    static int defaultWorkers();

    // Waits at most limit for every worker of every queue to end; false when some probe still
    // runs by then. The program's end waits this way on its own (for a few seconds) so that no
    // probe meets the libraries being unloaded; a program that must not wait that long calls
    // it with its own limit and, on false, ends without unloading them.
    static bool waitForWorkers(std::chrono::milliseconds limit);

private:
    // The files, the probe and the answers: the queue's and every worker's alike, so that a
    // worker that outlives the queue still has all it touches.
    struct Shared;
    static void work(const std::shared_ptr<Shared> &shared);

    std::shared_ptr<Shared> m_shared;
};
