// Sound in any of libav's sample formats, planar or packed, as the loudness meter reads it and as
// the gain scales it.
#pragma once

#include <cstdint>

#include "encoder/Av.h"

namespace asapi {

// `samples` samples of each of `channels` channels from `offset` on, as floats (full scale 1)
// interleaved into `out`; false for a format without samples of a number type.
bool interleaveAsFloat(const uint8_t *const *data,
                       AVSampleFormat format,
                       int channels,
                       int offset,
                       int samples,
                       float *out);

// Multiplies the sound by `factor` in place; whole-number formats are held within their range.
void applyGain(uint8_t *const *data,
               int samples,
               int channels,
               AVSampleFormat format,
               double factor);

// Multiplies each sample of every channel by its own factor, `factors[i]` for the i-th, in place;
// whole-number formats are held within their range.
void applyGains(uint8_t *const *data,
                int samples,
                int channels,
                AVSampleFormat format,
                const double *factors);

}  // namespace asapi
