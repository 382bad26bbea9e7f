// The threads that the codecs get. On two cores an encoder of small pictures stays on one
// thread: more threads would change the pictures that today's outputs hold.
#include "encoder/Av.h"

#include <gtest/gtest.h>

#include <ostream>

namespace asapi {
namespace {

struct ThreadCase {
    const char *what;
    AVCodecID codec;
    int width;
    int height;
    int cores;
    int encoder;  // threads; 0: the codec's own choice for the cores
    int decoder;
};

std::ostream &operator<<(std::ostream &os, const ThreadCase &c) {
    return os << c.what;
}

const ThreadCase kThreads[] = {
    {"H.264 at 640x480 on two cores", AV_CODEC_ID_H264, 640, 480, 2, 1, 1},
    {"H.264 at 720x576 on two cores", AV_CODEC_ID_H264, 720, 576, 2, 1, 1},
    {"H.264 just below HD on two cores", AV_CODEC_ID_H264, 1278, 720, 2, 1, 1},
    {"H.264 at 1280x720 on two cores", AV_CODEC_ID_H264, 1280, 720, 2, 0, 2},
    {"H.264 at 1920x1080 on two cores", AV_CODEC_ID_H264, 1920, 1080, 2, 0, 2},
    {"H.264 portrait 1080x1920 on two cores", AV_CODEC_ID_H264, 1080, 1920, 2, 0, 2},
    {"H.264 at 3840x2160 on one core", AV_CODEC_ID_H264, 3840, 2160, 1, 0, 2},
    {"MPEG-4 at 1920x1080 on two cores", AV_CODEC_ID_MPEG4, 1920, 1080, 2, 1, 2},
    {"VP9 at 1920x1080 on two cores", AV_CODEC_ID_VP9, 1920, 1080, 2, 1, 2},
    {"MPEG-4 at 640x480 on four cores", AV_CODEC_ID_MPEG4, 640, 480, 4, 0, 0},
    {"H.264 at 640x480 on four cores", AV_CODEC_ID_H264, 640, 480, 4, 0, 0},
};

class CodecThreads : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(CodecThreads, FollowTheCoresAndThePictureSize) {
    const ThreadCase &c = GetParam();
    EXPECT_EQ(encoderThreads(c.codec, c.width, c.height, c.cores), c.encoder);
    EXPECT_EQ(decoderThreads(c.width, c.height, c.cores), c.decoder);
}

INSTANTIATE_TEST_SUITE_P(EncoderUnits, CodecThreads, ::testing::ValuesIn(kThreads));

}  // namespace
}  // namespace asapi
