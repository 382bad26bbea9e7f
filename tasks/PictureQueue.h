#pragma once

#include "base/Result.h"
#include "platform/Process.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What a picture run is asked: a picture of a clip, where the key frame before a point is, or
// how long the clip plays.
struct PictureRequest {
    enum class Kind { Picture, KeyFrame, Length };
    Kind kind = Kind::Picture;
    // A newer request of the same key makes a waiting older one needless: it is dropped.
    QString key;
    QString file;
    double seconds = 0;  // from the clip's start
    QSize box;           // the picture fits in it, in proportion
    // A person waits for it: it goes before the requests that wait.
    bool urgent = false;
};

// One answer: a picture as PNG bytes, or a key frame's time or a length as text; or why there is
// none.
struct MadePicture {
    quint64 id = 0;
    PictureRequest request;
    Result<QByteArray> made;
};

// Makes pictures of clips on a few threads beside the window, one request at a time per thread,
// the urgent ones first, and a request of the key that a worker answered last by that worker. The window is told through ready (called on a worker's thread) and
// takes the answers with take(). The makers run at a lower priority than the window.
class PictureQueue final {
public:
    // Makes one answer; stop set means that the run should end now: the queue is going away,
    // or pausing.
    using Maker =
        std::function<Result<QByteArray>(const PictureRequest &, const std::atomic<bool> &stop)>;
    // Gives a worker a maker of its own, which may keep what it needs between requests (an
    // encoder run that answers them). A worker lets its maker go while the queue pauses and once
    // nothing has been asked for kRest.
    using MakerFactory = std::function<Maker()>;
    static constexpr std::chrono::seconds kRest{10};

    PictureQueue(Maker maker, int workers, std::function<void()> ready);
    PictureQueue(MakerFactory makers, int workers, std::function<void()> ready);
    // Drops the waiting requests, stops the running ones and waits for the workers.
    ~PictureQueue();
    PictureQueue(const PictureQueue &) = delete;
    PictureQueue &operator=(const PictureQueue &) = delete;

    // Queues a request; its id comes back with its answer.
    quint64 request(PictureRequest request);
    // The answers made since the last take, in the order they were finished.
    std::vector<MadePicture> take();
    // While paused no run starts (a job needs the processor): pausing stops the runs under way,
    // waiting for them to end, and asks for their pictures again when it ends.
    void setPaused(bool paused);
    // Nothing waits and nothing runs.
    bool idle() const;

private:
    struct Shared;
    void work(std::size_t worker);

    std::unique_ptr<Shared> m_shared;
};

// The encoder's answers to a worker's requests: one encoder run with -questions, started at the
// first request and kept for the next, so that a request costs the answer alone and a trim
// dialog's slider moving on through a clip decodes only what it passes. A picture is a PNG;
// a key frame ("-keyframe") or a length ("-length") is the encoder's answer text. A request
// that outlasts limit, or that stop ends, ends the run; so does one that the encoder fails on
// by dying (a damaged clip), and the next request starts another.
class EncoderQuestions final {
public:
    explicit EncoderQuestions(QString encoder) : m_encoder(std::move(encoder)) {}
    Result<QByteArray> ask(const PictureRequest &request,
                           const std::atomic<bool> &stop,
                           std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    Result<QByteArray> answer(const PictureRequest &request,
                              const std::atomic<bool> &stop,
                              std::chrono::steady_clock::time_point deadline,
                              bool &unanswered);
    Result<void> end(Result<void> why);

    QString m_encoder;
    platform::Process m_process;
};

// Makers that ask the encoder: each worker its own questions' run.
PictureQueue::MakerFactory EncoderMakers(const QString &encoder);

// What the questions' run is asked for a request, as the encoder's -questions reads it.
QByteArray QuestionBytes(const PictureRequest &request);

// The key frame that a copy of file cut at seconds really starts at, from the encoder's
// "-keyframe S FILE": seconds from the clip's start; none when the run gives no answer.
std::optional<double> KeyFrameFromAnswer(const QByteArray &answer);

// The length that a clip whose stamps are damaged really plays, from the encoder's
// "-length FILE": none when the answer does not say that they are (the clip's own play time
// stands then), or gives no length.
std::optional<double> DamagedStampsLength(const QByteArray &answer);
