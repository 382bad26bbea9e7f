// A row's note from what libmediainfo says of the input and what the joining's options make of
// every input: turned upright, fitted with bars, silence or black added, frame rate and sample
// rate changed, or unreadable.
#include "tasks/RowNote.h"

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// A probe's answer as libmediainfo words it; "" where it says nothing.
ProbeAnswer clip(const char *width,
                 const char *height,
                 const char *displayAspect,
                 const char *rotation = "",
                 const char *frameRate = "30.000",
                 const char *sampleRate = "44100",
                 const char *frameRateMode = "CFR") {
    // Every clip gets the same play time, "2000", so that the cases differ only in what their
    // streams say; the "Unreadable" case rests on a play time that was read while no stream was
    // found.
    ProbeAnswer answer;
    answer.playTime = "2000";
    answer.width = width;
    answer.height = height;
    // The video count follows the width: an empty width (its first character is the terminating
    // zero) means no video stream. This is how soundOnly() loses its pictures without a field of
    // its own.
    answer.videoCount = *width ? "1" : "";
    answer.displayAspect = displayAspect;
    answer.rotation = rotation;
    answer.frameRate = frameRate;
    answer.frameRateMode = frameRateMode;
    // Likewise the audio count follows the sample rate, so "" gives a clip with no sound track, as
    // in "NoSound" and "Unreadable".
    answer.audioCount = *sampleRate ? "1" : "";
    answer.sampleRate = sampleRate;
    return answer;
}

ProbeAnswer soundOnly(const char *sampleRate) {
    // No size, aspect, rotation, frame rate or frame rate mode, so only the sample rate decides
    // whether anything is left. With "" the clip has neither stream, which is what "Unreadable"
    // needs.
    return clip("", "", "", "", "", sampleRate, "");
}

// The output's options as the option builder gives them: a 16:9 frame of square pixels (the
// aspect automatic, nullptr) at 44.1 kHz unless a case says otherwise.
profiles::OutputOptions options(const char *size = "640:360",
                                const char *aspect = nullptr,
                                const char *rate = "44100") {
    profiles::OutputOptions o;
    o.videoCodec = "mpeg4";
    // With no aspect the frame's shape has to come from the size with square pixels. For example,
    // "SquarePixelsMakeTheSizesShape" gives 720:480 and expects a 3:2 frame, since 720 / 480 =
    // 1.5.
    if (aspect)
        o.aspect = QString::fromLatin1(aspect);
    o.audioEncoder = profiles::AudioEncoder::Mp3Lame;
    o.mp3Mode = "vbr";
    o.mp3Quality = "6";
    o.channels = "2";
    // The size text goes in as given, so that open sides such as "320:", "224", ":" and "" reach
    // OutputFactsFrom unchanged.
    o.frameSize = {QString::fromLatin1(size)};
    // An empty rate stays empty here; "WithoutARateTheEncodersOwn" expects 44100 Hz in that case.
    o.sampleRate = QString::fromLatin1(rate);
    return o;
}

struct NoteCase {
    const char *name;
    ProbeAnswer input;
    profiles::OutputOptions options;
    // std::nullopt here does not mean "no first clip": the test then takes the input itself and
    // keeps it only if it has pictures.
    std::optional<ProbeAnswer> firstWithPictures;  // none: the input itself
    QString note;
};

// Only the name is printed, so that a failing case is reported by its name.
std::ostream &operator<<(std::ostream &os, const NoteCase &c) {
    return os << c.name;
}

// A worked example is "NoSizeTakesTheFirstClipsStoredSize". 720x576 is stored at 1.25 (5:4), but
// its display aspect of 1.778 shows 16:9, so bars are expected. In
// "WithinOnePercentFillsTheFrame", 1.779 against 640 / 360 = 1.7778 is close enough for no bars.
const NoteCase kNotes[] = {
    {"AsItIs", clip("1280", "720", "1.778"), options(), std::nullopt, "Joined as it is"},
    // Rotation.
    {"PhoneHeldUpright", clip("1920", "1080", "1.778", "90.000"), options(),
     clip("1280", "720", "1.778"),
     "Turned upright: 90° clockwise\nFitted with bars: 9:16 picture in a 16:9 frame"},
    {"PhoneTurnedTheOtherWay", clip("1920", "1080", "1.778", "270.000"), options(),
     clip("1280", "720", "1.778"),
     "Turned upright: 90° anticlockwise\nFitted with bars: 9:16 picture in a 16:9 frame"},
    {"UpsideDownKeepsItsShape", clip("1920", "1080", "1.778", "180.000"), options(), std::nullopt,
     "Turned upright: 180°"},
    {"ANegativeAngleIsTheSameTurn", clip("1920", "1080", "1.778", "-90.000"), options("360:640"),
     std::nullopt, "Turned upright: 90° anticlockwise"},
    {"AnglesOtherThanQuarterTurnsAreLeftAlone", clip("1280", "720", "1.778", "45.000"), options(),
     std::nullopt, "Joined as it is"},
    // Shape.
    {"FourThreeInSixteenNine", clip("640", "480", "1.333"), options(), clip("1280", "720", "1.778"),
     "Fitted with bars: 4:3 picture in a 16:9 frame"},
    {"SixteenNineInFourThree", clip("1280", "720", "1.778"), options("640:480"), std::nullopt,
     "Fitted with bars: 16:9 picture in a 4:3 frame"},
    {"WidePixelsShowSixteenNine", clip("720", "576", "1.778"), options(), std::nullopt,
     "Joined as it is"},
    {"WithinOnePercentFillsTheFrame", clip("854", "480", "1.779"), options(), std::nullopt,
     "Joined as it is"},
    {"AnUnnamedShape", clip("640", "336", "1.900"), options("640:480"), std::nullopt,
     "Fitted with bars: 1.90:1 picture in a 4:3 frame"},
    {"TheFrameShowsTheAspectAsked", clip("640", "480", "1.333"), options("720:480", "16:9"),
     std::nullopt, "Fitted with bars: 4:3 picture in a 16:9 frame"},
    {"SquarePixelsMakeTheSizesShape", clip("640", "480", "1.333"), options("720:480"), std::nullopt,
     "Fitted with bars: 4:3 picture in a 3:2 frame"},
    // A frame size with an open side: the frame follows the first clip with pictures.
    {"AWidthOnlyFollowsTheFirstClip", clip("640", "480", "1.333"), options("320:"),
     clip("1280", "720", "1.778"), "Fitted with bars: 4:3 picture in a 16:9 frame"},
    {"TheFirstClipFillsAFrameThatFollowsIt", clip("640", "480", "1.333"), options("224"),
     std::nullopt, "Joined as it is"},
    {"AnUprightFirstClipMakesAnUprightFrame", clip("640", "480", "1.333"), options(":"),
     clip("1920", "1080", "1.778", "90.000"), "Fitted with bars: 4:3 picture in a 9:16 frame"},
    {"NoSizeTakesTheFirstClipsStoredSize", clip("720", "576", "1.778"), options(""), std::nullopt,
     "Fitted with bars: 16:9 picture in a 5:4 frame"},
    // Sound.
    {"NoSound", clip("1280", "720", "1.778", "", "30.000", ""), options(), std::nullopt,
     "Silence added: it has no sound"},
    {"SampleRate", clip("1280", "720", "1.778", "", "30.000", "48000"), options(), std::nullopt,
     "Sample rate changed: 48000 Hz to 44100 Hz"},
    {"SampleRateOfTheOutputAsked", clip("1280", "720", "1.778", "", "30.000", "44100"),
     options("640:360", nullptr, "48000"), std::nullopt,
     "Sample rate changed: 44100 Hz to 48000 Hz"},
    {"TwoLayerSoundGivesItsFirstRate", clip("1280", "720", "1.778", "", "30.000", "48000 / 24000"),
     options("640:360", nullptr, "48000"), std::nullopt, "Joined as it is"},
    {"WithoutARateTheEncodersOwn", clip("1280", "720", "1.778", "", "30.000", "22050"),
     options("640:360", nullptr, ""), std::nullopt, "Sample rate changed: 22050 Hz to 44100 Hz"},
    {"SoundOnly", soundOnly("44100"), options(), std::nullopt,
     "Black picture added: it has no pictures"},
    // Frame rate.
    {"FrameRate", clip("1280", "720", "1.778", "", "25.000"), options(), std::nullopt,
     "Frame rate changed: 25 to 30 frames a second"},
    {"NtscFrameRate", clip("1280", "720", "1.778", "", "29.970"), options(), std::nullopt,
     "Frame rate changed: 29.97 to 30 frames a second"},
    {"FilmFrameRate", clip("1280", "720", "1.778", "", "23.976"), options(), std::nullopt,
     "Frame rate changed: 23.976 to 30 frames a second"},
    {"VariableFrameRate", clip("1280", "720", "1.778", "", "29.853", "44100", "VFR"), options(),
     std::nullopt, "Frame rate changed: variable to 30 frames a second"},
    // Everything at once, one line each, pictures first.
    {"EveryEffect", clip("1920", "1080", "1.778", "90.000", "29.970", "48000", "CFR"),
     options("640:480"), std::nullopt,
     "Turned upright: 90° clockwise\nFitted with bars: 9:16 picture in a 4:3 frame\n"
     "Frame rate changed: 29.97 to 30 frames a second\nSample rate changed: 48000 Hz to 44100 Hz"},
    {"SoundOnlyWithAnotherRate", soundOnly("22050"), options(), std::nullopt,
     "Black picture added: it has no pictures\nSample rate changed: 22050 Hz to 44100 Hz"},
    // Unreadable: the play time was read, but no stream was found.
    {"Unreadable", soundOnly(""), options(), std::nullopt,
     "Cannot be read: no pictures or sound were found in it"},
};

// Has no state of its own; every case is a row of kNotes.
class RowNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(RowNoteTest, SaysWhatTheJoiningDoesToTheInput) {
    const NoteCase &c = GetParam();
    const InputFacts input = FactsFromProbe(c.input);
    // The input stands in as its own first clip where the row names none.
    const InputFacts first = FactsFromProbe(c.firstWithPictures.value_or(c.input));
    // A first clip without pictures counts as none: "SoundOnly" then gives OutputFactsFrom no
    // clip, and the frame comes from the options alone.
    const std::optional<InputFacts> firstWithPictures =
        first.hasPictures ? std::optional(first) : std::nullopt;
    EXPECT_EQ(RowNote(input, OutputFactsFrom(c.options, firstWithPictures)), c.note);
}

// The row names become the test names, so each must be unique and made of letters, digits and
// underscores only, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, RowNoteTest, ::testing::ValuesIn(kNotes), [](const auto &info) {
    return std::string(info.param.name);
});

TEST(RowNoteFacts, ReadLibmediainfosTexts) {
    // A 1920x1080 clip turned 90°: its shape reads upright, 1080 / 1920 = 0.5625, not 1.778.
    const InputFacts phone = FactsFromProbe(clip("1920", "1080", "1.778", "90.000", "29.970"));
    EXPECT_TRUE(phone.readable);
    EXPECT_TRUE(phone.hasPictures);
    EXPECT_TRUE(phone.hasSound);
    EXPECT_EQ(phone.rotation, 90);
    EXPECT_NEAR(phone.shape(), 1080.0 / 1920, 0.001);
    EXPECT_NEAR(phone.uprightSize(), 1080.0 / 1920, 0.001);
    ASSERT_TRUE(phone.frameRate);
    EXPECT_DOUBLE_EQ(*phone.frameRate, 29.97);
    // 44100 comes from clip()'s default sample rate.
    EXPECT_EQ(phone.sampleRate, 44100);

    // Without a display aspect the pixels count as square.
    const InputFacts plain = FactsFromProbe(clip("352", "288", ""));
    // An empty aspect gives the stored ratio, 352 / 288 ≈ 1.222.
    EXPECT_NEAR(plain.shape(), 352.0 / 288, 0.001);

    // A video count with no frame size is no picture the encoder could use.
    ProbeAnswer sizeless = clip("", "", "");
    // Set by hand, because clip() ties the video count to a non-empty width.
    sizeless.videoCount = "1";
    EXPECT_FALSE(FactsFromProbe(sizeless).hasPictures);
}

TEST(RowNoteShapes, AreNamedAsPeopleNameThem) {
    const struct {
        double shape;
        const char *text;
    } cases[] = {{16.0 / 9, "16:9"}, {4.0 / 3, "4:3"}, {9.0 / 16, "9:16"},    {1.0, "1:1"},
                 {1.5, "3:2"},       {1.6, "16:10"},   {176.0 / 144, "11:9"}, {1.85, "1.85:1"},
                 {2.4, "2.39:1"},    {1.7, "1.70:1"},  {0.6, "0.60:1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShapeText(c.shape), QString::fromUtf8(c.text));
    }
}

// The size a clip is seen at: upright, its pixels' shape applied, even numbers.
TEST(SeenSize, IsUprightWithItsPixelsShapeInEvenNumbers) {
    const struct {
        const char *name;
        ProbeAnswer probe;
        std::optional<std::pair<int, int>> seen;
    } cases[] = {
        {"square pixels", clip("1920", "1080", "1.778"), std::pair(1920, 1080)},
        {"a phone held upright", clip("1920", "1080", "1.778", "90.000"), std::pair(1080, 1920)},
        {"turned the other way", clip("1920", "1080", "1.778", "270.000"), std::pair(1080, 1920)},
        {"upside down", clip("1920", "1080", "1.778", "180.000"), std::pair(1920, 1080)},
        {"wide PAL pixels", clip("720", "576", "1.778"), std::pair(1024, 576)},
        {"narrow NTSC pixels", clip("720", "480", "1.333"), std::pair(640, 480)},
        {"no display aspect: square", clip("352", "288", ""), std::pair(352, 288)},
        {"odd sides round to even", clip("321", "241", ""), std::pair(322, 242)},
        {"sound only", soundOnly("44100"), std::nullopt},
    };
    // The cases hold these worked numbers. Wide PAL: 576 × 1.778 ≈ 1024.1, giving 1024 × 576.
    // Narrow NTSC: 480 × 1.333 ≈ 639.8, giving 640. Odd sides: 321 × 241 becomes 322 × 242. A turn
    // of 90° or 270° swaps the sides, and 180° keeps them.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // seenSize() is an optional pair; a clip with no pictures has none.
        EXPECT_EQ(FactsFromProbe(c.probe).seenSize(), c.seen);
    }
}

// "-ofps" of "Same as the first video": a common rate exactly, another as a decimal.
TEST(FrameRateText, IsTheCommonRateExactly) {
    const struct {
        double rate;
        const char *text;
    } cases[] = {
        {29.97, "30000/1001"}, {29.970, "30000/1001"}, {30.0, "30"},           {25.0, "25"},
        {59.94, "60000/1001"}, {60.0, "60"},           {23.976, "24000/1001"}, {24.0, "24"},
        {50.0, "50"},          {29.853, "30000/1001"},  // a phone's variable rate, on average
        {12.5, "12.5"},        {15.0, "15"},
    };
    // The cases show the rules: 29.97, 59.94 and 23.976 map to the exact NTSC fractions, and so
    // does 29.853, the average of a variable rate. 12.5 has no common rate near it and stays a
    // decimal.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(FrameRateText(c.rate), QString::fromLatin1(c.text));
    }
}

TEST(FirstVideo, IsTheSizeSeenAndTheRate) {
    // The first video carries the seen size, upright 1080 × 1920 here, and the rate as
    // FrameRateText writes it.
    EXPECT_EQ(FirstVideoOf(FactsFromProbe(clip("1920", "1080", "1.778", "90.000", "29.970"))),
              (profiles::FirstVideo{1080, 1920, "30000/1001"}));
    // With no frame rate the rate text is empty, while the size is still given.
    EXPECT_EQ(FirstVideoOf(FactsFromProbe(clip("1280", "720", "1.778", "", ""))),
              (profiles::FirstVideo{1280, 720, ""}));
    // A clip with no pictures gives no first video.
    EXPECT_EQ(FirstVideoOf(FactsFromProbe(soundOnly("48000"))), std::nullopt);
    // Slow motion as filmed stops at the fastest common rate.
    EXPECT_EQ(FirstVideoOf(FactsFromProbe(clip("1920", "1080", "1.778", "", "240.000")))->frameRate,
              "120");
}

// HDR pictures keep their colours' numbers, which look flat on the output's ordinary screen.
TEST(RowNoteHdr, SaysThatTheColoursWillLookFlat) {
    ProbeAnswer pq = clip("1280", "720", "1.778");
    pq.transfer = "PQ";
    ProbeAnswer hlg = clip("1280", "720", "1.778");
    hlg.transfer = "HLG";
    ProbeAnswer sdr = clip("1280", "720", "1.778");
    sdr.transfer = "BT.709";
    // No first clip is passed: the options' 640:360 size needs none.
    const OutputFacts output = OutputFactsFrom(options(), std::nullopt);
    EXPECT_EQ(RowNote(FactsFromProbe(pq), output),
              "Colours will look flat: its HDR (PQ) pictures are not tone-mapped");
    EXPECT_EQ(RowNote(FactsFromProbe(hlg), output),
              "Colours will look flat: its HDR (HLG) pictures are not tone-mapped");
    // An ordinary BT.709 transfer adds no note.
    EXPECT_EQ(RowNote(FactsFromProbe(sdr), output), "Joined as it is");
}

// The frame rate the output has: the options' own, where a profile chooses one.
TEST(RowNoteFrameRate, FollowsTheOptionsRate) {
    profiles::OutputOptions sixty = options();
    // A profile's own rate replaces the default: with it set to 60, a 60-frame clip is joined as
    // it is, and a 30-frame clip is changed to 60.
    sixty.frameRate = "60";
    EXPECT_EQ(RowNote(FactsFromProbe(clip("1280", "720", "1.778", "", "60.000")),
                      OutputFactsFrom(sixty, std::nullopt)),
              "Joined as it is");
    EXPECT_EQ(RowNote(FactsFromProbe(clip("1280", "720", "1.778", "", "30.000")),
                      OutputFactsFrom(sixty, std::nullopt)),
              "Frame rate changed: 30 to 60 frames a second");
}

}  // namespace
