// Measures the integrated loudness and the true peak of sound (EBU R128, by libebur128).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <ebur128.h>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Loudness.h"

namespace asapi {

// Measures sound as it comes, in any of libav's sample formats, planar or packed. Its failures are
// reasons that the caller puts after the file and the operation.
class LoudnessMeter {
public:
    // The channels' roles (front, surround, low-frequency) come from the layout.
    static Expected<LoudnessMeter> create(const AVChannelLayout &layout, int sampleRate);

    // `samples` samples of each channel, from `offset` on.
    Status add(const uint8_t *const *data, int offset, int samples, AVSampleFormat format);
    Loudness result() const;

private:
    struct StateDeleter {
        void operator()(ebur128_state *state) const { ebur128_destroy(&state); }
    };
    std::unique_ptr<ebur128_state, StateDeleter> m_state;
    int m_channels = 0;
    std::vector<float> m_interleaved;
};

// Measures decoded sound of any layout, rate and format as it sounds mixed to the output's
// channels: the join's gain acts on that mix. The meter works at the first piece's rate.
class SoundMeasure {
public:
    static Expected<SoundMeasure> create(const AVChannelLayout &layout);

    Status add(const AVFrame *decoded);
    // Silence for a sound that gave no piece.
    Loudness result() const;

private:
    SoundMeasure() = default;

    ChannelLayout m_layout;
    std::optional<LoudnessMeter> m_meter;
    int m_rate = 0;
    SwrContextUPtr m_mixer;
    ChannelLayout m_mixerLayout;
    int m_mixerRate = 0;
    int m_mixerFormat = -1;
    AVFrameUPtr m_mixed;
};

}  // namespace asapi
