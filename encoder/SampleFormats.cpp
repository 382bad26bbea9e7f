/*
 * Converts and scales libav sample buffers of any number type. withSampleType maps a format's
 * packed twin to a C++ type, and the public functions instantiate interleave, scale or scaleEach
 * for that type, using libav's planar flag. Planar data has one plane per channel, while packed
 * data interleaves all channels in data[0].
 */
#include "encoder/SampleFormats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

namespace asapi {

namespace {

template <typename T>
float toFloat(T value) {
    // Unsigned 8-bit is centred on 128, so 0 becomes -1.0, 128 becomes 0 and 255 becomes about
    // 0.992. Signed types divide by the size of their minimum, so int16 -32768 becomes exactly
    // -1.0 and 32767 just under 1.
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
            // Example with packed stereo, offset 10, i 2 and ch 1: the value is at index
            // (10+2)*2+1 = 25 of data[0]. Planar data reads data[1][12] instead.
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
        // The value is rounded before it is re-centred, and the clamp to 0..255 stops a large
        // factor from wrapping. Example: 228 at factor 2 gives 100*2+128 = 328, held at 255.
        const double v = std::lround((value - 128) * factor) + 128.0;
        return static_cast<T>(std::clamp(v, 0.0, 255.0));
    } else if constexpr (std::is_integral_v<T>) {
        const double v = std::round(value * factor);
        // Clamping in double first holds a loud product at the type's limits instead of letting it
        // wrap around.
        return static_cast<T>(std::clamp(v, static_cast<double>(std::numeric_limits<T>::min()),
                                         static_cast<double>(std::numeric_limits<T>::max())));
    } else {
        // Float and double formats are scaled with no clamp, so they can go past full scale.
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

template <typename T>
void scaleEach(uint8_t *const *data,
               bool planar,
               int channels,
               int samples,
               const double *factors) {
    const int planes = planar ? channels : 1;
    // In packed data each sample time holds all channels in a row, so one factor is applied to
    // `channels` values in a row. In planar data each plane has one value per sample.
    const int perSample = planar ? 1 : channels;
    for (int p = 0; p < planes; ++p) {
        T *values = reinterpret_cast<T *>(data[p]);
        for (int i = 0; i < samples; ++i)
            for (int ch = 0; ch < perSample; ++ch, ++values)
                *values = scaled(*values, factors[i]);
    }
}

// Calls `f` with a value of the sample type of a libav format; false for a format without one.
template <typename F>
bool withSampleType(AVSampleFormat format, F &&f) {
    // Mapping to the packed format lets one case serve both layouts, for example S16P and S16.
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

}  // namespace

bool interleaveAsFloat(const uint8_t *const *data,
                       AVSampleFormat format,
                       int channels,
                       int offset,
                       int samples,
                       float *out) {
    const bool planar = av_sample_fmt_is_planar(format);
    return withSampleType(format, [&](auto sample) {
        interleave<decltype(sample)>(data, planar, channels, offset, samples, out);
    });
}

void applyGain(uint8_t *const *data,
               int samples,
               int channels,
               AVSampleFormat format,
               double factor) {
    if (factor == 1.0 || samples <= 0)
        return;
    const bool planar = av_sample_fmt_is_planar(format);
    // A format without a number type leaves the data untouched.
    static_cast<void>(withSampleType(format, [&](auto sample) {
        scale<decltype(sample)>(data, planar, channels, samples, factor);
    }));
}

void applyGains(uint8_t *const *data,
                int samples,
                int channels,
                AVSampleFormat format,
                const double *factors) {
    if (samples <= 0)
        return;
    const bool planar = av_sample_fmt_is_planar(format);
    static_cast<void>(withSampleType(format, [&](auto sample) {
        scaleEach<decltype(sample)>(data, planar, channels, samples, factors);
    }));
}

}  // namespace asapi
