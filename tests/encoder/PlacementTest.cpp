// The frame that the options and the first picture come to, and where each picture goes in it.
#include "encoder/Placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace asapi {

// Lets gtest print a placement as position, size, scaled size and whether it fills the frame, both
// when the EXPECT_EQ of whole placements fails and in the message of the fill check in
// SampleAspectChoice. It sits in asapi beside PicturePlacement so that argument-dependent lookup
// finds it.
std::ostream &operator<<(std::ostream &os, const PicturePlacement &p) {
    return os << "at " << p.area.x << "," << p.area.y << " " << p.area.width << "x" << p.area.height
              << ", scaled " << p.scaledWidth << "x" << p.scaledHeight
              << (p.fillsFrame ? ", fills" : ", bars");
}

namespace {

// The three flags of each turn, in Orientation's member order; MatrixOrientation checks them
// against orientationFromMatrix, so these tables and that test must agree.
constexpr Orientation kUpright{};
constexpr Orientation kTurned90{true, true, false};
constexpr Orientation kTurned180{false, true, true};
constexpr Orientation kTurned270{true, false, true};
constexpr Orientation kMirrored{false, true, false};

// Prints a rational as num:den for failure messages. The tests compare num and den apart, so 2:4
// does not match 1:2, and each expected ratio must be written in lowest terms.
std::string text(AVRational r) {
    return std::to_string(r.num) + ":" + std::to_string(r.den);
}

// One call of chooseFrame: the first picture, if any, and the options that bear on the frame's
// size and pixel shape.
struct FrameCase {
    const char *name;
    std::optional<StoredPicture> source;
    std::optional<int> width;  // scale=W:H
    std::optional<int> height;
    // A value is the display aspect as a plain number, such as 16.0 / 9.
    std::optional<double> aspect;  // aspect=; none is autoaspect
    bool intermediate;             // no -lavcopts
    // Width, height and sample aspect of the chosen frame.
    FrameShape expected;
};

std::ostream &operator<<(std::ostream &os, const FrameCase &c) {
    return os << c.name;
}

// Worked cases: an intermediate 640x480 frame that keeps 16:9 needs pixels of 16/9 * 480/640 =
// 4:3; aspect=2.35 on 640x480 gives 2.35 * 480/640 = 1.7625 = 141:80; a turned 1080x1920 source in
// 640x480 gives 9/16 * 3/4 = 27:64; 321x243 at 16:9 gives 3888:2889, which reduces to 144:107.
// Height 300 at 16:9 is 533.3 wide, taken as 534; width 330 is 185.6 high, taken as 186; width 1
// is 0.75 high, yet two rows. 720x576 at 64:45 and 176x144 at 12:11 show 16:9 and 4:3.
const FrameCase kFrames[] = {
    {"no pictures anywhere: 640x480 of square pixels",
     std::nullopt,
     {},
     {},
     {},
     false,
     {640, 480, {1, 1}}},
    {"no pictures, intermediate: nothing to keep the shape of",
     std::nullopt,
     {},
     {},
     {},
     true,
     {640, 480, {1, 1}}},
    {"no pictures, width only: 4:3", std::nullopt, 320, {}, {}, false, {320, 240, {1, 1}}},
    {"both sides given, autoaspect",
     StoredPicture{1920, 1080, {1, 1}, kUpright},
     640,
     480,
     {},
     false,
     {640, 480, {1, 1}}},
    {"intermediate keeps 16:9 in its pixels' shape",
     StoredPicture{1920, 1080, {1, 1}, kUpright},
     640,
     480,
     {},
     true,
     {640, 480, {4, 3}}},
    {"aspect=16:9 shapes the pixels",
     StoredPicture{320, 240, {1, 1}, kUpright},
     640,
     480,
     16.0 / 9,
     false,
     {640, 480, {4, 3}}},
    {"aspect= wins over the intermediate's source",
     StoredPicture{1920, 1080, {1, 1}, kUpright},
     640,
     480,
     4.0 / 3,
     true,
     {640, 480, {1, 1}}},
    {"the source's size when none is given",
     StoredPicture{1920, 1080, {1, 1}, kUpright},
     {},
     {},
     {},
     false,
     {1920, 1080, {1, 1}}},
    {"turned 90: upright size",
     StoredPicture{1920, 1080, {1, 1}, kTurned90},
     {},
     {},
     {},
     true,
     {1080, 1920, {1, 1}}},
    {"turned 180: as stored",
     StoredPicture{1920, 1080, {1, 1}, kTurned180},
     {},
     {},
     {},
     true,
     {1920, 1080, {1, 1}}},
    {"turned 270: upright size",
     StoredPicture{1920, 1080, {1, 1}, kTurned270},
     {},
     {},
     {},
     false,
     {1080, 1920, {1, 1}}},
    {"turned 90, width only: follows the upright shape",
     StoredPicture{1920, 1080, {1, 1}, kTurned90},
     360,
     {},
     {},
     false,
     {360, 640, {1, 1}}},
    {"turned 90 into a 4:3 frame, intermediate",
     StoredPicture{1920, 1080, {1, 1}, kTurned90},
     640,
     480,
     {},
     true,
     {640, 480, {27, 64}}},
    {"176x144 at 12:11 keeps its own size and shape",
     StoredPicture{176, 144, {12, 11}, kUpright},
     {},
     {},
     {},
     true,
     {176, 144, {12, 11}}},
    {"176x144 at 12:11, width only: shown 4:3",
     StoredPicture{176, 144, {12, 11}, kUpright},
     320,
     {},
     {},
     false,
     {320, 240, {1, 1}}},
    {"anamorphic DV into a 4:3 frame, intermediate",
     StoredPicture{720, 576, {64, 45}, kUpright},
     640,
     480,
     {},
     true,
     {640, 480, {4, 3}}},
    {"no sample aspect counts as square",
     StoredPicture{320, 240, {0, 1}, kUpright},
     {},
     120,
     {},
     true,
     {160, 120, {1, 1}}},
    {"height only rounds the width to even",
     StoredPicture{1920, 1080, {1, 1}, kUpright},
     {},
     300,
     {},
     false,
     {534, 300, {1, 1}}},
    {"width only rounds the height to even",
     StoredPicture{1920, 1080, {1, 1}, kUpright},
     330,
     {},
     {},
     false,
     {330, 186, {1, 1}}},
    {"a tiny width still gives two rows",
     StoredPicture{320, 240, {1, 1}, kUpright},
     1,
     {},
     {},
     false,
     {1, 2, {1, 1}}},
    {"odd sizes as given; the shape in small numbers",
     StoredPicture{1920, 1080, {1, 1}, kUpright},
     321,
     243,
     {},
     true,
     {321, 243, {144, 107}}},
    {"aspect=2.35 on a 4:3 frame",
     StoredPicture{320, 240, {1, 1}, kUpright},
     640,
     480,
     2.35,
     false,
     {640, 480, {141, 80}}},
};

// Runs the test once for each row of kFrames; the row's name labels it.
class FrameChoice : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameChoice, FollowsTheOptionsThenTheFirstPicture) {
    const FrameCase &c = GetParam();
    // Only the four fields set below come from the row; all other options keep their defaults.
    EncodeOptions options;
    options.width = c.width;
    options.height = c.height;
    options.displayAspect = c.aspect;
    options.intermediate = c.intermediate;
    // Without a source picture the frame falls back to 640x480 and 4:3, as the first three rows
    // show.
    const FrameShape frame = chooseFrame(c.source, options);
    EXPECT_EQ(frame.width, c.expected.width);
    EXPECT_EQ(frame.height, c.expected.height);
    EXPECT_EQ(frame.sampleAspect.num, c.expected.sampleAspect.num)
        << text(frame.sampleAspect) << " for " << text(c.expected.sampleAspect);
    EXPECT_EQ(frame.sampleAspect.den, c.expected.sampleAspect.den)
        << text(frame.sampleAspect) << " for " << text(c.expected.sampleAspect);
}

// Shares the prefix EncoderPlacement with the other suites of this file.
INSTANTIATE_TEST_SUITE_P(EncoderPlacement, FrameChoice, ::testing::ValuesIn(kFrames));

// One call of placePicture: a stored picture, the frame to put it in and the chroma step.
struct PlaceCase {
    const char *name;
    StoredPicture picture;
    FrameShape frame;
    int step;  // chroma step across and down: 2 for 4:2:0, 1 for 4:4:4
    // Where the picture lands in the frame, the size it is scaled to before any turn, and whether
    // it covers the whole frame.
    PicturePlacement expected;
};

std::ostream &operator<<(std::ostream &os, const PlaceCase &c) {
    return os << c.name;
}

// The usual frame of square pixels, shared by most placement rows.
const FrameShape k640x480{640, 480, {1, 1}};

const PlaceCase kPlaces[] = {
    {"same shape: no bars",
     {320, 240, {1, 1}, kUpright},
     k640x480,
     2,
     {{0, 0, 640, 480}, 640, 480, true}},
    {"wider than the frame: bars above and below",
     {1920, 1080, {1, 1}, kUpright},
     k640x480,
     2,
     {{0, 60, 640, 360}, 640, 360, false}},
    {"taller than the frame: bars left and right, x on the chroma step",
     {180, 320, {1, 1}, kUpright},
     k640x480,
     2,
     {{184, 0, 270, 480}, 270, 480, false}},
    {"taller, without chroma steps: x to the pixel",
     {180, 320, {1, 1}, kUpright},
     k640x480,
     1,
     {{185, 0, 270, 480}, 270, 480, false}},
    {"turned 90: placed upright, scaled lying",
     {1920, 1080, {1, 1}, kTurned90},
     k640x480,
     2,
     {{184, 0, 270, 480}, 480, 270, false}},
    {"turned 180: placed and scaled as stored",
     {1920, 1080, {1, 1}, kTurned180},
     k640x480,
     2,
     {{0, 60, 640, 360}, 640, 360, false}},
    {"turned 270: placed upright, scaled lying",
     {1920, 1080, {1, 1}, kTurned270},
     k640x480,
     2,
     {{184, 0, 270, 480}, 480, 270, false}},
    {"mirrored: as stored",
     {1920, 1080, {1, 1}, kMirrored},
     k640x480,
     2,
     {{0, 60, 640, 360}, 640, 360, false}},
    {"turned 90 into a frame of its own upright shape",
     {1920, 1080, {1, 1}, kTurned90},
     {1080, 1920, {1, 1}},
     2,
     {{0, 0, 1080, 1920}, 1920, 1080, true}},
    {"176x144 at 12:11 is 4:3: no bars",
     {176, 144, {12, 11}, kUpright},
     k640x480,
     2,
     {{0, 0, 640, 480}, 640, 480, true}},
    {"176x144 at 12:11 into its own frame",
     {176, 144, {12, 11}, kUpright},
     {176, 144, {12, 11}},
     2,
     {{0, 0, 176, 144}, 176, 144, true}},
    {"176x144 taken as square is narrower than 4:3",
     {176, 144, {0, 1}, kUpright},
     k640x480,
     2,
     {{26, 0, 586, 480}, 586, 480, false}},
    {"16:9 into a 4:3 frame of wide pixels: no bars",
     {1920, 1080, {1, 1}, kUpright},
     {640, 480, {4, 3}},
     2,
     {{0, 0, 640, 480}, 640, 480, true}},
    {"4:3 into a 16:9 frame of wide pixels: bars at the sides",
     {320, 240, {1, 1}, kUpright},
     {640, 480, {4, 3}},
     2,
     {{80, 0, 480, 480}, 480, 480, false}},
    {"anamorphic DV 16:9 into a 4:3 square frame",
     {720, 576, {64, 45}, kUpright},
     k640x480,
     2,
     {{0, 60, 640, 360}, 640, 360, false}},
    {"odd frame: the height on the chroma step",
     {320, 240, {1, 1}, kUpright},
     {321, 243, {1, 1}},
     2,
     {{0, 0, 321, 240}, 321, 240, false}},
    {"half a row over still fits by width",
     {1280, 961, {1, 1}, kUpright},
     k640x480,
     2,
     {{0, 0, 640, 480}, 640, 480, true}},
    {"a row over fits by height",
     {640, 481, {1, 1}, kUpright},
     k640x480,
     2,
     {{0, 0, 638, 480}, 638, 480, false}},
    {"a sliver keeps one chroma step",
     {4000, 10, {1, 1}, kUpright},
     k640x480,
     2,
     {{0, 238, 640, 2}, 640, 2, false}},
};

class PicturePlace : public ::testing::TestWithParam<PlaceCase> {};

// Uses the same step across and down, as 4:2:0 or 4:4:4 would; placePicture takes them as two
// arguments.
TEST_P(PicturePlace, UprightInItsOwnProportionsWithBarsAround) {
    const PlaceCase &c = GetParam();
    EXPECT_EQ(placePicture(c.picture, c.frame, c.step, c.step), c.expected);
}

INSTANTIATE_TEST_SUITE_P(EncoderPlacement, PicturePlace, ::testing::ValuesIn(kPlaces));

// The display matrices of the phones' four turns and a mirror, as libav stores them.
struct MatrixCase {
    // The four numbers are the upper left 2x2 of the display matrix, as whole numbers before
    // scaling.
    const char *name;
    int a, b, c, d;
    Orientation expected;
};

std::ostream &operator<<(std::ostream &os, const MatrixCase &c) {
    return os << c.name;
}

// Only these exact quarter turns and the one mirror map to flags; a matrix that is none of them,
// such as the 45 degree turn, is taken as upright.
const MatrixCase kMatrices[] = {
    {"none", 1, 0, 0, 1, kUpright},
    {"90", 0, 1, -1, 0, kTurned90},
    {"180", -1, 0, 0, -1, kTurned180},
    {"270", 0, -1, 1, 0, kTurned270},
    {"mirrored", -1, 0, 0, 1, kMirrored},
    {"45 degrees: no camera writes it", 1, 1, -1, 1, kUpright},
};

class MatrixOrientation : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(MatrixOrientation, QuarterTurnsAndMirrors) {
    const MatrixCase &c = GetParam();
    // Display matrices hold 16.16 fixed point in their first two columns and 2.30 in the last;
    // unit and 1 << 30 both stand for 1.0 in those formats.
    const int32_t unit = 1 << 16;
    // Row-major 3x3, with the translation and projection entries left at zero.
    const int32_t matrix[9] = {c.a * unit, c.b * unit, 0, c.c * unit, c.d * unit, 0, 0, 0, 1 << 30};
    const Orientation o = orientationFromMatrix(matrix);
    EXPECT_EQ(o.transpose, c.expected.transpose);
    EXPECT_EQ(o.flipX, c.expected.flipX);
    EXPECT_EQ(o.flipY, c.expected.flipY);
}

INSTANTIATE_TEST_SUITE_P(EncoderPlacement, MatrixOrientation, ::testing::ValuesIn(kMatrices));

// One call of chooseFrameRate.
struct RateCase {
    const char *name;
    std::optional<AVRational> source;  // the first input with pictures
    std::optional<AVRational> option;  // -ofps
    AVRational expected;
};

std::ostream &operator<<(std::ostream &os, const RateCase &c) {
    return os << c.name;
}

// The option, when given, is taken as it is, even with an NTSC denominator. Otherwise the source's
// rate holds only when it lies from 1 to 240 pictures a second; 0:0, 1:2, a 90000 time base and
// 241 all fall back to 25:1, the same as having no pictures at all.
const RateCase kRates[] = {
    {"no pictures anywhere", std::nullopt, {}, {25, 1}},
    {"the source's own", AVRational{30000, 1001}, {}, {30000, 1001}},
    {"the option over the source's", AVRational{25, 1}, AVRational{30, 1}, {30, 1}},
    {"the option without a source", std::nullopt, AVRational{25, 2}, {25, 2}},
    {"a fractional option kept exactly", AVRational{25, 1}, AVRational{2997, 100}, {2997, 100}},
    {"an NTSC option kept exactly", AVRational{25, 1}, AVRational{30000, 1001}, {30000, 1001}},
    {"the source names none", AVRational{0, 0}, {}, {25, 1}},
    {"the source names its time base", AVRational{90000, 1}, {}, {25, 1}},
    {"below one picture a second", AVRational{1, 2}, {}, {25, 1}},
    {"one a second is still believed", AVRational{1, 1}, {}, {1, 1}},
    {"240 is still believed", AVRational{240, 1}, {}, {240, 1}},
    {"241 is not", AVRational{241, 1}, {}, {25, 1}},
};

class FrameRateChoice : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRateChoice, FollowsTheOptionThenAUsableSourceRate) {
    const RateCase &c = GetParam();
    EncodeOptions options;
    options.framesPerSecond = c.option;
    // Only framesPerSecond is set, so no other option can sway the rate.
    const AVRational rate = chooseFrameRate(c.source, options);
    EXPECT_EQ(rate.num, c.expected.num) << text(rate) << " for " << text(c.expected);
    EXPECT_EQ(rate.den, c.expected.den) << text(rate) << " for " << text(c.expected);
}

INSTANTIATE_TEST_SUITE_P(EncoderPlacement, FrameRateChoice, ::testing::ValuesIn(kRates));

// The three sample aspects libav can report for one picture: the decoded frame's, the codec
// parameters' and the container stream's.
struct SampleAspectCase {
    const char *name;
    int width;
    int height;
    AVRational decoded;
    AVRational codec;
    // A den of 0, or a num of 0 or below, counts as unusable, as the 0:0, -4:3 and 0:1 rows show.
    AVRational container;
    AVRational expected;
};

std::ostream &operator<<(std::ostream &os, const SampleAspectCase &c) {
    return os << c.name;
}

// The first usable one of decoded, codec and container wins, in that order, so a 3GP container's
// 1:1 loses to H.263's 12:11. The winner comes back reduced (128:90 gives 64:45). When all three
// are unusable the result is 0:1, which chooseFrame and placePicture treat as square.
const SampleAspectCase kSampleAspects[] = {
    {"3GP over H.263 QCIF: the codec's 12:11, not the container's 1:1",
     176,
     144,
     {0, 1},
     {12, 11},
     {1, 1},
     {12, 11}},
    {"3GP over H.263 CIF", 352, 288, {0, 1}, {12, 11}, {1, 1}, {12, 11}},
    {"the decoded picture's own before the codec's and the container's",
     176,
     144,
     {12, 11},
     {1, 1},
     {1, 1},
     {12, 11}},
    {"MP4 saying 1:1 over MPEG-4 headers saying 16:11",
     320,
     240,
     {16, 11},
     {16, 11},
     {1, 1},
     {16, 11}},
    {"the container's where the codec says nothing", 720, 576, {0, 1}, {0, 1}, {64, 45}, {64, 45}},
    {"an unusable codec value counts as none", 720, 576, {0, 0}, {-4, 3}, {16, 15}, {16, 15}},
    {"given unreduced, taken reduced", 720, 576, {0, 1}, {128, 90}, {0, 1}, {64, 45}},
    {"none says: square, as unknown", 320, 240, {0, 1}, {0, 1}, {0, 0}, {0, 1}},
};

class SampleAspectChoice : public ::testing::TestWithParam<SampleAspectCase> {};

// The frame of an intermediate is shaped with the picture's sample aspect, and the picture is
// placed in it with the same one: it fills the frame, without bars.
TEST_P(SampleAspectChoice, OneValueShapesTheFrameAndPlacesThePicture) {
    const SampleAspectCase &c = GetParam();
    // The second half of this test builds its frame from this result, so a wrong choice shows up
    // here first.
    const AVRational chosen = pictureSampleAspect(c.decoded, c.codec, c.container);
    EXPECT_EQ(chosen.num, c.expected.num) << text(chosen) << " for " << text(c.expected);
    EXPECT_EQ(chosen.den, c.expected.den) << text(chosen) << " for " << text(c.expected);

    const StoredPicture picture{c.width, c.height, chosen, kUpright};
    EncodeOptions options;
    options.width = 640;
    options.height = 480;
    options.intermediate = true;
    // An intermediate 640x480 frame takes its pixel shape from the picture, so the picture should
    // cover the whole frame whatever its own size and aspect.
    const FrameShape frame = chooseFrame(picture, options);
    // A step of 2 both ways, as for 4:2:0.
    const PicturePlacement placement = placePicture(picture, frame, 2, 2);
    EXPECT_TRUE(placement.fillsFrame) << placement << " in " << text(frame.sampleAspect);
}

INSTANTIATE_TEST_SUITE_P(EncoderPlacement, SampleAspectChoice, ::testing::ValuesIn(kSampleAspects));

}  // namespace
}  // namespace asapi
