#include "tasks/PictureQueue.h"

#include "platform/Process.h"

#include <QRegularExpression>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct PictureQueue::Shared {
    Maker maker;
    std::function<void()> ready;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<MadePicture> waiting;  // made is empty until a worker answers
    std::vector<MadePicture> answers;
    quint64 lastId = 0;
    int running = 0;
    bool paused = false;
    bool ending = false;
    // Set to end the runs under way: the queue ends, or pauses.
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
};

PictureQueue::PictureQueue(Maker maker, int workers, std::function<void()> ready)
    : m_shared(std::make_unique<Shared>()) {
    m_shared->maker = std::move(maker);
    m_shared->ready = std::move(ready);
    for (int i = 0; i < std::max(1, workers); ++i)
        m_shared->workers.emplace_back([this] { work(); });
}

PictureQueue::~PictureQueue() {
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->ending = true;
        m_shared->stop = true;
        m_shared->waiting.clear();
    }
    m_shared->changed.notify_all();
    for (std::thread &worker : m_shared->workers)
        worker.join();
}

quint64 PictureQueue::request(PictureRequest request) {
    quint64 id = 0;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        std::erase_if(m_shared->waiting,
                      [&](const MadePicture &w) { return w.request.key == request.key; });
        id = ++m_shared->lastId;
        MadePicture waiting{id, std::move(request), Result<QByteArray>(QByteArray())};
        if (waiting.request.urgent) {
            // After the urgent ones that wait already, before the rest.
            auto at = std::find_if(m_shared->waiting.begin(), m_shared->waiting.end(),
                                   [](const MadePicture &w) { return !w.request.urgent; });
            m_shared->waiting.insert(at, std::move(waiting));
        } else {
            m_shared->waiting.push_back(std::move(waiting));
        }
    }
    m_shared->changed.notify_one();
    return id;
}

std::vector<MadePicture> PictureQueue::take() {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return std::exchange(m_shared->answers, {});
}

void PictureQueue::setPaused(bool paused) {
    Shared &shared = *m_shared;
    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.paused = paused;
    if (paused && shared.running > 0) {
        shared.stop = true;
        shared.changed.wait(lock, [&] { return shared.running == 0; });
        shared.stop = shared.ending;
    }
    lock.unlock();
    shared.changed.notify_all();
}

bool PictureQueue::idle() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->waiting.empty() && m_shared->running == 0;
}

void PictureQueue::work() {
    platform::LowerThreadPriority();
    Shared &shared = *m_shared;
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        shared.changed.wait(lock, [&] {
            return shared.ending || (!shared.paused && !shared.waiting.empty());
        });
        if (shared.ending)
            return;
        MadePicture job = std::move(shared.waiting.front());
        shared.waiting.pop_front();
        ++shared.running;
        lock.unlock();
        job.made = shared.maker(job.request, shared.stop);
        lock.lock();
        --shared.running;
        // A pause waits for the runs under way to end.
        shared.changed.notify_all();
        if (shared.ending)
            return;
        if (shared.stop && !job.made) {
            // Stopped by a pause: asked for again when it ends, unless a newer request of its
            // key came meanwhile.
            if (std::none_of(shared.waiting.begin(), shared.waiting.end(),
                             [&](const MadePicture &w) { return w.request.key == job.request.key; }))
                shared.waiting.push_front(std::move(job));
            continue;
        }
        shared.answers.push_back(std::move(job));
        // The window is told outside the lock: it may take the answers at once.
        lock.unlock();
        if (shared.ready)
            shared.ready();
        lock.lock();
    }
}

Result<QByteArray> EncoderPicture(const QString &encoder,
                                  const PictureRequest &request,
                                  const std::atomic<bool> &stop,
                                  std::chrono::milliseconds limit) {
    const QString seconds = QString::number(std::max(0.0, request.seconds), 'f', 3);
    QStringList arguments;
    if (request.kind == PictureRequest::Kind::KeyFrame) {
        arguments = {QStringLiteral("-keyframe"), seconds, request.file};
    } else if (request.kind == PictureRequest::Kind::Length) {
        arguments = {QStringLiteral("-length"), request.file};
    } else {
        arguments = {QStringLiteral("-picture"), seconds, QStringLiteral("-size"),
                     QStringLiteral("%1x%2").arg(request.box.width()).arg(request.box.height()),
                     QStringLiteral("-o"), QStringLiteral("-"), request.file};
    }
    platform::Process process;
    if (const Result<void> started = process.start(encoder, arguments); !started)
        return Failure{started.error()};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QByteArray out;
    char buffer[65536];
    for (;;) {
        if (stop || std::chrono::steady_clock::now() > deadline) {
            process.kill();
            (void)process.wait();
            return Failure{QStringLiteral("%1 took too long to show.").arg(request.file)};
        }
        std::size_t count = 0;
        const Result<platform::Process::Read> read = process.read(buffer, sizeof buffer, 50, &count);
        if (!read) {
            process.kill();
            (void)process.wait();
            return Failure{read.error()};
        }
        if (*read == platform::Process::Read::Ended)
            break;
        out.append(buffer, static_cast<qsizetype>(count));
    }
    const Result<int> status = process.wait();
    if (!status)
        return Failure{status.error()};
    if (*status != 0)
        return Failure{QString::fromUtf8(out).trimmed()};
    return out;
}

std::optional<double> KeyFrameFromAnswer(const QByteArray &answer) {
    static const QRegularExpression kLine(QStringLiteral("^keyframe: (\\d+(?:\\.\\d+)?)\\s*$"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = kLine.match(QString::fromUtf8(answer));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

std::optional<double> DamagedStampsLength(const QByteArray &answer) {
    static const QRegularExpression kLength(QStringLiteral("^length: (\\d+(?:\\.\\d+)?)\\s*$"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression kDamaged(QStringLiteral("^stamps: damaged\\s*$"),
                                             QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(answer);
    const QRegularExpressionMatch match = kLength.match(text);
    if (!match.hasMatch() || !kDamaged.match(text).hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}
