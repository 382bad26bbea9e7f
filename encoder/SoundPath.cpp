/*
 * Carries each input's decoded sound through that input's own resampler into the shared
 * SoundQueue, putting every piece at its place on the output timeline. startInput resets the
 * per-input state. take then corrects each piece's stamp, resamples the piece, pads or skips to
 * reach its time and queues it. drain, meetPictures and finish close the input and then the
 * output. keepBack, the number of samples held back from encoding, includes the fade hold-back
 * once fadeJoints has set it.
 */
#include "encoder/SoundPath.h"

#include <algorithm>
#include <optional>

#include "encoder/SampleFormats.h"
#include "encoder/SoundPlacement.h"
#include "encoder/Stamps.h"

namespace asapi {

Status SoundPath::init(AVRational frameRate) {
    // Stored so that startInput and keepBack count with the video encoder's rate instead of the
    // default of 25/1.
    m_frameRate = frameRate;
    return m_queue.init();
}

void SoundPath::fadeJoints() {
    JointFade fade(m_output.audioEncoder()->sample_rate);
    m_fadeHoldBack = fade.holdBack();
    m_queue.fadeJoints(std::move(fade));
}

void SoundPath::startInput(const InputFile &input, int64_t framesWritten, double gain) {
    // Replacing the whole Input frees the previous input's resampler and clears every value used
    // to judge stamps.
    m_input = Input{};
    m_input.path = input.info().path;
    m_input.gain = gain;
    m_input.firstSample =
        samplesAt(framesWritten, m_output.audioEncoder()->sample_rate, m_frameRate);
    m_input.hasSound = input.info().hasAudio;
    m_queue.startInput(m_input.firstSample);
}

Expected<bool> SoundPath::take(const InputFile &input,
                               const AVFrame *decoded,
                               std::optional<double> picturesAt) {
    const AVStream *stream = input.format()->streams[input.audioIndex()];
    const AVCodecContext *audio = m_output.audioEncoder();
    const int rate = audio->sample_rate;
    // An intermediate's sound starts with its encoder's priming, which the decoder gives out as
    // sound: every sample is that much later than its picture.
    const double priming = input.info().audioPriming / double(decoded->sample_rate);
    std::optional<double> stamp;
    if (decoded->best_effort_timestamp != AV_NOPTS_VALUE)
        stamp = decoded->best_effort_timestamp * av_q2d(stream->time_base) - input.startSeconds();
    const double length = decoded->nb_samples / double(decoded->sample_rate);
    // The first piece is judged by where the sound's steady progress begins, where known.
    const std::optional<double> begins = input.steadyBegins(input.audioIndex());
    // When the first piece's stamp, less priming, is not at that beginning, the piece is moved
    // there with priming added back.
    if (stamp && !m_input.sawSound && begins && !standsAtBegin(*stamp - priming, *begins))
        stamp = *begins + priming;
    // Later pieces are judged in time without priming, against the previous piece's start and
    // length, and any shift left by a jump in the stamps carries on to the next piece.
    if (stamp && m_input.sawSound) {
        const JudgedStamp judged = judgeStamp(m_input.lastStart, m_input.lastLength,
                                              *stamp - priming, m_input.shift, picturesAt);
        stamp = judged.time + priming;
        m_input.shift = judged.shift;
    }
    const double time = soundPieceStart(stamp, priming, input.info().durationSeconds,
                                        m_input.soundEnd, !m_input.sawSound);
    m_input.lastStart = time;
    m_input.lastLength = length;
    // soundEnd only grows, so a piece stamped earlier than one before it never pulls the end back.
    m_input.soundEnd = std::max(m_input.soundEnd, time + length);
    m_input.sawSound = true;
    m_input.longestFrame = std::max(m_input.longestFrame, length);

    if (auto status = resampleFor(decoded); !status)
        return Failure{status.error()};
    SwrContext *resampler = m_input.resampler.get();

    // Place the sound at its time.
    int64_t queued = inputSamples() + swr_get_delay(resampler, rate);
    const SoundGap gap = placeSoundPiece(time, queued, !m_input.started, rate);
    m_input.started = true;
    // Silence goes in before this piece. A piece that starts too early instead has its first
    // samples skipped after resampling, in queueConverted.
    if (auto status = m_queue.pushSilence(gap.silence, keepBack()); !status)
        return Failure{status.error()};
    if (gap.skip > 0)
        m_input.samplesToSkip = gap.skip;

    AVFrameUPtr converted = makeAVFrame();
    if (!converted)
        return Failure{resampleFailure() + "out of memory"};
    converted->format = audio->sample_fmt;
    if (int err = av_channel_layout_copy(&converted->ch_layout, &audio->ch_layout); err < 0)
        return Failure{resampleFailure() + err2str(err)};
    converted->nb_samples = swr_get_out_samples(resampler, decoded->nb_samples);
    // No room means nothing comes out yet, and false tells the caller there is nothing new to
    // encode.
    if (converted->nb_samples <= 0)
        return false;
    if (int err = av_frame_get_buffer(converted.get(), 0); err < 0)
        return Failure{resampleFailure() + err2str(err)};
    int got =
        swr_convert(resampler, converted->extended_data, converted->nb_samples,
                    const_cast<const uint8_t **>(decoded->extended_data), decoded->nb_samples);
    if (got < 0)
        return Failure{resampleFailure() + err2str(got)};
    if (auto status = queueConverted(converted->extended_data, got); !status)
        return Failure{status.error()};
    return true;
}

// A new resampler for the input's first piece of sound, and again whenever its rate, sample
// format or channels change on the way.
Status SoundPath::resampleFor(const AVFrame *decoded) {
    const AVCodecContext *audio = m_output.audioEncoder();
    auto soundLayout = ChannelLayout::ofSound(decoded);
    if (!soundLayout)
        return Failure{resampleFailure() + soundLayout.error()};
    ChannelLayout &layout = soundLayout.value();
    // Example: a stream that switches from 44100 to 48000 Hz partway fails the rate check and gets
    // a new resampler. A stream that stays the same keeps the old resampler and the samples it
    // holds.
    if (m_input.resampler && m_input.resamplerRate == decoded->sample_rate &&
        m_input.resamplerFormat == decoded->format && m_input.resamplerLayout == layout)
        return {};
    SwrContext *raw = nullptr;
    // The 5.x signature takes the layouts without const.
    auto outLayout = ChannelLayout::copyOf(audio->ch_layout);
    if (!outLayout)
        return Failure{resampleFailure() + outLayout.error()};
    int err = swr_alloc_set_opts2(
        &raw, outLayout->mutableGet(), audio->sample_fmt, audio->sample_rate, layout.mutableGet(),
        static_cast<AVSampleFormat>(decoded->format), decoded->sample_rate, 0, nullptr);
    // Owned at once, so a failed swr_init still frees the context. The recorded rate, format and
    // layout change only on success, so the next piece tries again.
    m_input.resampler.reset(raw);
    if (err >= 0)
        err = swr_init(raw);
    if (err < 0)
        return Failure{resampleFailure() + err2str(err)};
    m_input.resamplerLayout = std::move(layout);
    m_input.resamplerRate = decoded->sample_rate;
    m_input.resamplerFormat = decoded->format;
    return {};
}

Status SoundPath::encode() {
    return m_queue.encode(keepBack());
}

Status SoundPath::keepPace(int64_t framesWritten) {
    // An input with a sound stream is kept in step by its own pieces and by meetPictures, even
    // when that stream never decodes.
    if (m_input.hasSound)
        return {};
    int64_t behind = silenceBehindPictures(framesWritten, m_queue.total(),
                                           m_output.audioEncoder()->sample_rate, m_frameRate);
    return m_queue.pushSilence(behind, keepBack());
}

Status SoundPath::drain() {
    SwrContext *resampler = m_input.resampler.get();
    if (!resampler)
        return {};
    const AVCodecContext *audio = m_output.audioEncoder();
    AVFrameUPtr tail = makeAVFrame();
    if (!tail)
        return Failure{resampleFailure() + "out of memory"};
    tail->format = audio->sample_fmt;
    if (int err = av_channel_layout_copy(&tail->ch_layout, &audio->ch_layout); err < 0)
        return Failure{resampleFailure() + err2str(err)};
    tail->nb_samples = swr_get_out_samples(resampler, 0);
    if (tail->nb_samples <= 0)
        return {};
    if (int err = av_frame_get_buffer(tail.get(), 0); err < 0)
        return Failure{resampleFailure() + err2str(err)};
    int got = swr_convert(resampler, tail->extended_data, tail->nb_samples, nullptr, 0);
    if (got < 0)
        return Failure{resampleFailure() + err2str(got)};
    if (got > 0)
        return queueConverted(tail->extended_data, got);
    return {};
}

Status SoundPath::meetPictures(int64_t framesWritten) {
    int64_t missing = soundToMeetPictures(framesWritten, m_queue.total(),
                                          m_output.audioEncoder()->sample_rate, m_frameRate);
    if (missing > 0)
        return m_queue.pushSilence(missing, keepBack());
    // When the sound runs past the pictures, missing is negative and that many samples are cut
    // from the end.
    return m_queue.dropTail(-missing);
}

Status SoundPath::finish() {
    return m_queue.finish();
}

Status SoundPath::queueConverted(uint8_t *const *data, int samples) {
    // A skip can run over several pieces: a skip of 1500 with a piece of 1024 samples drops all
    // 1024 and leaves 476 for the next piece.
    int skip = static_cast<int>(std::min<int64_t>(m_input.samplesToSkip, samples));
    m_input.samplesToSkip -= skip;
    const AVCodecContext *audio = m_output.audioEncoder();
    // Only the input's own sound: the silence around it is no part of its loudness.
    applyGain(data, samples, audio->ch_layout.nb_channels, audio->sample_fmt, m_input.gain);
    if (m_meter)
        if (auto status = m_meter->add(data, skip, samples - skip, audio->sample_fmt); !status)
            return Failure{"cannot measure the loudness of '" + m_output.path() +
                           "': " + status.error()};
    return m_queue.push(data, samples, skip);
}

std::string SoundPath::resampleFailure() const {
    return "cannot resample the sound of '" + m_input.path + "': ";
}

int64_t SoundPath::keepBack() const {
    // Every encode and silence push keeps this many samples back. Without fadeJoints the hold-back
    // is 0, and only the usual amount is kept.
    return soundKeptBack(m_output.audioEncoder()->sample_rate, m_frameRate) + m_fadeHoldBack;
}

}  // namespace asapi
