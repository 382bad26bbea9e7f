/*
 * Feeds decoded sound to libebur128 in two layers. LoudnessMeter takes samples that already have
 * the meter's channel count, makes them packed float and hands them to one ebur128 state set up
 * for integrated loudness and true peak. SoundMeasure first mixes and resamples each decoded frame
 * to the output's layout and the first frame's rate. It then passes the mix to a LoudnessMeter
 * that it creates on that first frame. result() may be asked at any point and reports what has
 * been added so far.
 */
#include "encoder/LoudnessMeter.h"

#include <algorithm>
#include <cmath>

#include "encoder/SampleFormats.h"

namespace asapi {

namespace {

// The role that BS.1770 gives a channel: front channels count once, surround ones (behind or
// beside the listener) 1.41 times, the low-frequency effects not at all.
int channelRole(AVChannel channel) {
    switch (channel) {
        case AV_CHAN_FRONT_LEFT:
            return EBUR128_LEFT;
        case AV_CHAN_FRONT_RIGHT:
            return EBUR128_RIGHT;
        case AV_CHAN_LOW_FREQUENCY:
        case AV_CHAN_LOW_FREQUENCY_2:
            return EBUR128_UNUSED;
        case AV_CHAN_BACK_LEFT:
        case AV_CHAN_SIDE_LEFT:
        case AV_CHAN_SURROUND_DIRECT_LEFT:
            return EBUR128_LEFT_SURROUND;
        case AV_CHAN_BACK_RIGHT:
        case AV_CHAN_SIDE_RIGHT:
        case AV_CHAN_SURROUND_DIRECT_RIGHT:
            return EBUR128_RIGHT_SURROUND;
        // Any channel not listed above, such as the front centre or the top channels, is weighted
        // as a front channel.
        default:
            return EBUR128_CENTER;
    }
}

}  // namespace

Expected<LoudnessMeter> LoudnessMeter::create(const AVChannelLayout &layout, int sampleRate) {
    LoudnessMeter meter;
    meter.m_channels = layout.nb_channels;
    // Checked before ebur128_init, so a layout of no channels or a rate of 0 or less never reaches
    // it.
    if (meter.m_channels <= 0 || sampleRate <= 0)
        return Failure{"the sound has no channels or no rate"};
    // Only the integrated mode and the true-peak mode are asked for, and result() reads nothing
    // else.
    meter.m_state.reset(ebur128_init(static_cast<unsigned>(meter.m_channels),
                                     static_cast<unsigned long>(sampleRate),
                                     EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!meter.m_state)
        return Failure{"out of memory for the meter"};
    // Roles go by position in the layout: index ch here is the ch-th channel of every sample frame
    // that add() later interleaves.
    for (int ch = 0; ch < meter.m_channels; ++ch) {
        const AVChannel channel = av_channel_layout_channel_from_index(&layout, ch);
        ebur128_set_channel(meter.m_state.get(), static_cast<unsigned>(ch), channelRole(channel));
    }
    return meter;
}

Status LoudnessMeter::add(const uint8_t *const *data,
                          int offset,
                          int samples,
                          AVSampleFormat format) {
    if (samples <= 0)
        return {};
    // The buffer is kept between calls and grows to fit the largest piece; for example, 1024
    // samples of 6 channels need 6144 floats.
    m_interleaved.resize(static_cast<size_t>(samples) * m_channels);
    if (!interleaveAsFloat(data, format, m_channels, offset, samples, m_interleaved.data()))
        return Failure{std::string("the meter cannot read ") +
                       (av_get_sample_fmt_name(format) ? av_get_sample_fmt_name(format) : "?") +
                       " samples"};
    if (ebur128_add_frames_float(m_state.get(), m_interleaved.data(),
                                 static_cast<size_t>(samples)) != EBUR128_SUCCESS)
        return Failure{"out of memory for the meter"};
    return {};
}

Loudness LoudnessMeter::result() const {
    Loudness loudness;
    double integrated = -HUGE_VAL;
    // The global loudness is not finite when no block passed the gate, and integrated then stays
    // empty, which the title and evenLoudnessGains treat as silence.
    if (ebur128_loudness_global(m_state.get(), &integrated) == EBUR128_SUCCESS &&
        std::isfinite(integrated))
        loudness.integrated = integrated;
    // Peaks come as linear sample values, and the largest of all channels becomes dBTP: 0.5 gives
    // 20·log10(0.5) ≈ -6.02. Where every channel reports 0, or none reports, truePeak keeps its
    // -infinity.
    double peak = 0;
    for (int ch = 0; ch < m_channels; ++ch) {
        double channelPeak = 0;
        if (ebur128_true_peak(m_state.get(), static_cast<unsigned>(ch), &channelPeak) ==
            EBUR128_SUCCESS)
            peak = std::max(peak, channelPeak);
    }
    if (peak > 0)
        loudness.truePeak = 20 * std::log10(peak);
    return loudness;
}

Expected<SoundMeasure> SoundMeasure::create(const AVChannelLayout &layout) {
    SoundMeasure measure;
    auto copy = ChannelLayout::copyOf(layout);
    if (!copy)
        return Failure{copy.error()};
    measure.m_layout = std::move(copy.value());
    // One frame is allocated here and reused for every mix; add() unrefs it and gives it a fresh
    // buffer each time.
    measure.m_mixed = makeAVFrame();
    if (!measure.m_mixed)
        return Failure{"out of memory for the mixed sound"};
    return measure;
}

Status SoundMeasure::add(const AVFrame *decoded) {
    if (decoded->nb_samples <= 0 || decoded->sample_rate <= 0)
        return {};
    // The meter is made on the first frame because only that frame tells the rate; m_rate then
    // stays fixed, and every later frame is resampled to it.
    if (!m_meter) {
        auto meter = LoudnessMeter::create(*m_layout.get(), decoded->sample_rate);
        if (!meter)
            return Failure{meter.error()};
        m_meter.emplace(std::move(meter.value()));
        m_rate = decoded->sample_rate;
    }
    // A new mixer for the first piece, and again whenever the sound's rate, sample format or
    // channels change on the way.
    auto soundLayout = ChannelLayout::ofSound(decoded);
    if (!soundLayout)
        return Failure{soundLayout.error()};
    ChannelLayout &layout = soundLayout.value();
    if (!m_mixer || m_mixerRate != decoded->sample_rate || m_mixerFormat != decoded->format ||
        m_mixerLayout != layout) {
        SwrContext *raw = nullptr;
        int err = swr_alloc_set_opts2(
            &raw, m_layout.mutableGet(), AV_SAMPLE_FMT_FLT, m_rate, layout.mutableGet(),
            static_cast<AVSampleFormat>(decoded->format), decoded->sample_rate, 0, nullptr);
        // Owned before the error check, so a context that failed to initialise is still freed, and
        // the old mixer is dropped either way.
        m_mixer.reset(raw);
        if (err >= 0)
            err = swr_init(raw);
        if (err < 0)
            return Failure{"mixing to the output's channels failed: " + err2str(err)};
        m_mixerLayout = std::move(layout);
        m_mixerRate = decoded->sample_rate;
        m_mixerFormat = decoded->format;
    }
    av_frame_unref(m_mixed.get());
    m_mixed->format = AV_SAMPLE_FMT_FLT;
    if (int err = av_channel_layout_copy(&m_mixed->ch_layout, m_layout.get()); err < 0)
        return Failure{err2str(err)};
    // Room for what the mixer may give for this input, counting what it held back before; with no
    // room there is nothing to meter yet.
    m_mixed->nb_samples = swr_get_out_samples(m_mixer.get(), decoded->nb_samples);
    if (m_mixed->nb_samples <= 0)
        return {};
    if (int err = av_frame_get_buffer(m_mixed.get(), 0); err < 0)
        return Failure{"no room for the mixed sound: " + err2str(err)};
    // The mixer may give fewer samples than the room allows, so only `got` are passed to the
    // meter.
    const int got =
        swr_convert(m_mixer.get(), m_mixed->extended_data, m_mixed->nb_samples,
                    const_cast<const uint8_t **>(decoded->extended_data), decoded->nb_samples);
    if (got < 0)
        return Failure{"mixing to the output's channels failed: " + err2str(got)};
    return m_meter->add(m_mixed->extended_data, 0, got, AV_SAMPLE_FMT_FLT);
}

Loudness SoundMeasure::result() const {
    return m_meter ? m_meter->result() : Loudness{};
}

}  // namespace asapi
