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
#include <vector>

#include "encoder/Av.h"
#include "encoder/Chapters.h"
#include "encoder/Expected.h"
#include "encoder/Formats.h"
#include "encoder/Loudness.h"
#include "encoder/Options.h"
#include "encoder/OutputEncoders.h"

namespace asapi {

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
    // Names the source that an intermediate is made from, for the join's chapters; before
    // create().
    Status nameSource(const std::string &name);
    // The chapters as the inputs' first look places them, before create(): a container that
    // writes its chapters with the header needs them there, with their final titles.
    Status planChapters(const std::vector<Chapter> &planned);
    // The chapters at the joints as they came, before finish(); nothing where the container
    // carries none.
    Status placeChapters(const std::vector<Chapter> &chapters);
    // Creates the file and writes the header.
    Status create(const std::string &path);
    // Queues a picture for encoding; a failure of an earlier picture shows here.
    Status writeVideo(AVFrameUPtr picture);
    Status writeAudio(AVFrame *frame);  // null flushes the encoder
    Status finish();                    // flushes both encoders, writes the trailer, closes
    // Closes and deletes a file that could not be finished.
    void discard();
    // After finish: fills in the loudness of an intermediate whose sound title has room for it.
    Status recordLoudness(const Loudness &loudness);

    // The file's path, from configure() on.
    const std::string &path() const { return m_path; }
    AVCodecContext *videoEncoder() const { return m_video.get(); }
    AVCodecContext *audioEncoder() const { return m_audio.get(); }
    // Samples per audio frame that the encoder takes; any count when it takes any.
    int audioFrameSize() const;
    bool audioTakesShortLastFrame() const;
    int64_t bytesWritten() const;
    // Samples at the very start that the sound gives up to the encoder's priming.
    int audioPriming() const { return m_audioPriming; }
    // Samples by which the whole sound is placed later, so that its priming starts at zero.
    int audioDelay() const { return m_audioDelay; }

private:
    Status encode(AVCodecContext *encoder, AVStream *stream, AVPacket *packet, AVFrame *frame);
    Status addChapters(const std::vector<Chapter> &chapters);
    void encodePictures();
    // Waits until every queued picture is encoded, or drops them when `abandon`.
    Status stopPictures(bool abandon);

    std::string m_path;
    AVOutputFormatContextUPtr m_muxer;
    AVStream *m_videoStream = nullptr;
    AVStream *m_audioStream = nullptr;
    AVCodecContextUPtr m_video;
    AVCodecContextUPtr m_audio;
    AVPacketUPtr m_videoPacket = makeAVPacket();
    AVPacketUPtr m_audioPacket = makeAVPacket();
    // Whether the run made the output file itself, and may remove it on a failure.
    bool m_created = false;
    ChapterSupport m_chapters = ChapterSupport::None;
    int m_audioPriming = 0;
    int m_audioDelay = 0;
    // The sound's title without and with the room for the loudness.
    std::string m_primingTitle;
    std::string m_soundTitle;
    // MPEG program streams: the sizes of the sound's frames, to find those whose header the
    // muxer splits between two packets (ProgramStream.h).
    bool m_unstampSplitFrames = false;
    std::vector<int> m_audioFrameSizes;

    // Both threads write packets.
    mutable std::mutex m_muxerLock;
    // Pictures waiting for the encoder's thread; a few only, so that memory stays flat.
    static constexpr size_t kPicturesQueued = 4;
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<AVFrameUPtr> m_pictures;
    bool m_noMorePictures = false;
    std::optional<std::string> m_pictureError;
    std::thread m_pictureThread;
};

}  // namespace asapi
