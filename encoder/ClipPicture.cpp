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

Expected<AVFrameUPtr> pictureShownAt(InputFile &input, int64_t at) {
    const std::string &path = input.info().path;
    if (!input.info().hasVideo)
        return Failure{"cannot make a picture of '" + path + "': it has no video stream"};
    if (auto status = input.openPictureDecoder(); !status)
        return Failure{status.error()};
    input.cutAt(at);
    const AVRational base = input.format()->streams[input.videoIndex()]->time_base;
    // The point on the file's own timeline.
    const int64_t point = input.startMicros();
    auto afterPoint = [&](int64_t time) {
        return av_compare_ts(time, base, point, AV_TIME_BASE_Q) > 0;
    };
    AVCodecContext *decoder = input.videoDecoder();
    auto loop = DecodingLoop::create(input, decoder);
    if (!loop)
        return Failure{loop.error()};

    AVFrameUPtr shown;
    bool settled = false;  // a picture after the point came, or the first one is after it
    const DecodingLoop::FrameReady take = [&](AVFrame *decoded) -> Status {
        if (settled)
            return {};
        const int64_t time = decoded->best_effort_timestamp;
        const bool after = time != AV_NOPTS_VALUE && afterPoint(time);
        if (after && shown) {
            settled = true;
            return {};
        }
        // A first picture after the point is the earliest there is from here: it is shown.
        shown.reset(av_frame_clone(decoded));
        if (!shown)
            return Failure{"cannot decode the video of '" + path + "': out of memory"};
        settled = after;
        return {};
    };

    AVPacketUPtr packet = makeAVPacket();
    if (!packet)
        return Failure{"cannot read '" + path + "': out of memory"};
    bool sent = false;
    // The latest showing time at or before the point among the packets read.
    int64_t latestBefore = AV_NOPTS_VALUE;
    while (!settled) {
        if (g_stopRequested)
            return Failure{"stopped by a signal while making a picture of '" + path + "'"};
        ReadResult read = input.read(packet.get());
        if (read.status == ReadStatus::End)
            break;
        if (read.status == ReadStatus::Failed)
            return Failure{read.reason};
        if (packet->stream_index != input.videoIndex()) {
            av_packet_unref(packet.get());
            continue;
        }
        // A picture decodes no later than it shows: once one decodes after the point, every
        // picture up to it has been read, and what the decoder holds settles it.
        if (sent && packet->dts != AV_NOPTS_VALUE && afterPoint(packet->dts)) {
            av_packet_unref(packet.get());
            break;
        }
        // A picture that a later one read already follows before the point is never shown there;
        // where nothing refers to it either, the decoder need not decode it.
        const int64_t pts = packet->pts;
        const bool passed =
            pts != AV_NOPTS_VALUE && latestBefore != AV_NOPTS_VALUE && pts < latestBefore;
        decoder->skip_frame = passed ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        if (pts != AV_NOPTS_VALUE && !afterPoint(pts) &&
            (latestBefore == AV_NOPTS_VALUE || pts > latestBefore))
            latestBefore = pts;
        Status status = loop->decode(packet.get(), take);
        sent = true;
        av_packet_unref(packet.get());
        if (!status)
            return Failure{status.error()};
    }
    if (!settled) {
        decoder->skip_frame = AVDISCARD_DEFAULT;
        if (auto status = loop->decode(nullptr, take); !status)
            return Failure{status.error()};
    }
    if (!shown)
        return Failure{"cannot make a picture of '" + path + "': no picture could be decoded"};
    return shown;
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
    auto decoded = pictureShownAt(input, at);
    if (!decoded)
        return Failure{decoded.error()};
    const InputInfo &info = input.info();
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
