// The output file: two encoders and the muxer, fed with pictures already at the output size and
// with sound already at the output rate and layout. Pictures are encoded on a thread of their own,
// so that decoding, scaling and the sound go on meanwhile.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Formats.h"
#include "encoder/Options.h"

namespace asapi {

struct PictureFormat {
    int width = 0;
    int height = 0;
    AVRational frameRate{30, 1};
    AVRational sampleAspect{1, 1};
};

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    ~OutputFile();

    // Sets up both encoders; nothing touches the disk yet.
    Status configure(const EncodeOptions &options,
                     const OutputFormats &formats,
                     const PictureFormat &picture);
    // Creates the file and writes the header.
    Status create(const std::string &path);
    // Queues a picture for encoding; a failure of an earlier picture shows here.
    Status writeVideo(AVFrameUPtr picture);
    Status writeAudio(AVFrame *frame);  // null flushes the encoder
    Status finish();                    // flushes both encoders, writes the trailer, closes
    // Closes and deletes a file that could not be finished.
    void discard();

    AVCodecContext *videoEncoder() const { return video_.get(); }
    AVCodecContext *audioEncoder() const { return audio_.get(); }
    // Samples per audio frame that the encoder takes; any count when it takes any.
    int audioFrameSize() const;
    bool audioTakesShortLastFrame() const;
    int64_t bytesWritten() const;
    // Samples at the very start that the sound gives up to the encoder's priming.
    int audioPriming() const { return audioPriming_; }
    // Samples by which the whole sound is placed later, so that its priming starts at zero.
    int audioDelay() const { return audioDelay_; }

private:
    Status encode(AVCodecContext *encoder, AVStream *stream, AVPacket *packet, AVFrame *frame);
    void encodePictures();
    // Waits until every queued picture is encoded, or drops them when `abandon`.
    Status stopPictures(bool abandon);

    std::string path_;
    AVOutputFormatContextUPtr muxer_;
    AVStream *videoStream_ = nullptr;
    AVStream *audioStream_ = nullptr;
    AVCodecContextUPtr video_;
    AVCodecContextUPtr audio_;
    AVPacketUPtr videoPacket_ = makeAVPacket();
    AVPacketUPtr audioPacket_ = makeAVPacket();
    bool created_ = false;
    int audioPriming_ = 0;
    int audioDelay_ = 0;

    // Both threads write packets.
    mutable std::mutex muxerLock_;
    // Pictures waiting for the encoder's thread; a few only, so that memory stays flat.
    static constexpr size_t kPicturesQueued = 4;
    std::mutex queueLock_;
    std::condition_variable queueChanged_;
    std::deque<AVFrameUPtr> pictures_;
    bool noMorePictures_ = false;
    std::optional<std::string> pictureError_;
    std::thread pictureThread_;
};

}  // namespace asapi
