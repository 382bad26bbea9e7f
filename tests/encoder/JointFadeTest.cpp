// -fadejoints in parts: the gain at a time given the joints, what the run knows of them as it goes,
// per-sample gains on the sound, pictures faded toward black in each pixel format, and pictures
// held back until their gain is known.
#include "encoder/JointFade.h"
#include "encoder/PictureFade.h"
#include "encoder/SampleFormats.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace asapi {
namespace {

constexpr double kOpen = std::numeric_limits<double>::infinity();

struct GainCase {
    const char *name;
    std::vector<double> bounds;  // seconds: each input's start, then the last one's end
    double t;
    double gain;
};

std::ostream &operator<<(std::ostream &os, const GainCase &c) {
    return os << c.name;
}

// Two inputs of 2 s unless a case says otherwise; fades of 0.5 s.
const std::vector<double> kTwoClips = {0, 2, 4};

const GainCase kGains[] = {
    {"middle of the first clip", kTwoClips, 1, 1},
    {"middle of the second clip", kTwoClips, 3, 1},
    {"at the joint", kTwoClips, 2, 0},
    {"a quarter second before the joint", kTwoClips, 1.75, 0.5},
    {"a quarter second after the joint", kTwoClips, 2.25, 0.5},
    {"a tenth before the joint", kTwoClips, 1.9, 0.2},
    {"where the fade out begins", kTwoClips, 1.5, 1},
    {"where the fade in ends", kTwoClips, 2.5, 1},
    {"the first clip's start is not faded", kTwoClips, 0, 1},
    {"the last clip's end is not faded", kTwoClips, 3.99, 1},
    {"at the output's end", kTwoClips, 4, 1},
    {"before the output", kTwoClips, -1, 1},
    {"after the output", kTwoClips, 5, 1},
    {"one input has no joint", {0, 3}, 2.9, 1},
    {"one input, its start", {0, 3}, 0, 1},
    {"the middle joint of three", {0, 2, 4, 6}, 4, 0},
    {"between two joints 2 s apart", {0, 2, 4, 6}, 3, 1},
    // 0.6 s between the joints: it fades in over 0.3 s and out over 0.3 s, its neighbours over
    // their own 0.5 s.
    {"short clip, halfway into its fade in", {0, 2, 2.6, 4.6}, 2.15, 0.5},
    {"short clip, its middle", {0, 2, 2.6, 4.6}, 2.3, 1},
    {"short clip, halfway into its fade out", {0, 2, 2.6, 4.6}, 2.45, 0.5},
    {"short clip, at its end", {0, 2, 2.6, 4.6}, 2.6, 0},
    {"before a short clip the long one fades over its own half second",
     {0, 2, 2.6, 4.6},
     1.75,
     0.5},
    {"after a short clip the long one fades over its own half second", {0, 2, 2.6, 4.6}, 2.85, 0.5},
    {"short first clip fades out over half its length", {0, 0.4, 2.4}, 0.3, 0.5},
    {"short first clip keeps its start", {0, 0.4, 2.4}, 0.05, 1},
    {"short last clip fades in over half its length", {0, 2, 2.4}, 2.1, 0.5},
    {"short last clip keeps its end", {0, 2, 2.4}, 2.35, 1},
    {"a clip that keeps nothing leaves one joint", {0, 2, 2, 4}, 2, 0},
    {"before a clip that keeps nothing", {0, 2, 2, 4}, 1.75, 0.5},
    {"after a clip that keeps nothing", {0, 2, 2, 4}, 2.25, 0.5},
    {"the clip being read, its end not known yet", {0, 2, kOpen}, 2.25, 0.5},
    {"far into the clip being read", {0, 2, kOpen}, 10, 1},
};

class FadeGain : public ::testing::TestWithParam<GainCase> {};

TEST_P(FadeGain, IsTheStrengthOfThePictureAndSoundThere) {
    const GainCase &c = GetParam();
    EXPECT_NEAR(fadeGain(c.t, c.bounds, kJointFadeSeconds), c.gain, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EncoderFades, FadeGain, ::testing::ValuesIn(kGains));

// Counted in frames at 30 fps: inputs start at frames 0 and 60, the second's end not known yet.
TEST(EncoderFades, TheRunKnowsWhereFadesCanFallAndHoldsBackTwoFades) {
    JointFade fade(30);
    EXPECT_EQ(fade.holdBack(), 30);
    fade.startInput(0);
    EXPECT_FALSE(fade.fadesWithin(0, 100)) << "one input so far has no joint";
    fade.startInput(60);
    EXPECT_DOUBLE_EQ(fade.gainAt(60), 0);
    EXPECT_DOUBLE_EQ(fade.gainAt(45), 1);
    EXPECT_DOUBLE_EQ(fade.gainAt(53), 7 / 15.0);
    EXPECT_FALSE(fade.fadesWithin(0, 45)) << "frames 0 to 44";
    EXPECT_TRUE(fade.fadesWithin(40, 46));
    EXPECT_TRUE(fade.fadesWithin(59, 61));
    EXPECT_TRUE(fade.fadesWithin(74, 80));
    EXPECT_FALSE(fade.fadesWithin(75, 200));
    fade.end(90);
    EXPECT_DOUBLE_EQ(fade.gainAt(89), 1) << "the output's end is not faded";
    EXPECT_FALSE(fade.fadesWithin(80, 90));

    // Two fades of half a second at 44.1 kHz, and at a rate of frames that is no whole number.
    EXPECT_EQ(JointFade(44100).holdBack(), 44100);
    EXPECT_EQ(JointFade(30000 / 1001.0).holdBack(), 30);
}

TEST(EncoderFades, EachSampleOfEveryChannelGetsItsOwnGain) {
    const double gains[] = {1, 0.5, 0};
    // Packed: the channels of a sample lie side by side.
    std::vector<int16_t> s16 = {1000, -1000, 1000, -1000, 1000, -1000};
    uint8_t *s16Data[] = {reinterpret_cast<uint8_t *>(s16.data())};
    applyGains(s16Data, 3, 2, AV_SAMPLE_FMT_S16, gains);
    EXPECT_EQ(s16, (std::vector<int16_t>{1000, -1000, 500, -500, 0, 0}));

    std::vector<float> left = {0.5f, 0.5f, 0.5f}, right = {-1.0f, -1.0f, -1.0f};
    uint8_t *fltp[] = {reinterpret_cast<uint8_t *>(left.data()),
                       reinterpret_cast<uint8_t *>(right.data())};
    applyGains(fltp, 3, 2, AV_SAMPLE_FMT_FLTP, gains);
    EXPECT_EQ(left, (std::vector<float>{0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(right, (std::vector<float>{-1.0f, -0.5f, 0.0f}));

    // Unsigned 8 bits: silence is 128.
    std::vector<uint8_t> u8 = {228, 228, 28};
    uint8_t *u8Data[] = {u8.data()};
    applyGains(u8Data, 3, 1, AV_SAMPLE_FMT_U8, gains);
    EXPECT_EQ(u8, (std::vector<uint8_t>{228, 178, 128}));
}

// A picture of one colour: every component's value, in the order that libav describes them.
using Components = std::array<uint32_t, 4>;

AVFrameUPtr pictureOf(AVPixelFormat format, int width, int height, const Components &values) {
    AVFrameUPtr frame = makeAVFrame();
    frame->format = format;
    frame->width = width;
    frame->height = height;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(format);
    for (int p = 0; p < 4; ++p)
        if (frame->buf[p])
            std::fill(frame->buf[p]->data, frame->buf[p]->data + frame->buf[p]->size, 0);
    for (int c = 0; c < desc->nb_components; ++c) {
        const bool chroma = (c == 1 || c == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
        const int w = chroma ? AV_CEIL_RSHIFT(width, desc->log2_chroma_w) : width;
        const int h = chroma ? AV_CEIL_RSHIFT(height, desc->log2_chroma_h) : height;
        std::vector<uint32_t> line(w, values[c]);
        for (int y = 0; y < h; ++y)
            av_write_image_line2(line.data(), frame->data, frame->linesize, desc, 0, y, c, w,
                                 sizeof(uint32_t));
    }
    return frame;
}

// Every value that a component holds across the picture, as "value" when it holds one only.
std::string valuesOf(const AVFrame *frame, int component) {
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    const bool chroma = (component == 1 || component == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
    const int w = chroma ? AV_CEIL_RSHIFT(frame->width, desc->log2_chroma_w) : frame->width;
    const int h = chroma ? AV_CEIL_RSHIFT(frame->height, desc->log2_chroma_h) : frame->height;
    std::vector<uint32_t> line(w);
    std::vector<uint32_t> seen;
    for (int y = 0; y < h; ++y) {
        av_read_image_line2(line.data(), const_cast<const uint8_t **>(frame->data), frame->linesize,
                            desc, 0, y, component, w, 0, sizeof(uint32_t));
        for (uint32_t v : line)
            if (std::find(seen.begin(), seen.end(), v) == seen.end())
                seen.push_back(v);
    }
    std::string text;
    for (uint32_t v : seen)
        text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}

struct PictureCase {
    const char *name;
    AVPixelFormat format;
    AVColorRange range;
    Components before;
    double gain;
    Components after;
};

std::ostream &operator<<(std::ostream &os, const PictureCase &c) {
    return os << c.name;
}

const PictureCase kPictures[] = {
    // Limited range: luma toward 16, chroma toward 128.
    {"yuv420p half way",
     AV_PIX_FMT_YUV420P,
     AVCOL_RANGE_UNSPECIFIED,
     {235, 200, 60},
     0.5,
     {126, 164, 94}},
    {"yuv420p black", AV_PIX_FMT_YUV420P, AVCOL_RANGE_MPEG, {235, 200, 60}, 0, {16, 128, 128}},
    {"yuv420p untouched", AV_PIX_FMT_YUV420P, AVCOL_RANGE_MPEG, {235, 200, 60}, 1, {235, 200, 60}},
    // MJPEG's full-range pixels, as its encoder names their range once it is open: luma toward 0.
    {"yuvj420p a quarter",
     AV_PIX_FMT_YUVJ420P,
     AVCOL_RANGE_JPEG,
     {200, 100, 240},
     0.25,
     {50, 121, 156}},
    {"yuv420p said to be full range",
     AV_PIX_FMT_YUV420P,
     AVCOL_RANGE_JPEG,
     {200, 100, 240},
     0,
     {0, 128, 128}},
    {"yuv422p", AV_PIX_FMT_YUV422P, AVCOL_RANGE_MPEG, {116, 28, 228}, 0.5, {66, 78, 178}},
    // Ten bits: black at 64, neutral at 512.
    {"yuv420p10le half way",
     AV_PIX_FMT_YUV420P10LE,
     AVCOL_RANGE_MPEG,
     {940, 800, 224},
     0.5,
     {502, 656, 368}},
    {"yuv420p10be black",
     AV_PIX_FMT_YUV420P10BE,
     AVCOL_RANGE_MPEG,
     {940, 800, 224},
     0,
     {64, 512, 512}},
    // Chroma interleaved in one plane.
    {"nv12 half way", AV_PIX_FMT_NV12, AVCOL_RANGE_MPEG, {235, 200, 60}, 0.5, {126, 164, 94}},
    {"rgb24 half way",
     AV_PIX_FMT_RGB24,
     AVCOL_RANGE_UNSPECIFIED,
     {200, 100, 51},
     0.5,
     {100, 50, 26}},
    // Components that share bytes.
    {"rgb565 black", AV_PIX_FMT_RGB565LE, AVCOL_RANGE_UNSPECIFIED, {31, 63, 31}, 0, {0, 0, 0}},
    {"rgb565 half way",
     AV_PIX_FMT_RGB565LE,
     AVCOL_RANGE_UNSPECIFIED,
     {30, 62, 10},
     0.5,
     {15, 31, 5}},
    // Alpha stays as it is.
    {"yuva420p", AV_PIX_FMT_YUVA420P, AVCOL_RANGE_MPEG, {235, 200, 60, 77}, 0, {16, 128, 128, 77}},
};

class FadedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FadedPicture, MovesEveryComponentTowardBlackAndLeavesTheSourceAlone) {
    const PictureCase &c = GetParam();
    // An odd size: subsampled planes round up.
    const AVFrameUPtr source = pictureOf(c.format, 7, 5, c.before);
    source->pts = 42;
    auto faded = fadedPicture(source.get(), c.gain, c.range);
    ASSERT_TRUE(faded) << faded.error();
    const AVFrame *out = faded.value().get();
    EXPECT_EQ(out->format, c.format);
    EXPECT_EQ(out->width, 7);
    EXPECT_EQ(out->height, 5);
    EXPECT_EQ(out->pts, 42);
    const int components = av_pix_fmt_desc_get(c.format)->nb_components;
    for (int i = 0; i < components; ++i) {
        SCOPED_TRACE("component " + std::to_string(i));
        EXPECT_EQ(valuesOf(out, i), std::to_string(c.after[i]));
        EXPECT_EQ(valuesOf(source.get(), i), std::to_string(c.before[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(EncoderFades, FadedPicture, ::testing::ValuesIn(kPictures));

TEST(EncoderFades, APalettedPictureIsRefusedWithItsFormat) {
    const AVFrameUPtr source = makeAVFrame();
    source->format = AV_PIX_FMT_PAL8;
    source->width = 4;
    source->height = 4;
    ASSERT_GE(av_frame_get_buffer(source.get(), 0), 0);
    auto faded = fadedPicture(source.get(), 0.5, AVCOL_RANGE_UNSPECIFIED);
    ASSERT_FALSE(faded);
    EXPECT_EQ(faded.error(), "cannot fade pictures of the pixel format pal8");
}

// At 10 fps a fade lasts 5 frames and 10 are held back. Inputs of 20, 9 and 20 frames (the second
// fades over 4.5 frames on each side): each picture's luma as the sink gets it, in order, though
// each joint comes only as the input after it starts.
TEST(EncoderFades, PicturesWaitUntilTheJointsAroundThemAreKnown) {
    std::vector<int64_t> order;
    std::vector<uint32_t> luma;
    PictureFader fader(AVRational{10, 1}, AVCOL_RANGE_MPEG, "out.avi", [&](AVFrameUPtr picture) {
        order.push_back(picture->pts);
        luma.push_back(std::stoul(valuesOf(picture.get(), 0)));
        return Status{};
    });
    const AVFrameUPtr bright = pictureOf(AV_PIX_FMT_YUV420P, 4, 4, {235, 128, 128});
    int64_t frame = 0;
    for (int length : {20, 9, 20}) {
        fader.startInput(frame);
        for (int i = 0; i < length; ++i, ++frame) {
            AVFrameUPtr picture(av_frame_clone(bright.get()));
            picture->pts = frame;
            ASSERT_TRUE(fader.write(std::move(picture)));
            EXPECT_EQ(static_cast<int64_t>(order.size()), std::max<int64_t>(0, frame - 9));
        }
    }
    ASSERT_TRUE(fader.finish(frame));
    ASSERT_EQ(order.size(), 49u);
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], static_cast<int64_t>(i));
    // 16 + 219 * gain, rounded.
    auto at = [&](double gain) { return static_cast<uint32_t>(16 + std::lround(219 * gain)); };
    const std::vector<std::pair<int, double>> expected = {
        {0, 1},  {14, 1},       {15, 1},       {16, 4 / 5.0}, {19, 1 / 5.0},
        {20, 0}, {21, 1 / 4.5}, {24, 4 / 4.5}, {25, 4 / 4.5}, {28, 1 / 4.5},
        {29, 0}, {30, 1 / 5.0}, {34, 1},       {48, 1},
    };
    for (const auto &[index, gain] : expected) {
        SCOPED_TRACE("frame " + std::to_string(index));
        EXPECT_EQ(luma[index], at(gain));
    }
    // The source picture is shared by every clone and stays as it was.
    EXPECT_EQ(valuesOf(bright.get(), 0), "235");
}

}  // namespace
}  // namespace asapi
