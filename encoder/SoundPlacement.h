// Where sound goes on the output timeline, in samples at the output rate: each input's sound in
// step with its pictures, silence where an input has none or leaves a gap, and the audio
// encoder's priming. Decisions only: the transcoder and the sound queue move the samples.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "encoder/Av.h"

namespace asapi {

// Samples at `sampleRate` in step with `frames` pictures at `frameRate`.
int64_t samplesAt(int64_t frames, int sampleRate, AVRational frameRate);

// Samples that stay unencoded, up to two frames' worth, so that an input's end can still be cut
// to meet its last picture.
int64_t soundKeptBack(int sampleRate, AVRational frameRate);

// A time far outside the file's own length (`durationSeconds`, 0 when unknown) is a damaged
// timestamp; believed, it would fill the output with hours of repeated pictures or silence.
bool isPlausibleTime(double time, double durationSeconds);

// Where a decoded piece of an input's sound starts, in seconds from the input's start. `stamp` is
// its timestamp's time, none without one; `priming` the encoder priming that an intermediate's
// sound starts with, which the decoder gives out as sound; `soundEnd` where the sound so far ends.
double soundPieceStart(std::optional<double> stamp,
                       double priming,
                       double durationSeconds,
                       double soundEnd,
                       bool firstPiece);

// What comes before a piece of sound is queued: silence first, or its first samples left out.
struct SoundGap {
    int64_t silence = 0;
    int64_t skip = 0;

    bool operator==(const SoundGap &other) const {
        return silence == other.silence && skip == other.skip;
    }
};

// For a piece due at `start` seconds, with `queued` samples of the input before it (counting the
// resampler's delay).
SoundGap placeSoundPiece(double start, int64_t queued, bool firstPiece, int sampleRate);

// Silence that an input without sound owes after `framesWritten` pictures of the whole output,
// with `soundTotal` samples so far: the sound keeps one picture behind.
int64_t silenceBehindPictures(int64_t framesWritten,
                              int64_t soundTotal,
                              int sampleRate,
                              AVRational frameRate);

// Samples that an input's sound lacks to end exactly with its pictures, so that the next input
// starts in step; below 0, samples too many.
int64_t soundToMeetPictures(int64_t framesWritten,
                            int64_t soundTotal,
                            int sampleRate,
                            AVRational frameRate);

// Pictures due for `samples` of sound at `sampleRate`: black pictures follow an input of sound
// only as it comes.
int64_t picturesForSound(int64_t samples, int sampleRate, AVRational frameRate);

// How the output's sound meets the audio encoder's priming, in samples.
struct SoundPriming {
    int giveWay = 0;  // the sound's first samples give way to the priming
    int delay = 0;    // the whole sound comes later, and the file names its priming
};

SoundPriming soundPriming(const std::string &container, bool intermediate, int initialPadding);

// How the sound's last frame ends when `left` samples wait (above 0): sent short, padded with
// silence to a whole frame, or left out.
enum class LastSoundFrame { Short, Padded, LeftOut };

LastSoundFrame lastSoundFrame(int left, int frameSize, bool takesShortLastFrame);

}  // namespace asapi
