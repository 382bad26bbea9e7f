// The output's sound between the resampler and the audio encoder: samples wait here until a
// whole encoder frame is ready, so that an input's end can still be padded or cut to meet its
// pictures exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/JointFade.h"
#include "encoder/Output.h"

namespace asapi {

class SoundQueue {
public:
    explicit SoundQueue(OutputFile &output) : m_output(output) {}

    // After the output's encoders are set up.
    Status init();

    // -fadejoints: every sample goes to the encoder with its gain at the joints, `fade` counting
    // in samples at the output rate. Samples wait long enough only when the caller keeps back
    // `JointFade::holdBack` more of them.
    void fadeJoints(JointFade fade) { m_fade.emplace(std::move(fade)); }
    // Where the next input's sound starts on the output timeline, in samples.
    void startInput(int64_t sample);

    // Samples taken so far, encoded or waiting: the sound's position on the output timeline.
    int64_t total() const;

    // Adds samples in the encoder's format, leaving out the first `skip` of them.
    Status push(uint8_t *const *data, int samples, int skip = 0);
    // Adds silence; whole frames beyond `keepBack` waiting samples go to the encoder as it goes.
    Status pushSilence(int64_t samples, int64_t keepBack);
    // Cuts samples off the end of what waits; what was encoded already stays.
    Status dropTail(int64_t samples);
    // Encodes whole frames while more than `keepBack` samples would still wait.
    Status encode(int64_t keepBack);
    // Encodes what is left, the last frame short or rounded to a whole one as the codec needs.
    Status finish();

private:
    Expected<AVFrameUPtr> makeFrame(int samples) const;
    // The start of a failure's sentence: "cannot encode the audio of 'out.avi': ".
    std::string failure() const;
    Status send(int samples);

    OutputFile &m_output;
    AVAudioFifoUPtr m_fifo;
    int64_t m_encoded = 0;
    int m_primingLeft = 0;
    std::optional<JointFade> m_fade;
    std::vector<double> m_gains;  // of the frame being sent
};

}  // namespace asapi
