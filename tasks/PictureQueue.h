#pragma once

#include "base/Result.h"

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
// the urgent ones first. The window is told through ready (called on a worker's thread) and
// takes the answers with take(). The makers run at a lower priority than the window.
class PictureQueue final {
public:
    // Makes one answer; stop set means that the run should end now: the queue is going away,
    // or pausing.
    using Maker =
        std::function<Result<QByteArray>(const PictureRequest &, const std::atomic<bool> &stop)>;

    PictureQueue(Maker maker, int workers, std::function<void()> ready);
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
    void work();

    std::unique_ptr<Shared> m_shared;
};

// The encoder's picture mode, "-picture S -size WxH -o - FILE": the PNG it writes, or its own
// error line ("-keyframe S FILE" and "-length FILE" for the other kinds: their answer). A run that outlasts limit, or that stop ends, is killed.
Result<QByteArray> EncoderPicture(const QString &encoder,
                                  const PictureRequest &request,
                                  const std::atomic<bool> &stop,
                                  std::chrono::milliseconds limit = std::chrono::seconds(20));

// The key frame that a copy of file cut at seconds really starts at, from the encoder's
// "-keyframe S FILE": seconds from the clip's start; none when the run gives no answer.
std::optional<double> KeyFrameFromAnswer(const QByteArray &answer);

// The length that a clip whose stamps are damaged really plays, from the encoder's
// "-length FILE": none when the answer does not say that they are (the clip's own play time
// stands then), or gives no length.
std::optional<double> DamagedStampsLength(const QByteArray &answer);
