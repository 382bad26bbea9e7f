// One input file: what a first look tells about it, and its demuxer and decoders while it is
// being read.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Loudness.h"
#include "encoder/Picture.h"
#include "encoder/Timeline.h"

namespace asapi {

// What a look at every stamp of an input found where some were damage: where its streams'
// steady progress begins, in seconds on the file's own timeline.
struct StampDamage {
    int64_t startMicros = 0;  // the earliest stream's begin: the input's start
    std::optional<double> videoBegins;
    std::optional<double> audioBegins;
};

struct InputInfo {
    std::string path;
    // What the input stands for in the output's chapters: the source that an intermediate names,
    // else its own file name without folder and extension.
    std::string sourceName;
    double durationSeconds = 0;  // 0 when the container does not say
    // Where the streams end, as far as the container tells; -1 without the stream.
    double videoSeconds = -1;
    double audioSeconds = -1;
    double audioFrameSeconds = 0;
    bool hasVideo = false;
    bool hasAudio = false;
    int width = 0;
    int height = 0;
    AVRational sampleAspect{0, 1};  // the codec's, else the container's
    AVRational frameRate{0, 1};
    Orientation orientation;  // how the pictures are shown
    // Samples of encoder priming at the start of the sound that an intermediate names; the
    // decoder gives them out as sound.
    int audioPriming = 0;
    // The loudness that an intermediate recorded for its sound; none where nothing was recorded.
    std::optional<Loudness> recordedLoudness;
    // Where InputFile::surveyStamps found damaged stamps; the start, the lengths and the ends
    // above are then the steady progress's, not the container's.
    std::optional<StampDamage> stampDamage;

    // The pictures' size and shape as stored, and how they are shown.
    StoredPicture storedPicture() const { return {width, height, sampleAspect, orientation}; }
    // Where the streams end, as far as the container tells.
    StreamEnds streamEnds() const { return {videoSeconds, audioSeconds, audioFrameSeconds}; }
};

// Bounds on reading data that nobody vouches for (the fuzz targets): the pixels of one picture
// and the samples of one sound frame that a decoder takes (0: libav's own bounds), and the
// callback that libav asks whether to give up (none: never).
struct ReadBounds {
    int64_t maxPixels = 0;
    int64_t maxSamples = 0;
    AVIOInterruptCB interrupt{nullptr, nullptr};
};

// What one read of an input gave.
enum class ReadStatus { Packet, End, Failed };

struct [[nodiscard]] ReadResult {
    ReadStatus status = ReadStatus::Packet;
    // A failed read's AVERROR, and the sentence that names the file and the libav reason.
    int error = 0;
    std::string reason;
};

class InputFile {
public:
    static Expected<InputFile> open(const std::string &path);
    // Reads through `io` instead of the file system, within `bounds`; `path` only names the
    // input, and no other file is opened for it (a playlist's entries, say).
    static Expected<InputFile> open(const std::string &path,
                                    AVIOContextUPtr io,
                                    const ReadBounds &bounds = {});
    // For reading packets only, as a copy does once it has looked at the file: where the header
    // gives every stream and every packet's time (MP4, MOV), the streams are not analysed by
    // decoding their first pictures again, which costs more than the copy itself.
    static Expected<InputFile> openForPackets(const std::string &path);

    const InputInfo &info() const { return m_info; }
    AVFormatContext *format() const { return m_format.get(); }
    int videoIndex() const { return m_videoIndex; }
    int audioIndex() const { return m_audioIndex; }
    AVCodecContext *videoDecoder() const { return m_videoDecoder.get(); }
    AVCodecContext *audioDecoder() const { return m_audioDecoder.get(); }
    // Start of the file's timeline in seconds, moved on by a cut; every stream's times are taken
    // from here.
    double startSeconds() const { return startMicros() / static_cast<double>(AV_TIME_BASE); }
    int64_t startMicros() const;
    // For a span that starts `start` microseconds into the input: reads on from the key frame of
    // the pictures at or before it (the last one), and counts the input's time from it. Where
    // the file cannot seek, it is read from its beginning, which takes longer and gives the same.
    // The streams to be read are chosen before.
    void cutAt(int64_t start);
    // For pictures asked one after another of a file already read: a cut again, or back to the
    // beginning for a start of 0.
    void recut(int64_t start);

    // Whether the container's length was worked out from the stamps themselves, first to last,
    // as MPEG program and transport streams have it: one damaged stamp makes it wrong.
    bool lengthFromStamps() const;
    // Where the container's length comes from the stamps: reads the stamp of every packet of the
    // streams to be read (nothing is decoded) and, where some are damage, takes the input's
    // start, its length and its streams' ends from their steady progress. It reads the file to
    // its end, so it is for a look before the reading; takeSurvey gives a fresh opening of the
    // same file what it found.
    void surveyStamps();
    void takeSurvey(const InputInfo &surveyed);
    // Where the survey found damage: where a stream's steady progress begins, in seconds from the
    // input's start (a cut's start: 0 when it begins before it). A first stamp far from it is
    // damage too.
    std::optional<double> steadyBegins(int stream) const;

    // Opens the decoders of the streams that will be read.
    Status openDecoders();
    // Opens the sound's decoder only; the pictures are left unread.
    Status openSoundDecoder();
    // Opens the pictures' decoder only; the sound is left unread.
    Status openPictureDecoder();

    // The next packet of a stream that is read. Damaged data inside a readable file is skipped,
    // and so are the packets of a stream that the demuxer finds only while reading (a transport
    // or program stream's, an FLV file's): the streams are chosen once, when the file is opened.
    // Only a failed read or a failure of the demuxer that is not the end fails.
    ReadResult read(AVPacket *packet);

private:
    static Expected<InputFile> open(const std::string &path,
                                    AVFormatContext *raw,
                                    AVIOContextUPtr io,
                                    bool analyse = true,
                                    const ReadBounds &bounds = {});
    ReadResult failedRead(int error) const;
    ReadResult readFile(AVPacket *packet);
    enum class LookAhead { Found, NotFound, Stopped };
    // Reads on from a seek to the first picture that decodes after `target` (microseconds on the
    // file's timeline) and keeps the packets for read(), less the pictures before the last key
    // frame at or before `target`. Stopped: the reading failed or grew too long to keep.
    LookAhead readAheadTo(int64_t target);

    InputInfo m_info;
    ReadBounds m_bounds;
    AVIOContextUPtr m_io;  // before the demuxer that reads through it, so that it goes after it
    AVInputFormatContextUPtr m_format;
    int64_t m_cut = 0;
    // The streams that the file had when it was opened; the readers size their tables by them.
    unsigned m_streamsAtOpen = 0;
    // Packets read after a cut's seek, handed out before the file is read on.
    std::deque<AVPacketUPtr> m_readAhead;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    AVCodecContextUPtr m_videoDecoder;
    AVCodecContextUPtr m_audioDecoder;
};

// Opens an input by its name: the runs take the file system's, a fuzz target its own reader.
using InputOpener = std::function<Expected<InputFile>(const std::string &path)>;
inline Expected<InputFile> openInputFile(const std::string &path) {
    return InputFile::open(path);
}
inline Expected<InputFile> openInputForPackets(const std::string &path) {
    return InputFile::openForPackets(path);
}

}  // namespace asapi
