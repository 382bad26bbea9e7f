#include "encoder/Loudness.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <numeric>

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
        default:
            return EBUR128_CENTER;
    }
}

template <typename T>
float toFloat(T value) {
    if constexpr (std::is_same_v<T, uint8_t>)
        return (value - 128) / 128.0f;
    else if constexpr (std::is_integral_v<T>)
        return static_cast<float>(value / -static_cast<double>(std::numeric_limits<T>::min()));
    else
        return static_cast<float>(value);
}

template <typename T>
void interleave(const uint8_t *const *data,
                bool planar,
                int channels,
                int offset,
                int samples,
                float *out) {
    for (int i = 0; i < samples; ++i) {
        for (int ch = 0; ch < channels; ++ch) {
            const T *from = planar ? reinterpret_cast<const T *>(data[ch]) + offset + i
                                   : reinterpret_cast<const T *>(data[0]) +
                                         static_cast<ptrdiff_t>(offset + i) * channels + ch;
            *out++ = toFloat(*from);
        }
    }
}

template <typename T>
T scaled(T value, double factor) {
    if constexpr (std::is_same_v<T, uint8_t>) {
        const double v = std::lround((value - 128) * factor) + 128.0;
        return static_cast<T>(std::clamp(v, 0.0, 255.0));
    } else if constexpr (std::is_integral_v<T>) {
        const double v = std::round(value * factor);
        return static_cast<T>(std::clamp(v, static_cast<double>(std::numeric_limits<T>::min()),
                                         static_cast<double>(std::numeric_limits<T>::max())));
    } else {
        return static_cast<T>(value * factor);
    }
}

template <typename T>
void scale(uint8_t *const *data, bool planar, int channels, int samples, double factor) {
    const int planes = planar ? channels : 1;
    const int perPlane = planar ? samples : samples * channels;
    for (int p = 0; p < planes; ++p) {
        T *values = reinterpret_cast<T *>(data[p]);
        for (int i = 0; i < perPlane; ++i)
            values[i] = scaled(values[i], factor);
    }
}

// Calls `f` with a value of the sample type of a libav format; false for a format without one.
template <typename F>
bool withSampleType(AVSampleFormat format, F &&f) {
    switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_U8:
            f(uint8_t{});
            return true;
        case AV_SAMPLE_FMT_S16:
            f(int16_t{});
            return true;
        case AV_SAMPLE_FMT_S32:
            f(int32_t{});
            return true;
        case AV_SAMPLE_FMT_S64:
            f(int64_t{});
            return true;
        case AV_SAMPLE_FMT_FLT:
            f(float{});
            return true;
        case AV_SAMPLE_FMT_DBL:
            f(double{});
            return true;
        default:
            return false;
    }
}

// The recorded field: "-23.41 LUFS, true peak -5.20 dBTP", or "silent, ..." for sound below the
// gate. Numbers always with a dot, whatever the locale.
const std::string kLoudnessWord = " loudness ";
const std::string kTitleStart = "asapi";
constexpr size_t kFieldRoom = 48;
const std::string kLufs = " LUFS";
const std::string kSilent = "silent";
const std::string kPeakWords = ", true peak ";
const std::string kDbtp = " dBTP";
const std::string kNoPeak = "-inf";

std::string decimal(double value) {
    char buffer[32];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (ec != std::errc())
        return "0.00";
    return std::string(buffer, end);
}

std::string field(const Loudness &loudness) {
    std::string text = loudness.integrated
                           ? decimal(std::clamp(*loudness.integrated, -200.0, 200.0)) + kLufs
                           : kSilent;
    text += kPeakWords;
    text += std::isfinite(loudness.truePeak) ? decimal(std::clamp(loudness.truePeak, -200.0, 200.0))
                                             : kNoPeak;
    return text + kDbtp;
}

// Reads a number at the start of `text` and takes it off; none when there is none.
std::optional<double> takeNumber(std::string_view &text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

bool takeWord(std::string_view &text, const std::string &word) {
    if (text.substr(0, word.size()) != word)
        return false;
    text.remove_prefix(word.size());
    return true;
}

}  // namespace

Expected<LoudnessMeter> LoudnessMeter::create(const AVChannelLayout &layout, int sampleRate) {
    LoudnessMeter meter;
    meter.m_channels = layout.nb_channels;
    if (meter.m_channels <= 0 || sampleRate <= 0)
        return Failure{"cannot measure the loudness of sound without channels or rate"};
    meter.m_state.reset(ebur128_init(static_cast<unsigned>(meter.m_channels),
                                     static_cast<unsigned long>(sampleRate),
                                     EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!meter.m_state)
        return Failure{"out of memory"};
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
    m_interleaved.resize(static_cast<size_t>(samples) * m_channels);
    const bool planar = av_sample_fmt_is_planar(format);
    const bool known = withSampleType(format, [&](auto sample) {
        interleave<decltype(sample)>(data, planar, m_channels, offset, samples,
                                     m_interleaved.data());
    });
    if (!known)
        return Failure{std::string("cannot measure the loudness of ") +
                       (av_get_sample_fmt_name(format) ? av_get_sample_fmt_name(format) : "?") +
                       " samples"};
    if (ebur128_add_frames_float(m_state.get(), m_interleaved.data(),
                                 static_cast<size_t>(samples)) != EBUR128_SUCCESS)
        return Failure{"out of memory"};
    return {};
}

Loudness LoudnessMeter::result() const {
    Loudness loudness;
    double integrated = -HUGE_VAL;
    if (ebur128_loudness_global(m_state.get(), &integrated) == EBUR128_SUCCESS &&
        std::isfinite(integrated))
        loudness.integrated = integrated;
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

Status SoundMeasure::add(const AVFrame *decoded) {
    if (decoded->nb_samples <= 0 || decoded->sample_rate <= 0)
        return {};
    if (!m_meter) {
        auto meter = LoudnessMeter::create(*m_layout.get(), decoded->sample_rate);
        if (!meter)
            return Failure{meter.error()};
        m_meter.emplace(std::move(meter.value()));
        m_rate = decoded->sample_rate;
    }
    // A new mixer for the first piece, and again whenever the sound's rate, sample format or
    // channels change on the way.
    ChannelLayout layout = decoded->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC
                               ? ChannelLayout::defaultFor(decoded->ch_layout.nb_channels)
                               : ChannelLayout(decoded->ch_layout);
    if (!m_mixer || m_mixerRate != decoded->sample_rate || m_mixerFormat != decoded->format ||
        m_mixerLayout != layout) {
        SwrContext *raw = nullptr;
        int err = swr_alloc_set_opts2(
            &raw, m_layout.mutableGet(), AV_SAMPLE_FMT_FLT, m_rate, layout.mutableGet(),
            static_cast<AVSampleFormat>(decoded->format), decoded->sample_rate, 0, nullptr);
        m_mixer.reset(raw);
        if (err >= 0)
            err = swr_init(raw);
        if (err < 0)
            return Failure{"cannot mix the sound to measure it: " + err2str(err)};
        m_mixerLayout = layout;
        m_mixerRate = decoded->sample_rate;
        m_mixerFormat = decoded->format;
    }
    av_frame_unref(m_mixed.get());
    m_mixed->format = AV_SAMPLE_FMT_FLT;
    av_channel_layout_copy(&m_mixed->ch_layout, m_layout.get());
    m_mixed->nb_samples = swr_get_out_samples(m_mixer.get(), decoded->nb_samples);
    if (m_mixed->nb_samples <= 0)
        return {};
    if (av_frame_get_buffer(m_mixed.get(), 0) < 0)
        return Failure{"out of memory"};
    const int got =
        swr_convert(m_mixer.get(), m_mixed->extended_data, m_mixed->nb_samples,
                    const_cast<const uint8_t **>(decoded->extended_data), decoded->nb_samples);
    if (got < 0)
        return Failure{"cannot mix the sound to measure it: " + err2str(got)};
    return m_meter->add(m_mixed->extended_data, 0, got, AV_SAMPLE_FMT_FLT);
}

Loudness SoundMeasure::result() const {
    return m_meter ? m_meter->result() : Loudness{};
}

void applyGain(uint8_t *const *data,
               int samples,
               int channels,
               AVSampleFormat format,
               double factor) {
    if (factor == 1.0 || samples <= 0)
        return;
    const bool planar = av_sample_fmt_is_planar(format);
    static_cast<void>(withSampleType(format, [&](auto sample) {
        scale<decltype(sample)>(data, planar, channels, samples, factor);
    }));
}

std::vector<double> evenLoudnessGains(const std::vector<std::optional<Loudness>> &inputs,
                                      double ceiling) {
    std::vector<double> gains(inputs.size(), 0.0);
    double sum = 0;
    int sounding = 0;
    for (const auto &input : inputs) {
        if (input && input->integrated) {
            sum += *input->integrated;
            ++sounding;
        }
    }
    if (sounding == 0)
        return gains;
    // The middle of the clips keeps the recording's own level as far as it can; an input whose
    // peaks would pass the ceiling at that level pulls every input down with it, so that they
    // still meet.
    double target = sum / sounding;
    for (const auto &input : inputs) {
        if (input && input->integrated && std::isfinite(input->truePeak))
            target = std::min(target, *input->integrated + ceiling - input->truePeak);
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] && inputs[i]->integrated)
            gains[i] = target - *inputs[i]->integrated;
    }
    return gains;
}

std::string titleWithLoudnessRoom(const std::string &title) {
    return (title.empty() ? kTitleStart : title) + kLoudnessWord + std::string(kFieldRoom, '#');
}

std::string titleWithLoudness(const std::string &title, const Loudness &loudness) {
    return (title.empty() ? kTitleStart : title) + kLoudnessWord + field(loudness);
}

std::optional<Loudness> loudnessFromTitle(const char *title) {
    if (!title)
        return std::nullopt;
    std::string_view text(title);
    if (text.substr(0, kTitleStart.size()) != kTitleStart)
        return std::nullopt;
    const size_t at = text.find(kLoudnessWord);
    if (at == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(at + kLoudnessWord.size());
    Loudness loudness;
    if (!takeWord(text, kSilent)) {
        loudness.integrated = takeNumber(text);
        if (!loudness.integrated || !takeWord(text, kLufs))
            return std::nullopt;
    }
    if (!takeWord(text, kPeakWords))
        return std::nullopt;
    if (!takeWord(text, kNoPeak)) {
        const std::optional<double> peak = takeNumber(text);
        if (!peak)
            return std::nullopt;
        loudness.truePeak = *peak;
    }
    if (!takeWord(text, kDbtp) || !text.empty())
        return std::nullopt;
    return loudness;
}

Status writeLoudnessTitle(const std::string &path,
                          const std::string &reserved,
                          const std::string &filled) {
    const std::string failure = "cannot record the loudness in '" + path + "': ";
    if (filled.size() > reserved.size() || reserved.empty())
        return Failure{failure + "the measurement does not fit its room"};
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        return Failure{failure + std::strerror(errno)};
    // The title is in the header, near the start; reads overlap so that it cannot fall between
    // two of them.
    constexpr size_t kChunk = 1 << 16;
    std::string window;
    std::streamoff windowStart = 0;
    std::vector<char> chunk(kChunk);
    while (true) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        window.append(chunk.data(), static_cast<size_t>(got));
        const size_t found = window.find(reserved);
        if (found != std::string::npos) {
            std::string replacement = filled;
            replacement.resize(reserved.size(), '\0');
            file.clear();
            file.seekp(windowStart + static_cast<std::streamoff>(found));
            file.write(replacement.data(), static_cast<std::streamsize>(replacement.size()));
            file.flush();
            if (!file)
                return Failure{"cannot write '" + path + "': " + std::strerror(errno)};
            return {};
        }
        const size_t keep = std::min(window.size(), reserved.size() - 1);
        windowStart += static_cast<std::streamoff>(window.size() - keep);
        window.erase(0, window.size() - keep);
    }
    return Failure{failure + "its sound title is not in the file"};
}

}  // namespace asapi
