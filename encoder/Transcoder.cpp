/*
 * Runs a whole encode in two passes over the inputs. prepare opens each input to survey its stamps
 * and keep its info, and chooses the formats. Where the options leave them open, it takes the
 * frame rate and frame from the first input with pictures. It then configures the output and sets
 * up the chapters, pictures, sound, an optional fader, and either loudness gains or a meter.
 * transcodeAll opens each input again and decodes it packet by packet onto one timeline counted in
 * m_framesWritten. Each decoded picture repeats the one before until it is due, the sound keeps
 * pace after every written picture, and each input ends with its last picture held to its content
 * length and its sound made to meet it.
 */
#include "encoder/Transcoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "encoder/DecodingLoop.h"
#include "encoder/FirstLook.h"
#include "encoder/LoudnessTitle.h"
#include "encoder/Stop.h"

namespace asapi {

namespace {

bool sameFile(const std::string &a, const std::string &b) {
    std::error_code error;
    // The error-code form gives false, not an exception, for a path that cannot be checked, such
    // as an output not yet made.
    return std::filesystem::equivalent(a, b, error);
}

// The first input with pictures gives what the options leave open.
const InputInfo *firstWithPictures(const std::vector<InputInfo> &inputs) {
    auto found = std::find_if(inputs.begin(), inputs.end(),
                              [](const InputInfo &info) { return info.hasVideo; });
    return found == inputs.end() ? nullptr : &*found;
}

std::vector<std::string> chapterTitles(const std::vector<InputInfo> &inputs) {
    std::vector<std::string> titles;
    for (const InputInfo &info : inputs)
        titles.push_back(info.sourceName);
    return titles;
}

// A decoding loop for a stream that the input has; none without the stream.
Expected<std::optional<DecodingLoop>> loopFor(const InputFile &input, AVCodecContext *decoder) {
    // A missing decoder is not a failure: the loop is just absent, and transcodeInput skips
    // flushing it.
    if (!decoder)
        return std::optional<DecodingLoop>();
    auto loop = DecodingLoop::create(input, decoder);
    if (!loop)
        return Failure{loop.error()};
    return std::optional<DecodingLoop>(std::move(loop.value()));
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
    // Any failure from preparing, creating or transcoding discards the output, a stop by signal
    // included.
    if (!status)
        m_output.discard();
    return status;
}

Status Transcoder::prepare() {
    for (const std::string &path : m_options.inputs) {
        // Every input is checked against the output before that input is opened.
        if (sameFile(path, m_options.output))
            return Failure{"the output '" + m_options.output + "' is also an input"};
        // The input is opened here only to be surveyed; transcodeAll opens it again and hands it
        // this survey.
        auto input = m_opener(path);
        if (!input)
            return Failure{input.error()};
        // The lengths that plan the progress and the chapters, and the first stamps, are judged
        // by the stamps' steady progress where a container's length comes from those stamps.
        input->surveyStamps();
        m_inputs.push_back(input->info());
    }
    auto formats = chooseFormats(m_options);
    if (!formats)
        return Failure{"cannot make '" + m_options.output + "': " + formats.error()};
    m_formats = formats.value();

    const InputInfo *source = firstWithPictures(m_inputs);
    std::optional<AVRational> sourceRate;
    std::optional<StoredPicture> sourcePicture;
    if (source) {
        sourceRate = source->frameRate;
        sourcePicture = source->storedPicture();
    }
    // With no input that has pictures, no source rate or picture goes in, and the options decide.
    m_picture.frameRate = chooseFrameRate(sourceRate, m_options);
    const FrameShape frame = chooseFrame(sourcePicture, m_options);
    m_picture.width = frame.width;
    m_picture.height = frame.height;
    m_picture.sampleAspect = frame.sampleAspect;

    if (auto status = m_output.configure(m_options, m_formats, m_picture); !status)
        return status;
    // The frame rate that the video encoder settled on may differ (MPEG-1/2 know a few only).
    m_picture.frameRate = m_output.videoEncoder()->framerate;
    // Planned after configure, since the length in frames depends on the rate the encoder settled
    // on.
    m_totalSeconds = timelineSeconds(plannedEnds(), m_picture.frameRate);

    // The chapters and the sound both need the settled frame rate, so they follow configure.
    if (auto status = prepareChapters(); !status)
        return status;
    if (auto status = m_pictures.init(m_output.videoEncoder(), m_options.output); !status)
        return status;
    if (auto status = m_sound.init(m_picture.frameRate); !status)
        return status;
    // The fader runs only with more than one input, for a single input has no joints to fade. It
    // writes the pictures it passes on straight to the output.
    if (m_options.fadeJoints && m_options.inputs.size() > 1) {
        // Faded toward the black of the program's own empty pictures and bars.
        const AVCodecContext *video = m_output.videoEncoder();
        m_fader.emplace(
            m_picture.frameRate, video->color_range, m_options.output,
            [this](AVFrameUPtr picture) { return m_output.writeVideo(std::move(picture)); });
        m_sound.fadeJoints();
    }
    // A file for people gets a gain per input before encoding. An intermediate instead measures
    // its own output, and transcodeAll records the result once the output is finished.
    if (!m_options.evenLoudness)
        return {};
    if (!m_options.intermediate)
        return chooseGains();
    const AVCodecContext *audio = m_output.audioEncoder();
    auto meter = LoudnessMeter::create(audio->ch_layout, audio->sample_rate);
    if (!meter)
        return Failure{"cannot measure the loudness of '" + m_options.output +
                       "': " + meter.error()};
    m_meter.emplace(std::move(meter.value()));
    m_sound.measureWith(&*m_meter);
    return {};
}

Status Transcoder::chooseGains() {
    // One entry per input, in input order; an input without sound has none.
    std::vector<std::optional<Loudness>> measured;
    for (size_t i = 0; i < m_inputs.size(); ++i) {
        const InputInfo &info = m_inputs[i];
        // An input without sound gets silence, which no gain changes.
        if (!info.hasAudio) {
            measured.emplace_back();
        } else if (info.recordedLoudness && !trimOf(i).cuts()) {
            // What an intermediate recorded is its whole sound's; a cut one is measured anew.
            measured.push_back(info.recordedLoudness);
        } else {
            // Measured anew from a fresh opening of the input, in the output's channel layout and
            // within its trim.
            auto input = m_opener(info.path);
            if (!input)
                return Failure{input.error()};
            auto loudness =
                measureAtFirstLook(input.value(), m_output.audioEncoder()->ch_layout, trimOf(i));
            if (!loudness)
                return Failure{loudness.error()};
            measured.push_back(loudness.value());
        }
    }
    const std::vector<double> gains = evenLoudnessGains(measured);
    m_gains.clear();
    for (size_t i = 0; i < gains.size(); ++i) {
        // The gains are in dB, as the debug line prints them; m_gains holds each one's factor.
        m_gains.push_back(gainFactor(gains[i]));
        // Any value of ASAPI_DEBUG turns this report on, and only measured inputs are reported.
        if (std::getenv("ASAPI_DEBUG") && measured[i])
            std::fprintf(stderr, "input %s: %s, gain %.2f dB\n", m_inputs[i].path.c_str(),
                         titleWithLoudness({}, *measured[i]).c_str(), gains[i]);
    }
    return {};
}

Status Transcoder::prepareChapters() {
    // An intermediate carries its source's name to the join, whose command line names only the
    // intermediates.
    if (m_options.intermediate)
        return m_output.nameSource(m_inputs.front().sourceName);
    // E.g. inputs of 100 and 50 frames give {0, 100, 150}: 150 is the end, and the rest are the
    // chapters' starts. These are only planned; transcodeAll places the chapters again at the
    // joints actually reached.
    std::vector<int64_t> joints = plannedJoints(plannedEnds(), m_picture.frameRate);
    const int64_t end = joints.back();
    joints.pop_back();
    return m_output.planChapters(chaptersAt(chapterTitles(m_inputs), joints, end));
}

Status Transcoder::transcodeAll() {
    // The forced report at 0 also ends the run at once if a stop was asked for.
    if (auto status = reportProgress(true); !status)
        return status;
    for (size_t i = 0; i < m_options.inputs.size(); ++i) {
        // Reopened from its path; takeSurvey gives it the stamps judged while preparing.
        auto input = m_opener(m_options.inputs[i]);
        if (!input)
            return Failure{input.error()};
        input->takeSurvey(m_inputs[i]);
        if (auto status = input->openDecoders(); !status)
            return status;
        // The gain is 1 when no gains were chosen.
        if (auto status =
                transcodeInput(input.value(), trimOf(i), i < m_gains.size() ? m_gains[i] : 1.0);
            !status)
            return status;
    }
    // The fader finishes before the sound, and the sound before the output. Chapters go at the
    // joints reached, not at the planned ones, and loudness is recorded only after the output has
    // finished.
    if (m_fader)
        if (auto status = m_fader->finish(m_framesWritten); !status)
            return status;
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

Status Transcoder::transcodeInput(InputFile &input, const Trim &trim, double gain) {
    // outsideSpan reads this trim for each decoded frame of the input.
    m_trim = trim;
    input.cutAt(trim.start);
    // The input's first frame on the output timeline; emitVideoUntil counts due frames from it.
    m_firstFrame = m_framesWritten;
    m_joints.push_back(m_firstFrame);
    if (m_fader)
        m_fader->startInput(m_firstFrame);
    m_pictures.startInput();
    m_sound.startInput(input, m_framesWritten, gain);

    auto pictures = loopFor(input, input.videoDecoder());
    if (!pictures)
        return Failure{pictures.error()};
    auto sound = loopFor(input, input.audioDecoder());
    if (!sound)
        return Failure{sound.error()};
    AVPacketUPtr packet = makeAVPacket();
    if (!packet)
        return Failure{"cannot read '" + input.info().path + "': out of memory"};
    const DecodingLoop::FrameReady toPictures = [&](AVFrame *decoded) {
        return takePicture(input, decoded);
    };
    const DecodingLoop::FrameReady toSound = [&](AVFrame *decoded) {
        return takeSound(input, decoded);
    };

    // With a span's end, reading stops once every stream is well past it: no picture that the
    // decoder still reorders, and no sound, can then fall inside.
    constexpr double kReadPastEnd = 2;
    // An absent stream counts as past from the start, so with a span end the loop waits only for
    // the streams the input has. Without a span length, it reads to the end of the file.
    bool picturesPast = !input.videoDecoder();
    bool soundPast = !input.audioDecoder();
    while (!(trim.length && picturesPast && soundPast)) {
        ReadResult read = input.read(packet.get());
        // A cut file simply ends early: what came before is kept.
        if (read.status == ReadStatus::End)
            break;
        if (read.status == ReadStatus::Failed)
            return Failure{read.reason};
        if (trim.length && packet->pts != AV_NOPTS_VALUE) {
            const AVStream *stream = input.format()->streams[packet->stream_index];
            // E.g. with a 10 s span, a packet at 12.5 s from the input's start is past, while one
            // at 11.9 s is not.
            const double time = packet->pts * av_q2d(stream->time_base) - input.startSeconds();
            const bool past = time > *trim.lengthSeconds() + kReadPastEnd;
            if (packet->stream_index == input.videoIndex())
                picturesPast = picturesPast || past;
            else if (packet->stream_index == input.audioIndex())
                soundPast = soundPast || past;
        }
        Status status;
        // Packets of any other stream are not decoded, and status stays a success.
        if (packet->stream_index == input.videoIndex())
            status = pictures.value()->decode(packet.get(), toPictures);
        else if (packet->stream_index == input.audioIndex())
            status = sound.value()->decode(packet.get(), toSound);
        av_packet_unref(packet.get());
        if (!status)
            return status;
    }
    // An empty packet flushes each decoder of the frames it still holds.
    if (pictures.value())
        if (auto status = pictures.value()->decode(nullptr, toPictures); !status)
            return status;
    if (sound.value())
        if (auto status = sound.value()->decode(nullptr, toSound); !status)
            return status;
    return endInput(input);
}

bool Transcoder::outsideSpan(const InputFile &input, int stream, const AVFrame *decoded) const {
    // Nothing is outside the span without a cut or without a timestamp.
    if (!m_trim.cuts() || decoded->best_effort_timestamp == AV_NOPTS_VALUE)
        return false;
    const AVStream *from = input.format()->streams[stream];
    const double time =
        decoded->best_effort_timestamp * av_q2d(from->time_base) - input.startSeconds();
    // A picture lasts until the next one, at the source's rate; one shown at the span's start is
    // its first. Sound from before the start is cut to the sample where it is placed.
    double length = 0;
    if (stream == input.audioIndex())
        length = decoded->nb_samples / double(decoded->sample_rate);
    else if (isUsableRate(input.info().frameRate))
        length = 1 / av_q2d(input.info().frameRate);
    // A frame is outside only once it ends at or before the span's start: e.g. a picture at -0.02
    // s from a 30 fps source lasts until about 0.013 s, so it is kept.
    if (time + length <= 0)
        return true;
    // At the far end, a frame is outside from the span's length on, whatever its own length.
    return m_trim.length && time >= *m_trim.lengthSeconds();
}

Status Transcoder::takePicture(InputFile &input, AVFrame *decoded) {
    if (outsideSpan(input, input.videoIndex(), decoded))
        return {};
    auto due = m_pictures.take(input, decoded);
    if (!due)
        return Failure{due.error()};
    // The picture before lasts until this one is due: pictures repeat or drop to hold the output
    // rate.
    if (auto status = emitVideoUntil(due.value(), m_pictures.shown()); !status)
        return status;
    // When the output already held `due` frames of this input, nothing was written above, and the
    // picture before drops.
    m_pictures.advance();
    return {};
}

Status Transcoder::takeSound(InputFile &input, AVFrame *decoded) {
    if (outsideSpan(input, input.audioIndex(), decoded))
        return {};
    // The pictures beside it tell a stretch of lost sound from a jump in its stamps.
    std::optional<double> picturesAt;
    if (m_pictures.sawPictures())
        picturesAt = m_pictures.picturesEnd();
    auto queued = m_sound.take(input, decoded, picturesAt);
    if (!queued)
        return Failure{queued.error()};
    // A piece that queued nothing needs neither black pictures nor encoding.
    if (!queued.value())
        return {};
    if (!input.info().hasVideo) {
        // Sound only: black pictures follow the sound as it comes.
        int64_t due = picturesForSound(m_sound.inputSamples(), m_output.audioEncoder()->sample_rate,
                                       m_picture.frameRate);
        // E.g. 48000 samples at 48 kHz and 25 fps make 25 black pictures due.
        if (auto status = emitVideoUntil(due, m_pictures.black()); !status)
            return status;
    }
    return m_sound.encode();
}

Status Transcoder::endInput(InputFile &input) {
    // Drained before soundEnd is read below.
    if (auto status = m_sound.drain(); !status)
        return status;

    // The last picture and sound piece kept may reach past the span's end; the span ends there.
    const Trim untilEnd{0, m_trim.length};
    const StreamEnds ends =
        trimmedEnds({m_pictures.sawPictures() ? m_pictures.picturesEnd() : -1,
                     m_sound.sawSound() ? m_sound.soundEnd() : -1, m_sound.longestFrameSeconds()},
                    untilEnd);
    // A stream never seen counts as -1. E.g. pictures ending at 10.0 s and sound at 10.02 s, with
    // 0.024 s sound frames at 25 fps: 10.02 < 10 + 0.04 + 0.048, so the pictures give the length
    // and 250 frames are due.
    const int64_t frames = inputFrames(ends, m_picture.frameRate);
    if (std::getenv("ASAPI_DEBUG"))
        std::fprintf(stderr, "input %s: video %.4f audio %.4f frames %lld\n",
                     input.info().path.c_str(), m_pictures.picturesEnd(), m_sound.soundEnd(),
                     static_cast<long long>(frames));
    // The last picture holds until the input's full length is written.
    if (auto status = emitVideoUntil(frames, m_pictures.last()); !status)
        return status;

    // The sound is then measured against the output's whole frame count so far.
    return m_sound.meetPictures(m_framesWritten);
}

Status Transcoder::emitVideoUntil(int64_t localFrames, const AVFrame *picture) {
    // localFrames counts from the input's first frame: e.g. with m_firstFrame 100 and 25 frames
    // due, pictures are written until 125 exist.
    while (m_framesWritten - m_firstFrame < localFrames) {
        // The clone refers to the same picture data; only its stamp and type change.
        AVFrameUPtr frame(av_frame_clone(picture));
        if (!frame)
            return Failure{"cannot encode the video of '" + m_options.output + "': out of memory"};
        frame->pts = m_framesWritten;
        // No picture type is carried over from the decoder, so the encoder picks its own.
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        if (auto status = writePicture(std::move(frame)); !status)
            return status;
        ++m_framesWritten;
        // The sound keeps pace after every picture, and a stop shows at the next report.
        if (auto status = m_sound.keepPace(m_framesWritten); !status)
            return status;
        if (auto status = reportProgress(false); !status)
            return status;
    }
    return {};
}

Status Transcoder::writePicture(AVFrameUPtr picture) {
    // When a fader exists, every picture passes through it.
    if (m_fader)
        return m_fader->write(std::move(picture));
    return m_output.writeVideo(std::move(picture));
}

Status Transcoder::reportProgress(bool force) {
    // Checked before the due test, so a stop is seen on every call.
    if (g_stopRequested)
        return Failure{"stopped by a signal while writing '" + m_options.output + "'"};
    if (!force && !m_progress.due())
        return {};
    ProgressFigures figures;
    figures.positionSeconds = secondsAt(m_framesWritten, m_picture.frameRate);
    figures.frames = m_framesWritten;
    figures.totalSeconds = m_totalSeconds;
    figures.outputBytes = m_output.bytesWritten();
    // A constant quantiser or VBR quality has no bitrate to show.
    auto kbit = [](const AVCodecContext *encoder) {
        // E.g. 192000 bit/s shows as 192.
        return encoder->flags & AV_CODEC_FLAG_QSCALE ? 0
                                                     : static_cast<int>(encoder->bit_rate / 1000);
    };
    figures.videoKbit = kbit(m_output.videoEncoder());
    figures.audioKbit = kbit(m_output.audioEncoder());
    m_progress.print(figures);
    return {};
}

std::vector<StreamEnds> Transcoder::plannedEnds() const {
    // One entry per input, each cut to its trim.
    std::vector<StreamEnds> ends;
    for (size_t i = 0; i < m_inputs.size(); ++i)
        ends.push_back(trimmedEnds(m_inputs[i].streamEnds(), trimOf(i)));
    return ends;
}

const Trim &Transcoder::trimOf(size_t input) const {
    // An input beyond the trims given takes the whole file; the static keeps the returned
    // reference valid.
    static const Trim kWhole;
    return input < m_options.trims.size() ? m_options.trims[input] : kWhole;
}

}  // namespace asapi
