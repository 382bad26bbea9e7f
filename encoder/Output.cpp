/*
 * Writes one output file through libavformat. configure makes the muxer, both encoders and their
 * streams from the options. create opens the file and writes the header, then writeVideo and
 * writeAudio feed frames until finish flushes and closes the file, or discard drops it. Pictures
 * pass through a bounded queue to a thread that encodes them, while sound is encoded on the
 * caller's thread, so both take m_muxerLock to write. Titles and chapters are set on the muxer
 * before the header where the container allows; the loudness is written into the finished file.
 */
#include "encoder/Output.h"

#include "encoder/LoudnessTitle.h"
#include "encoder/MadeFile.h"
#include "encoder/ProgramStream.h"
#include "encoder/SoundPlacement.h"

#include <filesystem>
#include <vector>

namespace asapi {

Status OutputFile::configure(const EncodeOptions &options,
                             const OutputFormats &formats,
                             const PictureFormat &picture) {
    m_path = options.output;
    const std::string failure = "cannot set up the output '" + m_path + "': ";
    // The two packets must exist before this call; configure only checks for them.
    if (!m_videoPacket || !m_audioPacket)
        return Failure{failure + "out of memory"};
    AVFormatContext *muxer = nullptr;
    int err = avformat_alloc_output_context2(&muxer, formats.container, nullptr, nullptr);
    if (err < 0)
        return Failure{failure + err2str(err)};
    m_muxer.reset(muxer);
    const bool globalHeader = formats.container->flags & AVFMT_GLOBALHEADER;

    auto video = openVideoEncoder(options, formats.videoEncoder, picture, globalHeader, m_path);
    if (!video)
        return Failure{video.error()};
    m_video = std::move(video.value());
    auto audio = openAudioEncoder(options, formats.audioEncoder, globalHeader, m_path);
    if (!audio)
        return Failure{audio.error()};
    m_audio = std::move(audio.value());
    const AVCodecContext *v = m_video.get();
    const AVCodecContext *a = m_audio.get();

    // Video is added first, so it takes stream index 0 and audio index 1.
    m_videoStream = avformat_new_stream(muxer, nullptr);
    m_audioStream = avformat_new_stream(muxer, nullptr);
    if (!m_videoStream || !m_audioStream)
        return Failure{failure + "out of memory"};
    if (err = avcodec_parameters_from_context(m_videoStream->codecpar, v); err < 0)
        return Failure{failure + err2str(err)};
    m_videoStream->time_base = v->time_base;
    m_videoStream->avg_frame_rate = v->framerate;
    m_videoStream->sample_aspect_ratio = v->sample_aspect_ratio;
    if (err = avcodec_parameters_from_context(m_audioStream->codecpar, a); err < 0)
        return Failure{failure + err2str(err)};
    m_audioStream->time_base = a->time_base;
    const std::string container = formats.container->name;
    // FFmpeg's reader finds MPEG audio frames across packets as it should; AC-3's it does not.
    m_unstampSplitFrames = (container == "mpeg" || container == "vob") &&
                           (a->codec_id == AV_CODEC_ID_AC3 || a->codec_id == AV_CODEC_ID_EAC3);
    const SoundPriming priming =
        soundPriming(formats.container->name, options.intermediate, a->initial_padding);
    // The delay and the giving way come from soundPriming. A delay of 0 leaves no priming title.
    m_audioDelay = priming.delay;
    m_audioPriming = priming.giveWay;
    if (priming.delay > 0)
        m_primingTitle = primingLabel(priming.delay);
    m_soundTitle = m_primingTitle;
    if (options.intermediate && options.evenLoudness) {
        // AVI writes the title into its header before any sound is read; the room is filled in
        // once the file is complete.
        if (container != "avi")
            return Failure{"cannot record the loudness in '" + m_path +
                           "': the loudness is recorded only in an AVI intermediate, not in " +
                           container};
        // recordLoudness passes this placeholder title and the new one to writeLoudnessTitle, so
        // m_soundTitle must stay as configure set it.
        m_soundTitle = titleWithLoudnessRoom(m_primingTitle);
    }
    // An empty title sets no metadata at all.
    if (!m_soundTitle.empty())
        if (err = av_dict_set(&m_audioStream->metadata, "title", m_soundTitle.c_str(), 0); err < 0)
            return Failure{failure + err2str(err)};
    m_chapters = chapterSupport(container);
    return {};
}

Status OutputFile::nameSource(const std::string &name) {
    if (int err = av_dict_set(&m_muxer->metadata, "title", sourceLabel(name).c_str(), 0); err < 0)
        return Failure{"cannot name the source in '" + m_path + "': " + err2str(err)};
    return {};
}

// Only containers that keep chapters in the header take them here, before create; others get them
// in placeChapters.
Status OutputFile::planChapters(const std::vector<Chapter> &planned) {
    if (m_chapters != ChapterSupport::InHeader)
        return {};
    return addChapters(planned);
}

// With no chapters in the header yet, adds them now. Otherwise only the times of the planned ones
// move, over the first min(planned, given) entries; their count and titles stay.
Status OutputFile::placeChapters(const std::vector<Chapter> &chapters) {
    if (m_chapters == ChapterSupport::None)
        return {};
    AVFormatContext *muxer = m_muxer.get();
    if (muxer->nb_chapters == 0)
        return addChapters(chapters);
    // The header holds the planned chapters and is written again when the file is complete: only
    // their times move, so that it keeps its size.
    for (unsigned i = 0; i < muxer->nb_chapters && i < chapters.size(); ++i) {
        muxer->chapters[i]->start = chapters[i].startFrame;
        muxer->chapters[i]->end = chapters[i].endFrame;
    }
    return {};
}

// Grows the context's chapter array to fit all of them first. Each chapter counts in nb_chapters
// as soon as it is stored, so the context holds it even if setting its title then fails. Ids run
// from 1 in order, and times are in the video encoder's time base.
Status OutputFile::addChapters(const std::vector<Chapter> &chapters) {
    AVFormatContext *muxer = m_muxer.get();
    if (chapters.empty())
        return {};
    const std::string failure = "cannot add the chapters to '" + m_path + "': ";
    // The context frees its chapters and their array as its own.
    auto *list = static_cast<AVChapter **>(av_realloc_array(
        muxer->chapters, muxer->nb_chapters + chapters.size(), sizeof(AVChapter *)));
    if (!list)
        return Failure{failure + "out of memory"};
    muxer->chapters = list;
    for (const Chapter &chapter : chapters) {
        auto *added = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
        if (!added)
            return Failure{failure + "out of memory"};
        added->id = muxer->nb_chapters + 1;
        added->time_base = m_video->time_base;
        added->start = chapter.startFrame;
        added->end = chapter.endFrame;
        muxer->chapters[muxer->nb_chapters++] = added;
        if (int err = av_dict_set(&added->metadata, "title", chapter.title.c_str(), 0); err < 0)
            return Failure{failure + err2str(err)};
    }
    return {};
}

Status OutputFile::recordLoudness(const Loudness &loudness) {
    return writeLoudnessTitle(m_path, m_soundTitle, titleWithLoudness(m_primingTitle, loudness));
}

// Looks at the path before opening it. m_created becomes true only when nothing was there and the
// open succeeded, and discard hands it to removeMadeFile.
Status OutputFile::create(const std::string &path) {
    m_path = path;
    const bool fresh = nothingAt(path);
    int err = avio_open(&m_muxer->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (err < 0)
        return Failure{"cannot create '" + path + "': " + err2str(err)};
    m_created = fresh;
    err = avformat_write_header(m_muxer.get(), nullptr);
    if (err < 0)
        return Failure{"cannot write '" + path + "': " + err2str(err)};
    return {};
}

// Sends one frame, or null to flush, then writes every packet the encoder has ready. A repeated
// flush gets AVERROR_EOF from the send, which is let through. Video is encoded here from the
// picture thread and audio from the caller, so the write to the muxer takes the lock.
Status OutputFile::encode(AVCodecContext *encoder,
                          AVStream *stream,
                          AVPacket *packet,
                          AVFrame *frame) {
    const std::string failure = std::string("cannot encode the ") +
                                (encoder == m_video.get() ? "video" : "audio") + " of '" + m_path +
                                "': ";
    int err = avcodec_send_frame(encoder, frame);
    if (err < 0 && !(err == AVERROR_EOF && !frame))
        return Failure{failure + err2str(err)};
    while (true) {
        err = avcodec_receive_packet(encoder, packet);
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            return {};
        if (err < 0)
            return Failure{failure + err2str(err)};
        packet->stream_index = stream->index;
        // Sizes are kept in write order for finish.
        if (encoder == m_audio.get() && m_unstampSplitFrames)
            m_audioFrameSizes.push_back(packet->size);
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        std::lock_guard<std::mutex> lock(m_muxerLock);
        err = av_interleaved_write_frame(m_muxer.get(), packet);
        if (err < 0)
            return Failure{"cannot write '" + m_path + "': " + err2str(err)};
    }
}

// Starts the picture thread with the first picture, then waits while kPicturesQueued pictures are
// queued. A failure on the thread wakes the wait and is returned here, so the caller learns of it
// on its next picture.
Status OutputFile::writeVideo(AVFrameUPtr picture) {
    // A constant quantiser is taken from each picture; the context's own is left unread.
    if (m_video->flags & AV_CODEC_FLAG_QSCALE)
        picture->quality = m_video->global_quality;
    if (!m_pictureThread.joinable())
        m_pictureThread = std::thread(&OutputFile::encodePictures, this);
    std::unique_lock<std::mutex> lock(m_queueLock);
    m_queueChanged.wait(lock,
                        [this] { return m_pictures.size() < kPicturesQueued || m_pictureError; });
    if (m_pictureError)
        return Failure{*m_pictureError};
    m_pictures.push_back(std::move(picture));
    m_queueChanged.notify_all();
    return {};
}

// Runs until the queue is empty and no more pictures will come, so stopPictures(false) lets queued
// pictures be encoded first. On failure it keeps the message, drops the queue and wakes
// writeVideo.
void OutputFile::encodePictures() {
    while (true) {
        AVFrameUPtr picture;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            m_queueChanged.wait(lock, [this] { return !m_pictures.empty() || m_noMorePictures; });
            if (m_pictures.empty())
                return;
            picture = std::move(m_pictures.front());
            m_pictures.pop_front();
            m_queueChanged.notify_all();
        }
        Status status = encode(m_video.get(), m_videoStream, m_videoPacket.get(), picture.get());
        if (!status) {
            std::lock_guard<std::mutex> lock(m_queueLock);
            m_pictureError = status.error();
            m_pictures.clear();
            m_queueChanged.notify_all();
            return;
        }
    }
}

// Abandoning drops the queued pictures. Either way the thread is joined before returning, so the
// video encoder is no longer in use there.
Status OutputFile::stopPictures(bool abandon) {
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (abandon)
            m_pictures.clear();
        m_noMorePictures = true;
        m_queueChanged.notify_all();
    }
    if (m_pictureThread.joinable())
        m_pictureThread.join();
    if (m_pictureError)
        return Failure{*m_pictureError};
    return {};
}

// Stops and joins the picture thread before the members go, since the thread uses this object.
OutputFile::~OutputFile() {
    static_cast<void>(stopPictures(true));
}

Status OutputFile::writeAudio(AVFrame *frame) {
    return encode(m_audio.get(), m_audioStream, m_audioPacket.get(), frame);
}

// Order matters. The queue drains and the thread stops before the video encoder is flushed here,
// then the audio, then the trailer and the close. The AC-3 frame sizes are applied only to the
// closed file.
Status OutputFile::finish() {
    if (auto status = stopPictures(false); !status)
        return status;
    if (auto status = encode(m_video.get(), m_videoStream, m_videoPacket.get(), nullptr); !status)
        return status;
    if (auto status = writeAudio(nullptr); !status)
        return status;
    int err = av_write_trailer(m_muxer.get());
    if (err < 0)
        return Failure{"cannot write '" + m_path + "': " + err2str(err)};
    err = avio_closep(&m_muxer->pb);
    if (err < 0)
        return Failure{"cannot write '" + m_path + "': " + err2str(err)};
    if (m_unstampSplitFrames)
        return unstampSplitAudioFrames(m_path, m_audioFrameSizes);
    return {};
}

// Clearing m_created keeps a second discard from removing the path again.
void OutputFile::discard() {
    static_cast<void>(stopPictures(true));
    m_muxer.reset();
    removeMadeFile(m_path, m_created);
    m_created = false;
}

// Encoders without one fixed frame size are fed frames of 1152 samples.
int OutputFile::audioFrameSize() const {
    if (m_audio->frame_size <= 0 ||
        (m_audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        return 1152;
    return m_audio->frame_size;
}

bool OutputFile::audioTakesShortLastFrame() const {
    return m_audio->frame_size <= 0 ||
           (m_audio->codec->capabilities &
            (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME));
}

// Locked because the picture thread writes to the muxer. Gives 0 before create, after the close
// sets pb to null, and after discard.
int64_t OutputFile::bytesWritten() const {
    std::lock_guard<std::mutex> lock(m_muxerLock);
    return m_muxer && m_muxer->pb ? avio_tell(m_muxer->pb) : 0;
}

}  // namespace asapi
