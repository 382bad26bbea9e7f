#include "encoder/SoundPlacement.h"

#include <algorithm>
#include <cmath>

namespace asapi {

int64_t samplesAt(int64_t frames, int sampleRate, AVRational frameRate) {
    return av_rescale(frames, int64_t(sampleRate) * frameRate.den, frameRate.num);
}

int64_t soundKeptBack(int sampleRate, AVRational frameRate) {
    return 2 * samplesAt(1, sampleRate, frameRate) + 1;
}

bool isPlausibleTime(double time, double durationSeconds) {
    if (durationSeconds <= 0)
        return true;
    return time > -10 && time < durationSeconds + 10;
}

double soundPieceStart(std::optional<double> stamp,
                       double priming,
                       double durationSeconds,
                       double soundEnd,
                       bool firstPiece) {
    // The priming, placed before the input's start, is cut like any sound from before the start.
    if (stamp) {
        const double start = *stamp - priming;
        return isPlausibleTime(start, durationSeconds) ? start : soundEnd;
    }
    return firstPiece ? -priming : soundEnd;
}

SoundGap placeSoundPiece(double start, int64_t queued, bool firstPiece, int sampleRate) {
    // Silence before a late start, and over a gap that damaged frames left; a start before the
    // input's own start is cut. Smaller gaps later on are the codec's rounding, not missing sound.
    SoundGap gap;
    const int64_t wanted = std::llround(start * sampleRate);
    if (firstPiece) {
        if (wanted > queued)
            gap.silence = wanted - queued;
        if (wanted < queued)
            gap.skip = queued - wanted;
    } else if (wanted - queued > sampleRate / 10) {
        gap.silence = wanted - queued;
    }
    return gap;
}

int64_t silenceBehindPictures(int64_t framesWritten,
                              int64_t soundTotal,
                              int sampleRate,
                              AVRational frameRate) {
    return std::max<int64_t>(0, samplesAt(framesWritten - 1, sampleRate, frameRate) - soundTotal);
}

int64_t soundToMeetPictures(int64_t framesWritten,
                            int64_t soundTotal,
                            int sampleRate,
                            AVRational frameRate) {
    return samplesAt(framesWritten, sampleRate, frameRate) - soundTotal;
}

int64_t picturesForSound(int64_t samples, int sampleRate, AVRational frameRate) {
    const double seconds = double(samples) / sampleRate;
    return std::llround(seconds * av_q2d(frameRate));
}

SoundPriming soundPriming(const std::string &container, bool intermediate, int initialPadding) {
    // An AVI index counts video frames and cannot express the audio encoder's priming delay.
    // Shifting everything to make the first audio packet start at zero would move the pictures by
    // a fraction of a frame, which the muxer rounds into an empty chunk. MPEG program streams
    // start the sound at zero whatever its encoder's delay, so that it would lag its pictures for
    // good. In a file for people the sound's first samples give way to the priming instead, so
    // that it starts at zero and stays in step.
    // An intermediate keeps all its sound, since its start meets the end of another input's: the
    // whole sound comes that much later, and the file names its priming, so that the join leaves
    // those samples out when it reads them back.
    SoundPriming priming;
    if (initialPadding > 0) {
        if (container == "avi" && intermediate)
            priming.delay = initialPadding;
        else if (container == "avi" || container == "mpeg" || container == "vob")
            priming.giveWay = initialPadding;
    }
    return priming;
}

LastSoundFrame lastSoundFrame(int left, int frameSize, bool takesShortLastFrame) {
    if (takesShortLastFrame)
        return LastSoundFrame::Short;
    // Whole frames only: the end rounds to the nearer frame boundary.
    return 2 * left < frameSize ? LastSoundFrame::LeftOut : LastSoundFrame::Padded;
}

}  // namespace asapi
