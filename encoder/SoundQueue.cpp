/*
 * Holds the output's sound in an audio FIFO, in the encoder's own format, between the callers that
 * push samples or silence and the audio encoder. Until finish, the encoder gets only whole frames
 * of audioFrameSize. init must run first, since every other call uses the FIFO it allocates.
 * encode first drains any priming still due to give way, then sends frames while more than
 * `keepBack` samples would stay behind, so that dropTail can still cut an input's tail. m_encoded
 * counts the samples sent or drained as priming; together with what waits it is total(), the
 * timeline position that send stamps frames and fades by.
 */
#include "encoder/SoundQueue.h"

#include "encoder/SampleFormats.h"
#include "encoder/SoundPlacement.h"

#include <algorithm>
#include <vector>

namespace asapi {

namespace {

// Silence goes in pieces of this many samples from one reused frame, so that a long gap never
// needs a buffer its own length.
constexpr int kSilenceChunk = 4096;

}  // namespace

Status SoundQueue::init() {
    const AVCodecContext *audio = m_output.audioEncoder();
    m_fifo.reset(av_audio_fifo_alloc(audio->sample_fmt, audio->ch_layout.nb_channels, 1));
    if (!m_fifo)
        return Failure{failure() + "out of memory"};
    // The priming left to give way: encode drains this many samples from the head of the sound
    // before it sends any.
    m_primingLeft = m_output.audioPriming();
    return {};
}

void SoundQueue::startInput(int64_t sample) {
    if (m_fade)
        m_fade->startInput(sample);
}

int64_t SoundQueue::total() const {
    // Drained priming is already in m_encoded, so total() counts it as sound on the timeline.
    return m_encoded + av_audio_fifo_size(m_fifo.get());
}

std::string SoundQueue::failure() const {
    return "cannot encode the audio of '" + m_output.path() + "': ";
}

Expected<AVFrameUPtr> SoundQueue::makeFrame(int samples) const {
    const AVCodecContext *audio = m_output.audioEncoder();
    AVFrameUPtr frame = makeAVFrame();
    if (!frame)
        return Failure{failure() + "out of memory"};
    frame->format = audio->sample_fmt;
    if (int err = av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout); err < 0)
        return Failure{failure() + err2str(err)};
    frame->sample_rate = audio->sample_rate;
    frame->nb_samples = samples;
    if (int err = av_frame_get_buffer(frame.get(), 0); err < 0)
        return Failure{failure() + err2str(err)};
    return frame;
}

// A `skip` at or beyond `samples` adds nothing. Planar audio has one plane per channel, each
// advanced by skip times the sample size. Packed audio has one plane whose step holds every
// channel: e.g. 10 skipped stereo 16-bit samples advance it 10 * 2 * 2 = 40 bytes.
Status SoundQueue::push(uint8_t *const *data, int samples, int skip) {
    if (skip >= samples)
        return {};
    const AVCodecContext *audio = m_output.audioEncoder();
    const int channels = audio->ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(audio->sample_fmt);
    const int bytes = av_get_bytes_per_sample(audio->sample_fmt) * (planar ? 1 : channels);
    std::vector<uint8_t *> planes(planar ? channels : 1);
    for (size_t i = 0; i < planes.size(); ++i)
        planes[i] = data[i] + static_cast<ptrdiff_t>(skip) * bytes;
    if (av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void **>(planes.data()),
                            samples - skip) < samples - skip)
        return Failure{failure() + "out of memory"};
    return {};
}

Status SoundQueue::pushSilence(int64_t samples, int64_t keepBack) {
    if (samples <= 0)
        return {};
    auto made = makeFrame(kSilenceChunk);
    if (!made)
        return Failure{made.error()};
    const AVFrameUPtr &silence = made.value();
    const AVCodecContext *audio = m_output.audioEncoder();
    av_samples_set_silence(silence->extended_data, 0, kSilenceChunk, audio->ch_layout.nb_channels,
                           audio->sample_fmt);
    while (samples > 0) {
        int chunk = static_cast<int>(std::min<int64_t>(samples, kSilenceChunk));
        if (auto status = push(silence->extended_data, chunk); !status)
            return status;
        samples -= chunk;
        // Long silence must not pile up in memory.
        if (auto status = encode(keepBack); !status)
            return status;
    }
    return {};
}

Status SoundQueue::dropTail(int64_t samples) {
    // The FIFO is read or drained only from its head, so the samples kept are read out, the FIFO
    // is emptied and they are written back. E.g. with 3000 waiting and 500 cut, the first 2500
    // come back. Cutting at least all that waits just empties it.
    const int size = av_audio_fifo_size(m_fifo.get());
    const int keep = static_cast<int>(std::max<int64_t>(0, size - samples));
    if (keep == size)
        return {};
    if (keep == 0) {
        av_audio_fifo_reset(m_fifo.get());
        return {};
    }
    auto held = makeFrame(keep);
    if (!held)
        return Failure{held.error()};
    void **data = reinterpret_cast<void **>(held.value()->extended_data);
    if (int err = av_audio_fifo_read(m_fifo.get(), data, keep); err < 0)
        return Failure{failure() + err2str(err)};
    av_audio_fifo_reset(m_fifo.get());
    if (av_audio_fifo_write(m_fifo.get(), data, keep) < keep)
        return Failure{failure() + "out of memory"};
    return {};
}

Status SoundQueue::send(int samples) {
    auto made = makeFrame(samples);
    if (!made)
        return Failure{made.error()};
    AVFrameUPtr &frame = made.value();
    if (int err = av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void **>(frame->extended_data),
                                     samples);
        err < 0)
        return Failure{failure() + err2str(err)};
    // m_encoded is where these samples lie on the output timeline: the priming that gave way
    // counts as sent.
    if (m_fade && m_fade->fadesWithin(m_encoded, m_encoded + samples)) {
        m_gains.resize(samples);
        for (int i = 0; i < samples; ++i)
            m_gains[i] = m_fade->gainAt(m_encoded + i);
        const AVCodecContext *audio = m_output.audioEncoder();
        applyGains(frame->extended_data, samples, audio->ch_layout.nb_channels, audio->sample_fmt,
                   m_gains.data());
    }
    // The frame is stamped at its timeline position plus the output's audio delay. m_encoded moves
    // on only afterwards, so the next frame follows straight on.
    frame->pts = m_encoded + m_output.audioDelay();
    m_encoded += samples;
    return m_output.writeAudio(frame.get());
}

Status SoundQueue::encode(int64_t keepBack) {
    if (m_primingLeft > 0) {
        // Only as much priming as now waits is drained; the rest comes off later samples.
        int drop = std::min(m_primingLeft, av_audio_fifo_size(m_fifo.get()));
        av_audio_fifo_drain(m_fifo.get(), drop);
        m_encoded += drop;
        m_primingLeft -= drop;
    }
    const int frameSize = m_output.audioFrameSize();
    // E.g. with a frame size of 1024, keepBack 2000 and 4000 waiting, one frame goes; then 2976 -
    // 2000 = 976 is short of a frame, so the rest waits.
    while (av_audio_fifo_size(m_fifo.get()) - keepBack >= frameSize)
        if (auto status = send(frameSize); !status)
            return status;
    return {};
}

Status SoundQueue::finish() {
    // The fade learns where the sound ends before the last samples get their gains.
    if (m_fade)
        m_fade->end(total());
    if (auto status = encode(0); !status)
        return status;
    const int frameSize = m_output.audioFrameSize();
    const int left = av_audio_fifo_size(m_fifo.get());
    if (left == 0)
        return {};
    // E.g. with a frame size of 1152, 400 samples left are left out (800 < 1152), while 700 are
    // padded with 452 samples of silence.
    switch (lastSoundFrame(left, frameSize, m_output.audioTakesShortLastFrame())) {
        case LastSoundFrame::Short:
            return send(left);
        case LastSoundFrame::LeftOut:
            av_audio_fifo_reset(m_fifo.get());
            return {};
        case LastSoundFrame::Padded:
            break;
    }
    // A keepBack of a whole frame stops pushSilence from sending anything; the encode(0) below
    // sends the padded frame.
    if (auto status = pushSilence(frameSize - left, frameSize); !status)
        return status;
    return encode(0);
}

}  // namespace asapi
