#include "encoder/Transcoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace asapi {

volatile std::sig_atomic_t g_stopRequested = 0;

namespace {

bool isUsableRate(AVRational rate) {
    return rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 240;
}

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
    : options_(options), progress_(progress), opener_(std::move(opener)) {}

Status Transcoder::run() {
    Status status = prepare();
    if (status) {
        status = output_.create(options_.output);
        if (status)
            status = transcodeAll();
    }
    if (!status)
        output_.discard();
    return status;
}

Status Transcoder::prepare() {
    for (const std::string &path : options_.inputs) {
        if (sameFile(path, options_.output))
            return Failure{"the output '" + options_.output + "' is also an input"};
        auto input = opener_(path);
        if (!input)
            return Failure{input.error()};
        inputs_.push_back(input->info());
    }
    auto formats = chooseFormats(options_);
    if (!formats)
        return Failure{formats.error()};
    formats_ = formats.value();

    // The first input with pictures gives what the options leave open.
    const InputInfo *source = nullptr;
    for (const InputInfo &info : inputs_) {
        if (info.hasVideo) {
            source = &info;
            break;
        }
    }
    if (options_.framesPerSecond)
        picture_.frameRate = av_d2q(*options_.framesPerSecond, 100000);
    else if (source && isUsableRate(source->frameRate))
        picture_.frameRate = source->frameRate;
    else
        picture_.frameRate = AVRational{25, 1};

    std::optional<StoredPicture> sourcePicture;
    if (source)
        sourcePicture = source->storedPicture();
    const FrameShape frame = chooseFrame(sourcePicture, options_);
    picture_.width = frame.width;
    picture_.height = frame.height;
    picture_.sampleAspect = frame.sampleAspect;

    if (auto status = output_.configure(options_, formats_, picture_); !status)
        return status;
    // The frame rate that the video encoder settled on may differ (MPEG-1/2 know a few only).
    picture_.frameRate = output_.videoEncoder()->framerate;
    const double fps = av_q2d(picture_.frameRate);
    for (const InputInfo &info : inputs_) {
        double length =
            contentLength(info.videoSeconds, info.audioSeconds, info.audioFrameSeconds, fps);
        totalSeconds_ += std::llround(length * fps) / fps;
    }

    const AVCodecContext *video = output_.videoEncoder();
    black_ = makeAVFrame();
    black_->format = video->pix_fmt;
    black_->width = video->width;
    black_->height = video->height;
    if (av_frame_get_buffer(black_.get(), 0) < 0)
        return Failure{"out of memory"};
    ptrdiff_t linesizes[4];
    for (int i = 0; i < 4; ++i)
        linesizes[i] = black_->linesize[i];
    av_image_fill_black(black_->data, linesizes, video->pix_fmt, video->color_range, video->width,
                        video->height);
    fitter_ = std::make_unique<PictureFitter>(video->pix_fmt, video->width, video->height,
                                              video->sample_aspect_ratio, video->color_range);

    return sound_.init();
}

Status Transcoder::transcodeAll() {
    if (auto status = reportProgress(true); !status)
        return status;
    for (const std::string &path : options_.inputs) {
        auto input = opener_(path);
        if (!input)
            return Failure{input.error()};
        if (auto status = input->openDecoders(); !status)
            return status;
        if (auto status = transcodeInput(input.value()); !status)
            return status;
    }
    if (auto status = sound_.finish(); !status)
        return status;
    if (auto status = output_.finish(); !status)
        return status;
    return reportProgress(true);
}

Status Transcoder::transcodeInput(InputFile &input) {
    current_ = Current{};
    current_.firstFrame = framesWritten_;
    current_.firstSample = samplesAt(framesWritten_);
    current_.hasAudio = input.info().hasAudio;

    while (true) {
        int err = 0;
        ReadResult read = input.read(packet_.get(), &err);
        // A cut file simply ends early: what came before is kept.
        if (read == ReadResult::End)
            break;
        if (read == ReadResult::Failed)
            return Failure{"cannot read '" + input.info().path + "': " + err2str(err)};
        Status status;
        if (packet_->stream_index == input.videoIndex())
            status = decodeVideo(input, packet_.get());
        else if (packet_->stream_index == input.audioIndex())
            status = decodeAudio(input, packet_.get());
        av_packet_unref(packet_.get());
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
        err = avcodec_receive_frame(decoder, decoded_.get());
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            return {};
        if (err == AVERROR(ENOMEM))
            return Failure{std::string("cannot decode the ") + kind + " of '" + input.info().path +
                           "': " + err2str(err)};
        if (err < 0) {
            ++damaged;  // a damaged picture or sound frame; the decoder goes on with the next
            continue;
        }
        Status status = (this->*take)(input, decoded_.get());
        av_frame_unref(decoded_.get());
        if (!status)
            return status;
    }
    return {};
}

Status Transcoder::takePicture(InputFile &input, AVFrame *decoded) {
    const AVStream *stream = input.format()->streams[input.videoIndex()];
    double sourceFrame = isUsableRate(input.info().frameRate) ? 1 / av_q2d(input.info().frameRate)
                                                              : 1 / av_q2d(picture_.frameRate);
    bool stamped = decoded->best_effort_timestamp != AV_NOPTS_VALUE;
    double time = current_.lastVideoTime < 0 ? 0 : current_.lastVideoTime + sourceFrame;
    if (stamped) {
        double stamp =
            decoded->best_effort_timestamp * av_q2d(stream->time_base) - input.startSeconds();
        stamped = isPlausibleTime(stamp, input.info().durationSeconds);
        if (stamped)
            time = stamp;
    }
    double length =
        decoded->pkt_duration > 0 ? decoded->pkt_duration * av_q2d(stream->time_base) : sourceFrame;
    current_.videoEnd = std::max(current_.videoEnd, time + length);
    current_.lastVideoTime = time;
    current_.sawVideo = true;

    auto scaled = fitter_->fit(decoded, input.info().sampleAspect, input.info().orientation);
    if (!scaled)
        return Failure{"cannot scale the pictures of '" + input.info().path +
                       "': " + scaled.error()};

    // Each output frame shows the latest picture that is due at its time, rounded to the
    // nearest frame: pictures repeat or drop to hold the output rate.
    int64_t due = std::llround(time * av_q2d(picture_.frameRate));
    if (stamped) {
        // In whole numbers, so that a picture exactly halfway between two frames goes to the
        // later one every time, as ffmpeg's fps filter has it.
        int64_t start =
            input.format()->start_time == AV_NOPTS_VALUE
                ? 0
                : av_rescale_q(input.format()->start_time, AV_TIME_BASE_Q, stream->time_base);
        due = av_rescale_q_rnd(decoded->best_effort_timestamp - start, stream->time_base,
                               av_inv_q(picture_.frameRate), AV_ROUND_NEAR_INF);
    }
    const AVFrame *shown = current_.picture ? current_.picture.get() : scaled->get();
    if (auto status = emitVideoUntil(due, shown); !status)
        return status;
    current_.picture = std::move(scaled.value());
    return {};
}

Status Transcoder::takeSound(InputFile &input, AVFrame *decoded) {
    const AVStream *stream = input.format()->streams[input.audioIndex()];
    const AVCodecContext *audio = output_.audioEncoder();
    const int rate = audio->sample_rate;
    // An intermediate's sound starts with its encoder's priming, which the decoder gives out as
    // sound: every sample is that much later than its picture.
    const double priming = input.info().audioPriming / double(decoded->sample_rate);
    std::optional<double> stamp;
    if (decoded->best_effort_timestamp != AV_NOPTS_VALUE)
        stamp = decoded->best_effort_timestamp * av_q2d(stream->time_base) - input.startSeconds();
    const double time = soundPieceStart(stamp, priming, input.info().durationSeconds,
                                        current_.audioEnd, !current_.sawAudio);
    current_.audioEnd =
        std::max(current_.audioEnd, time + decoded->nb_samples / double(decoded->sample_rate));
    current_.sawAudio = true;
    current_.longestAudioFrame =
        std::max(current_.longestAudioFrame, decoded->nb_samples / double(decoded->sample_rate));

    ChannelLayout layout = decoded->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC
                               ? ChannelLayout::defaultFor(decoded->ch_layout.nb_channels)
                               : ChannelLayout(decoded->ch_layout);
    if (!current_.resampler || current_.resamplerRate != decoded->sample_rate ||
        current_.resamplerFormat != decoded->format || current_.resamplerLayout != layout) {
        SwrContext *raw = nullptr;
        // The 5.x signature takes the layouts without const.
        ChannelLayout outLayout(audio->ch_layout);
        int err = swr_alloc_set_opts2(
            &raw, outLayout.mutableGet(), audio->sample_fmt, rate, layout.mutableGet(),
            static_cast<AVSampleFormat>(decoded->format), decoded->sample_rate, 0, nullptr);
        current_.resampler.reset(raw);
        if (err >= 0)
            err = swr_init(raw);
        if (err < 0)
            return Failure{"cannot resample the sound of '" + input.info().path +
                           "': " + err2str(err)};
        current_.resamplerLayout = layout;
        current_.resamplerRate = decoded->sample_rate;
        current_.resamplerFormat = decoded->format;
    }
    SwrContext *resampler = current_.resampler.get();

    // Place the sound at its time.
    int64_t queued = sound_.total() - current_.firstSample + swr_get_delay(resampler, rate);
    const SoundGap gap = placeSoundPiece(time, queued, !current_.audioStarted, rate);
    current_.audioStarted = true;
    if (auto status = sound_.pushSilence(gap.silence, keepBack()); !status)
        return status;
    if (gap.skip > 0)
        current_.samplesToSkip = gap.skip;

    AVFrameUPtr converted = makeAVFrame();
    converted->format = audio->sample_fmt;
    av_channel_layout_copy(&converted->ch_layout, &audio->ch_layout);
    converted->nb_samples = swr_get_out_samples(resampler, decoded->nb_samples);
    if (converted->nb_samples <= 0)
        return {};
    if (av_frame_get_buffer(converted.get(), 0) < 0)
        return Failure{"out of memory"};
    int got =
        swr_convert(resampler, converted->extended_data, converted->nb_samples,
                    const_cast<const uint8_t **>(decoded->extended_data), decoded->nb_samples);
    if (got < 0)
        return Failure{"cannot resample the sound of '" + input.info().path + "': " + err2str(got)};
    if (auto status = queueConverted(converted->extended_data, got); !status)
        return status;

    if (!input.info().hasVideo) {
        // Sound only: black pictures follow the sound as it comes.
        int64_t due =
            picturesForSound(sound_.total() - current_.firstSample, rate, picture_.frameRate);
        if (auto status = emitVideoUntil(due, black_.get()); !status)
            return status;
    }
    return sound_.encode(keepBack());
}

Status Transcoder::endInput(InputFile &input) {
    const AVCodecContext *audio = output_.audioEncoder();
    if (SwrContext *resampler = current_.resampler.get()) {
        AVFrameUPtr tail = makeAVFrame();
        tail->format = audio->sample_fmt;
        av_channel_layout_copy(&tail->ch_layout, &audio->ch_layout);
        tail->nb_samples = swr_get_out_samples(resampler, 0);
        if (tail->nb_samples > 0) {
            if (av_frame_get_buffer(tail.get(), 0) < 0)
                return Failure{"out of memory"};
            int got = swr_convert(resampler, tail->extended_data, tail->nb_samples, nullptr, 0);
            if (got > 0)
                if (auto status = queueConverted(tail->extended_data, got); !status)
                    return status;
        }
    }

    const double fps = av_q2d(picture_.frameRate);
    double length =
        contentLength(current_.sawVideo ? current_.videoEnd : -1,
                      current_.sawAudio ? current_.audioEnd : -1, current_.longestAudioFrame, fps);
    int64_t frames = std::llround(length * fps);
    if (std::getenv("ASAPI_DEBUG"))
        std::fprintf(stderr, "input %s: video %.4f audio %.4f frames %lld\n",
                     input.info().path.c_str(), current_.videoEnd, current_.audioEnd,
                     static_cast<long long>(frames));
    const AVFrame *last = current_.picture ? current_.picture.get() : black_.get();
    if (auto status = emitVideoUntil(frames, last); !status)
        return status;

    // Sound ends exactly with the pictures, so the next input starts in step.
    int64_t missing = soundToMeetPictures(framesWritten_, sound_.total(),
                                          output_.audioEncoder()->sample_rate, picture_.frameRate);
    if (missing > 0)
        return sound_.pushSilence(missing, keepBack());
    sound_.dropTail(-missing);
    return {};
}

Status Transcoder::emitVideoUntil(int64_t localFrames, const AVFrame *picture) {
    while (framesWritten_ - current_.firstFrame < localFrames) {
        AVFrameUPtr frame(av_frame_clone(picture));
        if (!frame)
            return Failure{"out of memory"};
        frame->pts = framesWritten_;
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        if (auto status = output_.writeVideo(std::move(frame)); !status)
            return status;
        ++framesWritten_;
        if (!current_.hasAudio) {
            // An input without sound: silence keeps pace with the pictures.
            int64_t behind =
                silenceBehindPictures(framesWritten_, sound_.total(),
                                      output_.audioEncoder()->sample_rate, picture_.frameRate);
            if (auto status = sound_.pushSilence(behind, keepBack()); !status)
                return status;
        }
        if (auto status = reportProgress(false); !status)
            return status;
    }
    return {};
}

Status Transcoder::queueConverted(uint8_t *const *data, int samples) {
    int skip = static_cast<int>(std::min<int64_t>(current_.samplesToSkip, samples));
    current_.samplesToSkip -= skip;
    return sound_.push(data, samples, skip);
}

int64_t Transcoder::keepBack() const {
    return soundKeptBack(output_.audioEncoder()->sample_rate, picture_.frameRate);
}

Status Transcoder::reportProgress(bool force) {
    if (g_stopRequested)
        return Failure{"stopped by a signal"};
    if (!force && !progress_.due())
        return {};
    ProgressFigures figures;
    figures.positionSeconds = seconds(framesWritten_);
    figures.frames = framesWritten_;
    figures.totalSeconds = totalSeconds_;
    figures.outputBytes = output_.bytesWritten();
    // A constant quantiser or VBR quality has no bitrate to show.
    auto kbit = [](const AVCodecContext *encoder) {
        return encoder->flags & AV_CODEC_FLAG_QSCALE ? 0
                                                     : static_cast<int>(encoder->bit_rate / 1000);
    };
    figures.videoKbit = kbit(output_.videoEncoder());
    figures.audioKbit = kbit(output_.audioEncoder());
    progress_.print(figures);
    return {};
}

int64_t Transcoder::samplesAt(int64_t frames) const {
    return asapi::samplesAt(frames, output_.audioEncoder()->sample_rate, picture_.frameRate);
}

double Transcoder::seconds(int64_t frames) const {
    return frames / av_q2d(picture_.frameRate);
}

}  // namespace asapi
