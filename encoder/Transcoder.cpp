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

// The first input with pictures gives what the options leave open.
const InputInfo *firstWithPictures(const std::vector<InputInfo> &inputs) {
    auto found = std::find_if(inputs.begin(), inputs.end(),
                              [](const InputInfo &info) { return info.hasVideo; });
    return found == inputs.end() ? nullptr : &*found;
}

}  // namespace

double contentLength(double videoEnd, double audioEnd, double audioFrameSeconds, double fps) {
    // Sound that runs on past the pictures by less than a frame plus its codec's priming and
    // padding (up to two of its own frames) is not content: the pictures give the length.
    if (videoEnd >= 0 && (audioEnd < 0 || audioEnd < videoEnd + 1 / fps + 2 * audioFrameSeconds))
        return videoEnd;
    return std::max({videoEnd, audioEnd, 0.0});
}

std::vector<int64_t> plannedJoints(const std::vector<InputInfo> &inputs, AVRational frameRate) {
    const double fps = av_q2d(frameRate);
    std::vector<int64_t> joints{0};
    for (const InputInfo &info : inputs) {
        double length =
            contentLength(info.videoSeconds, info.audioSeconds, info.audioFrameSeconds, fps);
        joints.push_back(joints.back() + std::llround(length * fps));
    }
    return joints;
}

double timelineSeconds(const std::vector<InputInfo> &inputs, AVRational frameRate) {
    return plannedJoints(inputs, frameRate).back() / av_q2d(frameRate);
}

namespace {

std::vector<std::string> chapterTitles(const std::vector<InputInfo> &inputs) {
    std::vector<std::string> titles;
    for (const InputInfo &info : inputs)
        titles.push_back(info.sourceName);
    return titles;
}

}  // namespace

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

    const InputInfo *source = firstWithPictures(m_inputs);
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
    m_totalSeconds = timelineSeconds(m_inputs, m_picture.frameRate);

    if (auto status = prepareChapters(); !status)
        return status;
    if (auto status = m_pictures.init(m_output.videoEncoder()); !status)
        return status;
    if (auto status = m_sound.init(m_picture.frameRate); !status)
        return status;
    if (!m_options.evenLoudness)
        return {};
    if (!m_options.intermediate)
        return chooseGains();
    const AVCodecContext *audio = m_output.audioEncoder();
    auto meter = LoudnessMeter::create(audio->ch_layout, audio->sample_rate);
    if (!meter)
        return Failure{meter.error()};
    m_meter.emplace(std::move(meter.value()));
    m_sound.measureWith(&*m_meter);
    return {};
}

Status Transcoder::chooseGains() {
    std::vector<std::optional<Loudness>> measured;
    for (const InputInfo &info : m_inputs) {
        // An input without sound gets silence, which no gain changes.
        if (!info.hasAudio) {
            measured.emplace_back();
        } else if (info.recordedLoudness) {
            measured.push_back(info.recordedLoudness);
        } else {
            auto loudness = measureInput(info.path);
            if (!loudness)
                return Failure{loudness.error()};
            measured.push_back(loudness.value());
        }
    }
    const std::vector<double> gains = evenLoudnessGains(measured);
    m_gains.clear();
    for (size_t i = 0; i < gains.size(); ++i) {
        m_gains.push_back(std::pow(10.0, gains[i] / 20));
        if (std::getenv("ASAPI_DEBUG") && measured[i])
            std::fprintf(stderr, "input %s: %s, gain %.2f dB\n", m_inputs[i].path.c_str(),
                         titleWithLoudness({}, *measured[i]).c_str(), gains[i]);
    }
    return {};
}

Expected<Loudness> Transcoder::measureInput(const std::string &path) {
    auto input = m_opener(path);
    if (!input)
        return Failure{input.error()};
    if (auto status = input->openSoundDecoder(); !status)
        return Failure{status.error()};
    SoundMeasure measure(m_output.audioEncoder()->ch_layout);
    m_firstLook = &measure;
    struct Done {
        SoundMeasure *&firstLook;
        ~Done() { firstLook = nullptr; }
    } done{m_firstLook};
    while (true) {
        if (g_stopRequested)
            return Failure{"stopped by a signal"};
        int err = 0;
        ReadResult read = input->read(m_packet.get(), &err);
        if (read == ReadResult::End)
            break;
        if (read == ReadResult::Failed)
            return Failure{"cannot read '" + path + "': " + err2str(err)};
        Status status;
        if (m_packet->stream_index == input->audioIndex())
            status = decodeAudio(input.value(), m_packet.get());
        av_packet_unref(m_packet.get());
        if (!status)
            return Failure{status.error()};
    }
    if (auto status = decodeAudio(input.value(), nullptr); !status)
        return Failure{status.error()};
    return measure.result();
}

Status Transcoder::takeMeasured(InputFile &, AVFrame *decoded) {
    return m_firstLook->add(decoded);
}

Status Transcoder::prepareChapters() {
    // An intermediate carries its source's name to the join, whose command line names only the
    // intermediates.
    if (m_options.intermediate)
        return m_output.nameSource(m_inputs.front().sourceName);
    std::vector<int64_t> joints = plannedJoints(m_inputs, m_picture.frameRate);
    const int64_t end = joints.back();
    joints.pop_back();
    return m_output.planChapters(chaptersAt(chapterTitles(m_inputs), joints, end));
}

Status Transcoder::transcodeAll() {
    if (auto status = reportProgress(true); !status)
        return status;
    for (size_t i = 0; i < m_options.inputs.size(); ++i) {
        auto input = m_opener(m_options.inputs[i]);
        if (!input)
            return Failure{input.error()};
        if (auto status = input->openDecoders(); !status)
            return status;
        if (auto status = transcodeInput(input.value(), i < m_gains.size() ? m_gains[i] : 1.0);
            !status)
            return status;
    }
    if (auto status = m_sound.finish(); !status)
        return status;
    if (!m_options.intermediate) {
        const auto chapters = chaptersAt(chapterTitles(m_inputs), m_joints, m_framesWritten);
        if (auto status = m_output.placeChapters(chapters); !status)
            return status;
    }
    if (auto status = m_output.finish(); !status)
        return status;
    if (m_meter)
        if (auto status = m_output.recordLoudness(m_meter->result()); !status)
            return status;
    return reportProgress(true);
}

Status Transcoder::transcodeInput(InputFile &input, double gain) {
    m_firstFrame = m_framesWritten;
    m_joints.push_back(m_firstFrame);
    m_pictures.startInput();
    m_sound.startInput(input, m_framesWritten, gain);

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
    return decode(input, input.audioDecoder(), packet,
                  m_firstLook ? &Transcoder::takeMeasured : &Transcoder::takeSound);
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
    auto due = m_pictures.take(input, decoded);
    if (!due)
        return Failure{due.error()};
    // The picture before lasts until this one is due: pictures repeat or drop to hold the output
    // rate.
    if (auto status = emitVideoUntil(due.value(), m_pictures.shown()); !status)
        return status;
    m_pictures.advance();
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
        if (auto status = emitVideoUntil(due, m_pictures.black()); !status)
            return status;
    }
    return m_sound.encode();
}

Status Transcoder::endInput(InputFile &input) {
    if (auto status = m_sound.drain(); !status)
        return status;

    const double fps = av_q2d(m_picture.frameRate);
    double length = contentLength(m_pictures.sawPictures() ? m_pictures.picturesEnd() : -1,
                                  m_sound.sawSound() ? m_sound.soundEnd() : -1,
                                  m_sound.longestFrameSeconds(), fps);
    int64_t frames = std::llround(length * fps);
    if (std::getenv("ASAPI_DEBUG"))
        std::fprintf(stderr, "input %s: video %.4f audio %.4f frames %lld\n",
                     input.info().path.c_str(), m_pictures.picturesEnd(), m_sound.soundEnd(),
                     static_cast<long long>(frames));
    if (auto status = emitVideoUntil(frames, m_pictures.last()); !status)
        return status;

    return m_sound.meetPictures(m_framesWritten);
}

Status Transcoder::emitVideoUntil(int64_t localFrames, const AVFrame *picture) {
    while (m_framesWritten - m_firstFrame < localFrames) {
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
