#include "tasks/PictureQueue.h"

#include "platform/Process.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct PictureQueue::Shared {
    MakerFactory makers;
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
    // The key that each worker answered last, while it keeps its maker: the next request of
    // that key goes to it, whose maker has the clip open where the last answer left it.
    std::vector<QString> keptKeys;
    std::vector<bool> busy;

    // The request that worker takes next: one of its own key first; else the first that no
    // other worker keeps to, unless a worker that keeps none waits for work: it is left to that
    // one, so that two sliders asking at once each keep to a worker of their own.
    std::deque<MadePicture>::iterator next(std::size_t worker) {
        const QString &own = keptKeys[worker];
        if (!own.isEmpty()) {
            auto mine = std::find_if(waiting.begin(), waiting.end(),
                                     [&](const MadePicture &w) { return w.request.key == own; });
            if (mine != waiting.end())
                return mine;
            for (std::size_t other = 0; other < keptKeys.size(); ++other)
                if (other != worker && !busy[other] && keptKeys[other].isEmpty())
                    return waiting.end();
        }
        return std::find_if(waiting.begin(), waiting.end(), [&](const MadePicture &w) {
            return std::find(keptKeys.begin(), keptKeys.end(), w.request.key) == keptKeys.end();
        });
    }
};

PictureQueue::PictureQueue(Maker maker, int workers, std::function<void()> ready)
    : PictureQueue(MakerFactory([maker = std::move(maker)] { return maker; }),
                   workers,
                   std::move(ready)) {}

PictureQueue::PictureQueue(MakerFactory makers, int workers, std::function<void()> ready)
    : m_shared(std::make_unique<Shared>()) {
    m_shared->makers = std::move(makers);
    m_shared->ready = std::move(ready);
    const std::size_t count = static_cast<std::size_t>(std::max(1, workers));
    m_shared->keptKeys.resize(count);
    m_shared->busy.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_shared->workers.emplace_back([this, i] { work(i); });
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
    m_shared->changed.notify_all();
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

void PictureQueue::work(std::size_t worker) {
    platform::LowerThreadPriority();
    Shared &shared = *m_shared;
    Maker maker;  // this worker's own, made at its first request
    QString &keptKey = shared.keptKeys[worker];
    const auto rest = [&](std::unique_lock<std::mutex> &lock) {
        keptKey.clear();
        lock.unlock();
        maker = nullptr;
        lock.lock();
        // A request of the key kept till now may wait for another worker.
        shared.changed.notify_all();
    };
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        const bool asked = shared.changed.wait_for(lock, kRest, [&] {
            return shared.ending || (!shared.paused && shared.next(worker) != shared.waiting.end()) ||
                   (shared.paused && maker);
        });
        if (shared.ending)
            return;
        if (!asked || shared.paused) {
            if (maker)
                rest(lock);
            continue;
        }
        const auto taken = shared.next(worker);
        MadePicture job = std::move(*taken);
        shared.waiting.erase(taken);
        keptKey = job.request.key;
        shared.busy[worker] = true;
        ++shared.running;
        lock.unlock();
        if (!maker)
            maker = shared.makers();
        job.made = maker(job.request, shared.stop);
        lock.lock();
        shared.busy[worker] = false;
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

PictureQueue::MakerFactory EncoderMakers(const QString &encoder) {
    return [encoder] {
        auto questions = std::make_shared<EncoderQuestions>(encoder);
        return [questions](const PictureRequest &request, const std::atomic<bool> &stop) {
            return questions->ask(request, stop);
        };
    };
}

QByteArray QuestionBytes(const PictureRequest &request) {
    const QString seconds = QString::number(std::max(0.0, request.seconds), 'f', 3);
    QStringList arguments;
    if (request.kind == PictureRequest::Kind::KeyFrame) {
        arguments = {QStringLiteral("-keyframe"), seconds};
    } else if (request.kind == PictureRequest::Kind::Length) {
        arguments = {QStringLiteral("-length")};
    } else {
        arguments = {QStringLiteral("-picture"), seconds, QStringLiteral("-size"),
                     QStringLiteral("%1x%2").arg(request.box.width()).arg(request.box.height()),
                     QStringLiteral("-o"), QStringLiteral("-")};
    }
    QByteArray bytes;
    for (const QString &argument : arguments)
        bytes += argument.toLatin1() + '\0';
    // The path as the file system names it; a name has no NUL byte, so none ends it early.
    return bytes + QFile::encodeName(request.file) + '\0' + '\0';
}

Result<void> EncoderQuestions::end(Result<void> why) {
    m_process.kill();
    (void)m_process.wait();
    return why;
}

Result<QByteArray> EncoderQuestions::ask(const PictureRequest &request,
                                         const std::atomic<bool> &stop,
                                         std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A run that went since the last answer (ended by the system, say) is started again once.
    for (int attempt = 0;; ++attempt) {
        const bool fresh = !m_process.running();
        if (fresh) {
            if (const Result<void> started =
                    m_process.start(m_encoder, {QStringLiteral("-questions")},
                                    platform::Process::Input::Written);
                !started)
                return Failure{started.error()};
        }
        const QByteArray question = QuestionBytes(request);
        if (const Result<void> sent = m_process.write(question.constData(), question.size());
            !sent) {
            (void)end(sent);
            if (fresh || attempt > 0)
                return Failure{sent.error()};
            continue;
        }
        bool unanswered = false;
        Result<QByteArray> answered = answer(request, stop, deadline, unanswered);
        // A run that ends without a word may have gone before the question reached it.
        if (unanswered && !fresh && attempt == 0)
            continue;
        return answered;
    }
}

Result<QByteArray> EncoderQuestions::answer(const PictureRequest &request,
                                            const std::atomic<bool> &stop,
                                            std::chrono::steady_clock::time_point deadline,
                                            bool &unanswered) {
    QByteArray out;
    std::optional<qsizetype> size;  // of the answer's bytes, once its head line has come
    bool answered = false;
    char buffer[65536];
    for (;;) {
        if (!size) {
            const qsizetype line = out.indexOf('\n');
            if (line >= 0) {
                const QList<QByteArray> head = out.left(line).split(' ');
                bool number = false;
                const qsizetype count = head.size() == 2 ? head[1].toLongLong(&number) : -1;
                if (!number || count < 0 || (head[0] != "answer" && head[0] != "error")) {
                    (void)end({});
                    return Failure{QStringLiteral("%1 gave no answer about %2: %3")
                                       .arg(m_encoder, request.file,
                                            QString::fromUtf8(out).trimmed())};
                }
                answered = head[0] == "answer";
                size = count;
                out.remove(0, line + 1);
            }
        }
        if (size && out.size() >= *size) {
            out.truncate(*size);
            if (!answered)
                return Failure{QString::fromUtf8(out).trimmed()};
            return out;
        }
        if (stop || std::chrono::steady_clock::now() > deadline) {
            (void)end({});
            return Failure{QStringLiteral("%1 took too long to show.").arg(request.file)};
        }
        std::size_t count = 0;
        const Result<platform::Process::Read> read =
            m_process.read(buffer, sizeof buffer, 50, &count);
        if (!read) {
            (void)end({});
            return Failure{read.error()};
        }
        if (*read == platform::Process::Read::Ended) {
            // The run died on this request, a damaged clip say: why, and the next one starts
            // afresh.
            unanswered = out.isEmpty() && !size;
            const Result<int> status = m_process.wait();
            if (!status)
                return Failure{status.error()};
            return Failure{QStringLiteral("%1 ended before answering about %2: %3")
                               .arg(m_encoder, request.file,
                                    QString::fromUtf8(out).trimmed())};
        }
        out.append(buffer, static_cast<qsizetype>(count));
    }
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
