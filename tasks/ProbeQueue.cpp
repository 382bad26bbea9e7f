#include "tasks/ProbeQueue.h"

#include <QThread>

#include <algorithm>

ProbeQueue::ProbeQueue(QStringList files, int workers, std::function<void()> ready)
    : m_files(std::move(files)), m_ready(std::move(ready)), m_answers(m_files.size()) {
    const int count = std::clamp(workers, 1, std::max(1, size()));
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back([this] { work(); });
}

ProbeQueue::~ProbeQueue() {
    cancel();
    for (std::thread &worker : m_workers)
        worker.join();
}

std::optional<ProbeAnswer> ProbeQueue::answer(int index) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answers.at(static_cast<std::size_t>(index));
}

void ProbeQueue::cancel() {
    m_cancelled = true;
}

int ProbeQueue::defaultWorkers() {
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

void ProbeQueue::work() {
    // Files are taken in order, so the answer the window waits for next is always among the
    // first to come.
    for (int index = m_next++; index < size() && !m_cancelled; index = m_next++) {
        ProbeAnswer answer = ProbeMedia(m_files.at(index));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_answers[static_cast<std::size_t>(index)] = std::move(answer);
        }
        if (m_ready)
            m_ready();
    }
}
