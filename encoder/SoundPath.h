// The output's sound on its way from the decoders: each input's sound resampled to the audio
// encoder's format and placed on the timeline in step with the pictures, silence where an input
// has none or leaves a gap. Where each piece goes, SoundPlacement decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Input.h"
#include "encoder/LoudnessMeter.h"
#include "encoder/Output.h"
#include "encoder/SoundQueue.h"

namespace asapi {

class SoundPath {
public:
    explicit SoundPath(OutputFile &output) : m_output(output), m_queue(output) {}

    // After the output's encoders are set up, with the frame rate that the video encoder settled
    // on.
    Status init(AVRational frameRate);

    // Before an input is read, when the output holds `framesWritten` pictures; its sound is
    // multiplied by `gain`.
    void startInput(const InputFile &input, int64_t framesWritten, double gain = 1.0);
    // -fadejoints: the sound fades out and in at each joint. Before the first input.
    void fadeJoints();
    // Measures every input's sound as it goes into the output, from now on; its failures name the
    // output.
    void measureWith(LoudnessMeter *meter) { m_meter = meter; }
    // Resamples a decoded piece of the input's sound and queues it at its time. False when the
    // resampler gave nothing out yet; then there is nothing to encode either.
    // `picturesAt`: where the input's pictures have got to so far, in seconds from its start;
    // none before its first picture or without pictures.
    Expected<bool> take(const InputFile &input,
                        const AVFrame *decoded,
                        std::optional<double> picturesAt);
    // Encodes the whole frames that need not wait.
    Status encode();
    // For an input without sound: silence keeps pace with the output's `framesWritten` pictures.
    Status keepPace(int64_t framesWritten);
    // At the input's end: what the resampler still holds.
    Status drain();
    // At the input's end: its sound ends exactly with the output's `framesWritten` pictures, so
    // that the next input starts in step.
    Status meetPictures(int64_t framesWritten);
    // At the output's end: encodes what is left.
    Status finish();

    // The input's sound so far, in samples at the output rate.
    int64_t inputSamples() const { return m_queue.total() - m_input.firstSample; }
    bool sawSound() const { return m_input.sawSound; }
    // Where the input's sound ends, in seconds from its start (0 before any).
    double soundEnd() const { return m_input.soundEnd; }
    double longestFrameSeconds() const { return m_input.longestFrame; }

private:
    Status queueConverted(uint8_t *const *data, int samples);
    // The start of a failure's sentence: "cannot resample the sound of 'clip.mp4': ".
    std::string resampleFailure() const;
    Status resampleFor(const AVFrame *decoded);
    int64_t keepBack() const;

    OutputFile &m_output;
    SoundQueue m_queue;
    AVRational m_frameRate{25, 1};
    LoudnessMeter *m_meter = nullptr;
    // Samples kept back beyond the usual, so that an input's end is known before the sound
    // before it fades out.
    int64_t m_fadeHoldBack = 0;

    // The input being read.
    struct Input {
        std::string path;
        int64_t firstSample = 0;
        bool hasSound = false;  // has a sound stream, whether or not it decodes
        SwrContextUPtr resampler;
        ChannelLayout resamplerLayout;
        int resamplerRate = 0;
        int resamplerFormat = -1;
        bool started = false;
        int64_t samplesToSkip = 0;
        double soundEnd = 0;
        // Where the last piece went and how long it was, and what a jump in the stamps left on
        // every stamp after it (Stamps.h).
        double lastStart = 0;
        double lastLength = 0;
        double shift = 0;
        double longestFrame = 0;
        bool sawSound = false;
        double gain = 1.0;
    };
    Input m_input;
};

}  // namespace asapi
