#include "tasks/ProbeQueue.h"

#include "platform/Process.h"

#include <QThread>

#include <algorithm>

ProbeQueue::ProbeQueue(QStringList files, int workers)
    : m_files(std::move(files)), m_answers(m_files.size()) {
    const int count = std::clamp(workers, 1, std::max(1, size()));
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back([this] { work(); });
}

ProbeQueue::~ProbeQueue() {
    cancel();
    for (std::thread &worker : m_workers)
        worker.join();
}

std::optional<ProbeAnswer> ProbeQueue::answer(int index, std::chrono::milliseconds wait) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::optional<ProbeAnswer> &answer = m_answers.at(static_cast<std::size_t>(index));
    m_answered.wait_for(lock, wait, [&] { return answer.has_value(); });
    return answer;
}

void ProbeQueue::cancel() {
    m_cancelled = true;
}

int ProbeQueue::defaultWorkers() {
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

void ProbeQueue::work() {
    // The window's thread adds the rows and keeps the window alive: it comes first.
    platform::LowerThreadPriority();
    // Files are taken in order, so the answer the window waits for next is always among the
    // first to come.
    for (int index = m_next++; index < size() && !m_cancelled; index = m_next++) {
        ProbeAnswer answer = ProbeMedia(m_files.at(index));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_answers[static_cast<std::size_t>(index)] = std::move(answer);
        }
        m_answered.notify_all();
    }
}
