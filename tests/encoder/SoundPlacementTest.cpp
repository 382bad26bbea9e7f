// Where sound goes on the output timeline: in step with the pictures, silence over gaps and for
// inputs without sound, priming cut or delayed, and the last frame rounded.
#include "encoder/SoundPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace asapi {

// Lets gtest print a SoundGap when the comparison of whole gaps in SoundGapBefore fails.
std::ostream &operator<<(std::ostream &os, const SoundGap &g) {
    return os << "silence " << g.silence << ", skip " << g.skip;
}

namespace {

// NTSC is 30000:1001, not 29.97, so that sample counts come out exact.
constexpr AVRational k30{30, 1};
constexpr AVRational k25{25, 1};
constexpr AVRational kNtsc{30000, 1001};

// Sample counts in step with picture counts, and what stays back for the end.
struct StepCase {
    // One call of samplesAt: how many samples of a rate belong to a count of frames.
    const char *name;
    int64_t frames;
    int rate;
    AVRational frameRate;
    int64_t samples;
};

std::ostream &operator<<(std::ostream &os, const StepCase &c) {
    return os << c.name;
}

// Each count is the total rounded to the nearest sample, not a sum of rounded frames. One NTSC
// frame at 48000 is 1601.6, giving 1602; three are 4804.8, giving 4805; 107892 are 172799827.2,
// giving 172799827, where adding up 1602s would drift.
const StepCase kSteps[] = {
    {"none", 0, 44100, k30, 0},
    {"one frame at 30", 1, 44100, k30, 1470},
    {"seven frames at 25", 7, 44100, k25, 12348},
    {"one NTSC frame rounds up", 1, 48000, kNtsc, 1602},
    {"three NTSC frames round as a whole", 3, 48000, kNtsc, 4805},
    {"an hour's NTSC frames in whole numbers, no drift", 107892, 48000, kNtsc, 172799827},
};

class SoundInStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(SoundInStep, SamplesForFrames) {
    const StepCase &c = GetParam();
    EXPECT_EQ(samplesAt(c.frames, c.rate, c.frameRate), c.samples);
}

INSTANTIATE_TEST_SUITE_P(EncoderSound, SoundInStep, ::testing::ValuesIn(kSteps));

// Two frames' worth and one sample: 2 * 1470 + 1 = 2941 at 44100 and 30, and 2 * 1920 + 1 = 3841
// at 48000 and 25.
TEST(EncoderSound, TwoFramesAndOneSampleStayBackForTheEnd) {
    EXPECT_EQ(soundKeptBack(44100, k30), 2941);
    EXPECT_EQ(soundKeptBack(48000, k25), 3841);
    EXPECT_EQ(soundKeptBack(48000, kNtsc), 3205);
}

// When a decoded piece starts.
struct StartCase {
    // The arguments of soundPieceStart; the priming is subtracted from the stamp and is in seconds
    // like all the rest.
    const char *name;
    std::optional<double> stamp;
    double priming;
    double duration;  // the file's; 0 unknown
    double soundEnd;
    bool first;
    double start;
};

std::ostream &operator<<(std::ostream &os, const StartCase &c) {
    return os << c.name;
}

// A stamp counts as damage when it falls more than ten seconds before 0 or past the file's length,
// so -11 and 500 in a 10 s file are thrown out while -9.99 and 19.99 are kept; a length of 0 skips
// that check. A piece without a usable stamp goes after the sound so far, or at 0 (less the
// priming when it has no stamp) when it is the first.
const StartCase kStarts[] = {
    {"its stamp", 0.5, 0, 10, 0.2, false, 0.5},
    {"its stamp less the priming", 0.5, 0.05, 10, 0.2, false, 0.45},
    {"the priming falls before the start", 0.0, 0.025, 10, 0, true, -0.025},
    {"a stamp far past the end is damage: after the sound so far", 500.0, 0, 10, 2.0, false, 2.0},
    {"a stamp far before the start is damage", -11.0, 0, 10, 2.0, false, 2.0},
    {"a damaged stamp on the first piece: at the start, priming and all", 500.0, 0.05, 10, 0, true,
     0},
    {"a late stamp within ten seconds of the end", 19.99, 0, 10, 2.0, false, 19.99},
    {"an early stamp within ten seconds", -9.99, 0, 10, 0, true, -9.99},
    {"any stamp when the length is unknown", 500.0, 0, 0, 2.0, false, 500.0},
    {"no stamp on the first piece: the priming before the start", std::nullopt, 0.05, 10, 0, true,
     -0.05},
    {"no stamp later: after the sound so far", std::nullopt, 0.05, 10, 1.5, false, 1.5},
};

class SoundStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(SoundStart, FromItsStampOrAfterTheSoundSoFar) {
    const StartCase &c = GetParam();
    EXPECT_DOUBLE_EQ(soundPieceStart(c.stamp, c.priming, c.duration, c.soundEnd, c.first), c.start);
}

INSTANTIATE_TEST_SUITE_P(EncoderSound, SoundStart, ::testing::ValuesIn(kStarts));

// What comes before a piece is queued.
struct GapCase {
    // The arguments of placeSoundPiece: the piece's start in seconds, the samples already queued,
    // whether it is the first piece, and the rate.
    const char *name;
    double start;
    int64_t queued;
    bool first;
    int rate;
    SoundGap gap;
};

std::ostream &operator<<(std::ostream &os, const GapCase &c) {
    return os << c.name;
}

// A first piece is put exactly: 0.1 s late gives 4410 samples of silence, 0.05 s early cuts 2205,
// and 16 queued samples of resampler delay are cut. A later piece is never cut, and a gap of up to
// a tenth of a second (4410 at 44100) is left as rounding, while 4411 is filled in full. At 22050
// Hz, 1.2 s after 22050 queued is a 0.2 s gap, so 4410 samples of silence.
const GapCase kGaps[] = {
    {"first piece on time", 0, 0, true, 44100, {0, 0}},
    {"first piece late: silence before it", 0.1, 0, true, 44100, {4410, 0}},
    {"first piece early: its head cut", -0.05, 0, true, 44100, {0, 2205}},
    {"first piece behind the resampler's delay: the delay cut", 0, 16, true, 44100, {0, 16}},
    {"later piece on time", 1.0, 44100, false, 44100, {0, 0}},
    {"later piece a tenth of a second late: rounding, no silence",
     1.1,
     44100,
     false,
     44100,
     {0, 0}},
    {"later piece a sample more late: silence over the gap",
     48511 / 44100.0,
     44100,
     false,
     44100,
     {4411, 0}},
    {"later piece early: kept whole", 0.5, 44100, false, 44100, {0, 0}},
    {"later piece at 22050 Hz past a tenth", 1.2, 22050, false, 22050, {4410, 0}},
};

class SoundGapBefore : public ::testing::TestWithParam<GapCase> {};

TEST_P(SoundGapBefore, SilenceForLateSoundCutForEarly) {
    const GapCase &c = GetParam();
    EXPECT_EQ(placeSoundPiece(c.start, c.queued, c.first, c.rate), c.gap);
}

INSTANTIATE_TEST_SUITE_P(EncoderSound, SoundGapBefore, ::testing::ValuesIn(kGaps));

// The sound against the pictures: silence for an input without sound, the end of each input, and
// black pictures for an input of sound only.
struct PaceCase {
    // The pictures written so far and the sound samples queued so far.
    const char *name;
    int64_t frames;
    int64_t sound;
    int rate;
    AVRational frameRate;
    int64_t behind;   // silenceBehindPictures
    int64_t missing;  // soundToMeetPictures
};

std::ostream &operator<<(std::ostream &os, const PaceCase &c) {
    return os << c.name;
}

// behind is the sound owed for all pictures but the last, samplesAt(frames - 1) - sound, never
// below 0; missing is samplesAt(frames) - sound and goes negative when sound is ahead. For 4 NTSC
// frames these are 4805 and 6406; for 2 frames at 30 with 5000 queued, 0 and 2940 - 5000 = -2060.
const PaceCase kPaces[] = {
    {"first picture: nothing owed yet", 1, 0, 44100, k30, 0, 1470},
    {"two pictures: one picture's sound owed", 2, 0, 44100, k30, 1470, 2940},
    {"in step, one picture behind", 2, 1470, 44100, k30, 0, 1470},
    {"sound ahead of the pictures", 2, 5000, 44100, k30, 0, -2060},
    {"NTSC", 4, 0, 48000, kNtsc, 4805, 6406},
    {"a second of pictures, a little sound short", 30, 44000, 44100, k30, 0, 100},
    {"a second of pictures, a little sound over", 30, 44200, 44100, k30, 0, -100},
};

class SoundPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(SoundPace, SilenceKeepsPaceAndEachInputEndsWithItsPictures) {
    const PaceCase &c = GetParam();
    EXPECT_EQ(silenceBehindPictures(c.frames, c.sound, c.rate, c.frameRate), c.behind);
    EXPECT_EQ(soundToMeetPictures(c.frames, c.sound, c.rate, c.frameRate), c.missing);
}

INSTANTIATE_TEST_SUITE_P(EncoderSound, SoundPace, ::testing::ValuesIn(kPaces));

// Frames to the nearest whole, half a frame rounding up: 735 samples are half of 1470, giving 1; a
// second at 22050 under NTSC is 29.97 frames, giving 30.
TEST(EncoderSound, BlackPicturesFollowSoundOnlyInputsToTheNearestFrame) {
    EXPECT_EQ(picturesForSound(44100, 44100, k30), 30);
    EXPECT_EQ(picturesForSound(735, 44100, k30), 1);  // half a frame rounds up
    EXPECT_EQ(picturesForSound(734, 44100, k30), 0);
    EXPECT_EQ(picturesForSound(22050, 22050, kNtsc), 30);
    EXPECT_EQ(picturesForSound(0, 22050, kNtsc), 0);
}

// The audio encoder's priming, by container and kind of output.
struct PrimingCase {
    // One call of soundPriming: the container name, the kind of output and the encoder's padding
    // in samples.
    const char *container;
    bool intermediate;
    int padding;
    int giveWay;
    int delay;
};

std::ostream &operator<<(std::ostream &os, const PrimingCase &c) {
    return os << c.container << (c.intermediate ? " intermediate" : " final") << " padding "
              << c.padding;
}

// With padding, the rows give way for final avi, mpeg and vob and for an mpeg intermediate, and
// delay by it only in an avi intermediate; mp4, asf and flv get neither. With padding 0 there is
// nothing to handle.
const PrimingCase kPrimings[] = {
    {"avi", true, 1105, 0, 1105},  {"avi", false, 1105, 1105, 0}, {"mpeg", false, 1105, 1105, 0},
    {"vob", false, 1105, 1105, 0}, {"mpeg", true, 1105, 1105, 0}, {"mp4", false, 1024, 0, 0},
    {"asf", false, 1024, 0, 0},    {"flv", true, 1024, 0, 0},     {"avi", true, 0, 0, 0},
    {"avi", false, 0, 0, 0},
};

class Priming : public ::testing::TestWithParam<PrimingCase> {};

TEST_P(Priming, GivenWayInFilesForPeopleDelayedInIntermediates) {
    const PrimingCase &c = GetParam();
    const SoundPriming priming = soundPriming(c.container, c.intermediate, c.padding);
    EXPECT_EQ(priming.giveWay, c.giveWay);
    EXPECT_EQ(priming.delay, c.delay);
}

INSTANTIATE_TEST_SUITE_P(EncoderSound, Priming, ::testing::ValuesIn(kPrimings));

// The arguments are the samples left, the frame size and a flag. With the flag set, any remainder
// is kept as a short frame; without it, fewer than half a frame (575 of 1152) are left out, and
// half or more (576) are padded to a whole frame.
TEST(EncoderSound, TheLastFrameRoundsToTheNearerFrameBoundary) {
    EXPECT_EQ(lastSoundFrame(100, 1152, true), LastSoundFrame::Short);
    EXPECT_EQ(lastSoundFrame(1151, 1152, true), LastSoundFrame::Short);
    EXPECT_EQ(lastSoundFrame(1, 1152, false), LastSoundFrame::LeftOut);
    EXPECT_EQ(lastSoundFrame(575, 1152, false), LastSoundFrame::LeftOut);
    EXPECT_EQ(lastSoundFrame(576, 1152, false), LastSoundFrame::Padded);
    EXPECT_EQ(lastSoundFrame(1151, 1152, false), LastSoundFrame::Padded);
}

}  // namespace
}  // namespace asapi
