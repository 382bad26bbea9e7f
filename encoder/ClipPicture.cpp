#include "encoder/ClipPicture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "encoder/DecodingLoop.h"
#include "encoder/MadeFile.h"
#include "encoder/Picture.h"
#include "encoder/Stop.h"

namespace asapi {

namespace {

bool isFullRange(const AVFrame *frame) {
    switch (frame->format) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ411P:
            return true;
        default:
            return frame->color_range == AVCOL_RANGE_JPEG;
    }
}

// The colour matrix of a YUV picture, as swscale numbers them (the same numbers as libav's).
// Pictures that name none get HD's at HD sizes and SD's below, as players guess.
int colourMatrixOf(const AVFrame *frame) {
    if (frame->colorspace != AVCOL_SPC_UNSPECIFIED && frame->colorspace != AVCOL_SPC_RESERVED)
        return frame->colorspace;
    return isHdPicture(frame->width, frame->height) ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
}

Expected<AVFrameUPtr> rgbFrame(int width, int height) {
    AVFrameUPtr frame = makeAVFrame();
    if (!frame)
        return Failure{"out of memory"};
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = width;
    frame->height = height;
    if (int err = av_frame_get_buffer(frame.get(), 0); err < 0)
        return Failure{err2str(err)};
    return frame;
}

bool sameFile(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

Status writeWhole(const std::vector<uint8_t> &bytes, const std::string &output) {
    if (output == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0)
            return Failure{std::string("cannot write the picture to standard output: ") +
                           std::strerror(errno)};
        return {};
    }
    const bool fresh = nothingAt(output);
    std::FILE *file = std::fopen(output.c_str(), "wb");
    if (!file)
        return Failure{"cannot create '" + output + "': " + std::strerror(errno)};
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int error = errno;
    if (std::fclose(file) != 0 || !written) {
        const int reason = written ? errno : error;
        // A device such as /dev/full stays where it is, and so does a file that was there.
        removeMadeFile(output, fresh);
        return Failure{"cannot write '" + output + "': " + std::strerror(reason)};
    }
    return {};
}

}  // namespace

Expected<AVFrameUPtr> PictureReader::shownAt(int64_t at) {
    const std::string &path = m_input.info().path;
    if (!m_input.info().hasVideo)
        return Failure{"cannot make a picture of '" + path + "': it has no video stream"};
    if (!m_loop) {
        if (auto status = m_input.openPictureDecoder(); !status)
            return Failure{status.error()};
        auto loop = DecodingLoop::create(m_input, m_input.videoDecoder());
        if (!loop)
            return Failure{loop.error()};
        m_loop.emplace(std::move(loop.value()));
    }
    // The point on the file's own timeline.
    const int64_t point = m_input.startMicros() - m_cutMicros + std::max<int64_t>(0, at);
    if (!goesOnTo(point))
        startOver(at);
    m_settled = false;
    // What was decoded after the last point first: it may be at or before this one. A reader
    // goes on only from a picture shown, so the one after the point settles it.
    while (!m_ahead.empty() && !m_settled) {
        if (isAfter(m_ahead.front().get(), point)) {
            m_settled = true;
        } else {
            m_shown = std::move(m_ahead.front());
            m_ahead.pop_front();
        }
    }
    if (!m_settled) {
        if (auto status = decodeTo(point); !status)
            return Failure{status.error()};
    }
    if (!m_shown)
        return Failure{"cannot make a picture of '" + path + "': no picture could be decoded"};
    AVFrameUPtr shown(av_frame_clone(m_shown.get()));
    if (!shown)
        return Failure{"cannot decode the video of '" + path + "': out of memory"};
    return shown;
}

bool PictureReader::goesOnTo(int64_t point) const {
    if (!m_read || !m_shown)
        return false;
    const int64_t shownTime = timeOf(m_shown.get());
    // Before the picture last shown, the decoder must start over.
    if (shownTime == AV_NOPTS_VALUE ||
        av_compare_ts(shownTime, videoBase(), point, AV_TIME_BASE_Q) > 0)
        return false;
    if (m_drained)
        return true;
    // On from here, unless a key frame after what was sent is at or before the point: from it,
    // fewer pictures are decoded. Where the file has no index to tell, it starts over.
    const AVStream *stream = m_input.format()->streams[m_input.videoIndex()];
    const AVIndexEntry *key = avformat_index_get_entry_from_timestamp(
        const_cast<AVStream *>(stream), av_rescale_q(point, AV_TIME_BASE_Q, stream->time_base),
        AVSEEK_FLAG_BACKWARD);
    return key && m_sentDts != AV_NOPTS_VALUE && key->timestamp <= m_sentDts;
}

void PictureReader::startOver(int64_t at) {
    if (m_read) {
        avcodec_flush_buffers(m_input.videoDecoder());
        m_input.recut(at);
    } else {
        m_input.cutAt(at);
    }
    // The cut moved the input's start on to it; points count from the file's own start.
    m_cutMicros = std::max<int64_t>(0, at);
    m_read = true;
    m_shown.reset();
    m_ahead.clear();
    m_drained = false;
    m_sentDts = AV_NOPTS_VALUE;
    m_latestBefore = AV_NOPTS_VALUE;
}

Status PictureReader::take(AVFrame *decoded, int64_t point) {
    if (m_settled) {
        AVFrameUPtr kept(av_frame_clone(decoded));
        if (!kept)
            return Failure{"cannot decode the video of '" + m_input.info().path +
                           "': out of memory"};
        m_ahead.push_back(std::move(kept));
        return {};
    }
    const bool after = isAfter(decoded, point);
    if (after && m_shown) {
        m_settled = true;
        return take(decoded, point);
    }
    // A first picture after the point is the earliest there is from here: it is shown.
    m_shown.reset(av_frame_clone(decoded));
    if (!m_shown)
        return Failure{"cannot decode the video of '" + m_input.info().path + "': out of memory"};
    m_settled = after;
    return {};
}

Status PictureReader::decodeTo(int64_t point) {
    const std::string &path = m_input.info().path;
    const AVRational base = videoBase();
    auto afterPoint = [&](int64_t time) {
        return av_compare_ts(time, base, point, AV_TIME_BASE_Q) > 0;
    };
    AVCodecContext *decoder = m_input.videoDecoder();
    const DecodingLoop::FrameReady take = [&](AVFrame *decoded) {
        return this->take(decoded, point);
    };
    AVPacketUPtr packet = makeAVPacket();
    if (!packet)
        return Failure{"cannot read '" + path + "': out of memory"};
    // The decoder gives its pictures out some packets after it takes them (to put them in
    // showing order, and one per thread): the packets are read on until a picture after the
    // point comes out. What comes with it is kept for a later point.
    while (!m_settled && !m_drained) {
        if (g_stopRequested)
            return Failure{"stopped by a signal while making a picture of '" + path + "'"};
        ReadResult read = m_input.read(packet.get());
        if (read.status == ReadStatus::End)
            break;
        if (read.status == ReadStatus::Failed)
            return Failure{read.reason};
        if (packet->stream_index != m_input.videoIndex()) {
            av_packet_unref(packet.get());
            continue;
        }
        // A picture that a later one read already follows before the point is never shown there;
        // where nothing refers to it either, the decoder need not decode it.
        const int64_t pts = packet->pts;
        const bool passed =
            pts != AV_NOPTS_VALUE && m_latestBefore != AV_NOPTS_VALUE && pts < m_latestBefore;
        decoder->skip_frame = passed ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        if (pts != AV_NOPTS_VALUE && !afterPoint(pts) &&
            (m_latestBefore == AV_NOPTS_VALUE || pts > m_latestBefore))
            m_latestBefore = pts;
        if (packet->dts != AV_NOPTS_VALUE)
            m_sentDts = packet->dts;
        Status status = m_loop->decode(packet.get(), take);
        av_packet_unref(packet.get());
        if (!status)
            return status;
    }
    if (!m_settled && !m_drained) {
        // The stream's end: the decoder gives out what it holds, and nothing comes after it.
        decoder->skip_frame = AVDISCARD_DEFAULT;
        m_drained = true;
        return m_loop->decode(nullptr, take);
    }
    return {};
}

int64_t PictureReader::timeOf(const AVFrame *frame) const {
    return frame->best_effort_timestamp;
}

bool PictureReader::isAfter(const AVFrame *frame, int64_t point) const {
    const int64_t time = timeOf(frame);
    return time != AV_NOPTS_VALUE && av_compare_ts(time, videoBase(), point, AV_TIME_BASE_Q) > 0;
}

AVRational PictureReader::videoBase() const {
    return m_input.format()->streams[m_input.videoIndex()]->time_base;
}

Expected<AVFrameUPtr> pictureShownAt(InputFile &input, int64_t at) {
    PictureReader reader(input);
    return reader.shownAt(at);
}

PicturePlacement placeInBox(const StoredPicture &picture, int boxWidth, int boxHeight) {
    PicturePlacement placement =
        placePicture(picture, FrameShape{boxWidth, boxHeight, AVRational{1, 1}}, 1, 1);
    // The picture is the area alone: no bars around it.
    placement.area.x = 0;
    placement.area.y = 0;
    placement.fillsFrame = true;
    return placement;
}

Expected<AVFrameUPtr> uprightInBox(const AVFrame *decoded,
                                   AVRational streamSampleAspect,
                                   Orientation orientation,
                                   int boxWidth,
                                   int boxHeight) {
    const AVRational sampleAspect =
        pictureSampleAspect(decoded->sample_aspect_ratio, streamSampleAspect, AVRational{0, 1});
    const PicturePlacement placement =
        placeInBox(StoredPicture{decoded->width, decoded->height, sampleAspect, orientation},
                   boxWidth, boxHeight);
    auto scaled = rgbFrame(placement.scaledWidth, placement.scaledHeight);
    if (!scaled)
        return Failure{scaled.error()};
    SwsContextUPtr scaler(
        sws_getContext(decoded->width, decoded->height, static_cast<AVPixelFormat>(decoded->format),
                       placement.scaledWidth, placement.scaledHeight, AV_PIX_FMT_RGB24,
                       SWS_BICUBIC | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!scaler)
        return Failure{"no scaler for these sizes and formats"};
    // YUV to RGB by the picture's own matrix and range; the scaler takes SD's otherwise.
    // Pictures stored as RGB ignore it.
    sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(colourMatrixOf(decoded)),
                             isFullRange(decoded) ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             0, 1 << 16, 1 << 16);
    const int height = sws_scale(scaler.get(), decoded->data, decoded->linesize, 0, decoded->height,
                                 scaled.value()->data, scaled.value()->linesize);
    if (height <= 0)
        return Failure{"the scaler failed: " + err2str(height)};
    if (orientation.upright())
        return scaled;
    auto shown = rgbFrame(placement.area.width, placement.area.height);
    if (!shown)
        return Failure{shown.error()};
    turnPixels(scaled.value()->data[0], scaled.value()->linesize[0], shown.value()->data[0],
               shown.value()->linesize[0], placement.area.width, placement.area.height, 3,
               orientation);
    return shown;
}

Expected<std::vector<uint8_t>> encodePng(const AVFrame *rgb) {
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (!codec)
        return Failure{"this build of the FFmpeg libraries has no PNG encoder"};
    AVCodecContextUPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder)
        return Failure{"out of memory"};
    encoder->width = rgb->width;
    encoder->height = rgb->height;
    encoder->pix_fmt = AV_PIX_FMT_RGB24;
    encoder->time_base = AVRational{1, 1};
    if (int err = avcodec_open2(encoder.get(), codec, nullptr); err < 0)
        return Failure{"cannot open the PNG encoder: " + err2str(err)};
    AVPacketUPtr packet = makeAVPacket();
    if (!packet)
        return Failure{"out of memory"};
    int err = avcodec_send_frame(encoder.get(), rgb);
    if (err >= 0)
        err = avcodec_send_frame(encoder.get(), nullptr);
    if (err >= 0)
        err = avcodec_receive_packet(encoder.get(), packet.get());
    if (err < 0)
        return Failure{"the PNG encoder failed: " + err2str(err)};
    return std::vector<uint8_t>(packet->data, packet->data + packet->size);
}

Status makeClipPicture(const PictureRequest &request) {
    if (!request.toStandardOutput() && sameFile(request.input, request.output))
        return Failure{"the output '" + request.output + "' is also the input"};
    auto input = InputFile::open(request.input);
    if (!input)
        return Failure{input.error()};
    auto png = clipPicturePng(input.value(), request.at, request.boxWidth, request.boxHeight);
    if (!png)
        return Failure{png.error()};
    return writeWhole(png.value(), request.output);
}

Expected<std::vector<uint8_t>> clipPicturePng(InputFile &input,
                                              int64_t at,
                                              int boxWidth,
                                              int boxHeight) {
    PictureReader reader(input);
    return clipPicturePng(reader, at, boxWidth, boxHeight);
}

Expected<std::vector<uint8_t>> clipPicturePng(PictureReader &reader,
                                              int64_t at,
                                              int boxWidth,
                                              int boxHeight) {
    auto decoded = reader.shownAt(at);
    if (!decoded)
        return Failure{decoded.error()};
    const InputInfo &info = reader.input().info();
    const std::string failure = "cannot make a picture of '" + info.path + "': ";
    auto rgb = uprightInBox(decoded.value().get(), info.sampleAspect, info.orientation, boxWidth,
                            boxHeight);
    if (!rgb)
        return Failure{failure + rgb.error()};
    auto png = encodePng(rgb.value().get());
    if (!png)
        return Failure{failure + png.error()};
    return png;
}

}  // namespace asapi
