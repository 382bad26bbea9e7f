#include "encoder/Transcoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace asapi {

volatile std::sig_atomic_t g_stopRequested = 0;

namespace {

bool sameFile(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

double contentLength(double videoEnd, double audioEnd, double audioFrameSeconds, double fps) {
    // Sound that runs on past the pictures by less than a frame plus its codec's priming and
    // padding (up to two of its own frames) is not content: the pictures give the length.
    if (videoEnd >= 0 && (audioEnd < 0 || audioEnd < videoEnd + 1 / fps + 2 * audioFrameSeconds))
        return videoEnd;
    return std::max({videoEnd, audioEnd, 0.0});
}

Transcoder::Transcoder(const EncodeOptions &options, ProgressPrinter &progress, InputOpener opener)
    : m_options(options), m_progress(progress), m_opener(std::move(opener)) {}

Status Transcoder::run() {
    Status status = prepare();
    if (status) {
        status = m_output.create(m_options.output);
        if (status)
            status = transcodeAll();
    }
    if (!status)
        m_output.discard();
    return status;
}

Status Transcoder::prepare() {
    for (const std::string &path : m_options.inputs) {
        if (sameFile(path, m_options.output))
            return Failure{"the output '" + m_options.output + "' is also an input"};
        auto input = m_opener(path);
        if (!input)
            return Failure{input.error()};
        m_inputs.push_back(input->info());
    }
    auto formats = chooseFormats(m_options);
    if (!formats)
        return Failure{formats.error()};
    m_formats = formats.value();

    // The first input with pictures gives what the options leave open.
    const InputInfo *source = nullptr;
    for (const InputInfo &info : m_inputs) {
        if (info.hasVideo) {
            source = &info;
            break;
        }
    }
    std::optional<AVRational> sourceRate;
    std::optional<StoredPicture> sourcePicture;
    if (source) {
        sourceRate = source->frameRate;
        sourcePicture = source->storedPicture();
    }
    m_picture.frameRate = chooseFrameRate(sourceRate, m_options);
    const FrameShape frame = chooseFrame(sourcePicture, m_options);
    m_picture.width = frame.width;
    m_picture.height = frame.height;
    m_picture.sampleAspect = frame.sampleAspect;

    if (auto status = m_output.configure(m_options, m_formats, m_picture); !status)
        return status;
    // The frame rate that the video encoder settled on may differ (MPEG-1/2 know a few only).
    m_picture.frameRate = m_output.videoEncoder()->framerate;
    const double fps = av_q2d(m_picture.frameRate);
    for (const InputInfo &info : m_inputs) {
        double length =
            contentLength(info.videoSeconds, info.audioSeconds, info.audioFrameSeconds, fps);
        m_totalSeconds += std::llround(length * fps) / fps;
    }

    const AVCodecContext *video = m_output.videoEncoder();
    m_black = makeAVFrame();
    m_black->format = video->pix_fmt;
    m_black->width = video->width;
    m_black->height = video->height;
    if (av_frame_get_buffer(m_black.get(), 0) < 0)
        return Failure{"out of memory"};
    ptrdiff_t linesizes[4];
    for (int i = 0; i < 4; ++i)
        linesizes[i] = m_black->linesize[i];
    av_image_fill_black(m_black->data, linesizes, video->pix_fmt, video->color_range, video->width,
                        video->height);
    m_fitter = std::make_unique<PictureFitter>(video->pix_fmt, video->width, video->height,
                                               video->sample_aspect_ratio, video->color_range);

    return m_sound.init(m_picture.frameRate);
}

Status Transcoder::transcodeAll() {
    if (auto status = reportProgress(true); !status)
        return status;
    for (const std::string &path : m_options.inputs) {
        auto input = m_opener(path);
        if (!input)
            return Failure{input.error()};
        if (auto status = input->openDecoders(); !status)
            return status;
        if (auto status = transcodeInput(input.value()); !status)
            return status;
    }
    if (auto status = m_sound.finish(); !status)
        return status;
    if (auto status = m_output.finish(); !status)
        return status;
    return reportProgress(true);
}

Status Transcoder::transcodeInput(InputFile &input) {
    m_current = Current{};
    m_current.firstFrame = m_framesWritten;
    m_sound.startInput(input, m_framesWritten);

    while (true) {
        int err = 0;
        ReadResult read = input.read(m_packet.get(), &err);
        // A cut file simply ends early: what came before is kept.
        if (read == ReadResult::End)
            break;
        if (read == ReadResult::Failed)
            return Failure{"cannot read '" + input.info().path + "': " + err2str(err)};
        Status status;
        if (m_packet->stream_index == input.videoIndex())
            status = decodeVideo(input, m_packet.get());
        else if (m_packet->stream_index == input.audioIndex())
            status = decodeAudio(input, m_packet.get());
        av_packet_unref(m_packet.get());
        if (!status)
            return status;
    }
    if (input.videoDecoder())
        if (auto status = decodeVideo(input, nullptr); !status)
            return status;
    if (input.audioDecoder())
        if (auto status = decodeAudio(input, nullptr); !status)
            return status;
    return endInput(input);
}

Status Transcoder::decodeVideo(InputFile &input, const AVPacket *packet) {
    // An empty chunk in an AVI index stands for a repeat of the previous picture. Handed to the
    // decoder it would read as the end of the stream and freeze the picture for good; left out,
    // the previous picture simply lasts until the next one.
    if (packet && packet->size == 0)
        return {};
    return decode(input, input.videoDecoder(), packet, &Transcoder::takePicture);
}

Status Transcoder::decodeAudio(InputFile &input, const AVPacket *packet) {
    if (packet && packet->size == 0)
        return {};
    return decode(input, input.audioDecoder(), packet, &Transcoder::takeSound);
}

Status Transcoder::decode(InputFile &input,
                          AVCodecContext *decoder,
                          const AVPacket *packet,
                          Status (Transcoder::*take)(InputFile &, AVFrame *)) {
    const char *kind = decoder == input.videoDecoder() ? "video" : "audio";
    // A damaged packet is skipped, as players do; running out of memory is no damage.
    int err = avcodec_send_packet(decoder, packet);
    if (err == AVERROR(ENOMEM))
        return Failure{std::string("cannot decode the ") + kind + " of '" + input.info().path +
                       "': " + err2str(err)};
    if (err < 0 && packet)
        return {};
    for (int damaged = 0; damaged < 1000;) {
        err = avcodec_receive_frame(decoder, m_decoded.get());
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            return {};
        if (err == AVERROR(ENOMEM))
            return Failure{std::string("cannot decode the ") + kind + " of '" + input.info().path +
                           "': " + err2str(err)};
        if (err < 0) {
            ++damaged;  // a damaged picture or sound frame; the decoder goes on with the next
            continue;
        }
        Status status = (this->*take)(input, m_decoded.get());
        av_frame_unref(m_decoded.get());
        if (!status)
            return status;
    }
    return {};
}

Status Transcoder::takePicture(InputFile &input, AVFrame *decoded) {
    const AVStream *stream = input.format()->streams[input.videoIndex()];
    double sourceFrame = isUsableRate(input.info().frameRate) ? 1 / av_q2d(input.info().frameRate)
                                                              : 1 / av_q2d(m_picture.frameRate);
    bool stamped = decoded->best_effort_timestamp != AV_NOPTS_VALUE;
    double time = m_current.lastVideoTime < 0 ? 0 : m_current.lastVideoTime + sourceFrame;
    if (stamped) {
        double stamp =
            decoded->best_effort_timestamp * av_q2d(stream->time_base) - input.startSeconds();
        stamped = isPlausibleTime(stamp, input.info().durationSeconds);
        if (stamped)
            time = stamp;
    }
    double length =
        decoded->pkt_duration > 0 ? decoded->pkt_duration * av_q2d(stream->time_base) : sourceFrame;
    m_current.videoEnd = std::max(m_current.videoEnd, time + length);
    m_current.lastVideoTime = time;
    m_current.sawVideo = true;

    auto scaled = m_fitter->fit(decoded, input.info().sampleAspect, input.info().orientation);
    if (!scaled)
        return Failure{"cannot scale the pictures of '" + input.info().path +
                       "': " + scaled.error()};

    // Each output frame shows the latest picture that is due at its time, rounded to the
    // nearest frame: pictures repeat or drop to hold the output rate.
    int64_t due = std::llround(time * av_q2d(m_picture.frameRate));
    if (stamped) {
        // In whole numbers, so that a picture exactly halfway between two frames goes to the
        // later one every time, as ffmpeg's fps filter has it.
        int64_t start =
            input.format()->start_time == AV_NOPTS_VALUE
                ? 0
                : av_rescale_q(input.format()->start_time, AV_TIME_BASE_Q, stream->time_base);
        due = av_rescale_q_rnd(decoded->best_effort_timestamp - start, stream->time_base,
                               av_inv_q(m_picture.frameRate), AV_ROUND_NEAR_INF);
    }
    const AVFrame *shown = m_current.picture ? m_current.picture.get() : scaled->get();
    if (auto status = emitVideoUntil(due, shown); !status)
        return status;
    m_current.picture = std::move(scaled.value());
    return {};
}

Status Transcoder::takeSound(InputFile &input, AVFrame *decoded) {
    auto queued = m_sound.take(input, decoded);
    if (!queued)
        return Failure{queued.error()};
    if (!queued.value())
        return {};
    if (!input.info().hasVideo) {
        // Sound only: black pictures follow the sound as it comes.
        int64_t due = picturesForSound(m_sound.inputSamples(), m_output.audioEncoder()->sample_rate,
                                       m_picture.frameRate);
        if (auto status = emitVideoUntil(due, m_black.get()); !status)
            return status;
    }
    return m_sound.encode();
}

Status Transcoder::endInput(InputFile &input) {
    if (auto status = m_sound.drain(); !status)
        return status;

    const double fps = av_q2d(m_picture.frameRate);
    double length = contentLength(m_current.sawVideo ? m_current.videoEnd : -1,
                                  m_sound.sawSound() ? m_sound.soundEnd() : -1,
                                  m_sound.longestFrameSeconds(), fps);
    int64_t frames = std::llround(length * fps);
    if (std::getenv("ASAPI_DEBUG"))
        std::fprintf(stderr, "input %s: video %.4f audio %.4f frames %lld\n",
                     input.info().path.c_str(), m_current.videoEnd, m_sound.soundEnd(),
                     static_cast<long long>(frames));
    const AVFrame *last = m_current.picture ? m_current.picture.get() : m_black.get();
    if (auto status = emitVideoUntil(frames, last); !status)
        return status;

    return m_sound.meetPictures(m_framesWritten);
}

Status Transcoder::emitVideoUntil(int64_t localFrames, const AVFrame *picture) {
    while (m_framesWritten - m_current.firstFrame < localFrames) {
        AVFrameUPtr frame(av_frame_clone(picture));
        if (!frame)
            return Failure{"out of memory"};
        frame->pts = m_framesWritten;
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        if (auto status = m_output.writeVideo(std::move(frame)); !status)
            return status;
        ++m_framesWritten;
        if (auto status = m_sound.keepPace(m_framesWritten); !status)
            return status;
        if (auto status = reportProgress(false); !status)
            return status;
    }
    return {};
}

Status Transcoder::reportProgress(bool force) {
    if (g_stopRequested)
        return Failure{"stopped by a signal"};
    if (!force && !m_progress.due())
        return {};
    ProgressFigures figures;
    figures.positionSeconds = seconds(m_framesWritten);
    figures.frames = m_framesWritten;
    figures.totalSeconds = m_totalSeconds;
    figures.outputBytes = m_output.bytesWritten();
    // A constant quantiser or VBR quality has no bitrate to show.
    auto kbit = [](const AVCodecContext *encoder) {
        return encoder->flags & AV_CODEC_FLAG_QSCALE ? 0
                                                     : static_cast<int>(encoder->bit_rate / 1000);
    };
    figures.videoKbit = kbit(m_output.videoEncoder());
    figures.audioKbit = kbit(m_output.audioEncoder());
    m_progress.print(figures);
    return {};
}

double Transcoder::seconds(int64_t frames) const {
    return frames / av_q2d(m_picture.frameRate);
}

}  // namespace asapi
