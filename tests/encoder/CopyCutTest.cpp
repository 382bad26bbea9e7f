// Which packets a copied clip's cut keeps, packet by packet as the demuxer hands them out after
// seeking back from the cut's start.
#include "encoder/CopyCut.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace asapi {
namespace {

using Verdict = CopyCut::Verdict;

// Pictures at 25 fps in 1/12800, sound frames of 1024 samples at 44.1 kHz.
constexpr AVRational kPictureBase{1, 12800};
constexpr AVRational kSoundBase{1, 44100};
constexpr int64_t kFrame = 512;

CutPacket picture(int frame, bool key) {
    return {true, key, frame * kFrame, frame * kFrame, kFrame, kPictureBase};
}

CutPacket sound(int64_t sample) {
    return {false, true, sample, sample, 1024, kSoundBase};
}

struct Step {
    CutPacket packet;
    Verdict verdict;
};

struct CutCase {
    const char *name;
    Trim trim;
    bool pictures;
    std::vector<Step> steps;
    int64_t start;  // in the first kept packet's base
};

std::ostream &operator<<(std::ostream &os, const CutCase &c) {
    return os << c.name;
}

const CutCase kCases[] = {
    {"sound before the key frame waits; after it, what spans the key frame stays",
     {2200000, {}},
     true,
     {{sound(87000), Verdict::Wait},
      {sound(88000), Verdict::Wait},
      {picture(50, true), Verdict::Keep},
      // Judged again: 1.973 s to 1.996 s ends before the key frame, 1.995 s to 2.019 s spans it.
      {sound(87000), Verdict::Drop},
      {sound(88000), Verdict::Keep},
      {picture(51, false), Verdict::Keep}},
     50 * kFrame},
    {"pictures before the first key frame are left out",
     {2200000, {}},
     true,
     {{picture(48, false), Verdict::Drop},
      {picture(49, false), Verdict::Drop},
      {picture(50, true), Verdict::Keep}},
     50 * kFrame},
    {"each stream ends with its last packet before the end",
     {2200000, 3000000},
     true,
     {{picture(50, true), Verdict::Keep},
      {picture(129, false), Verdict::Keep},
      {picture(130, false), Verdict::Drop},
      {sound(229319), Verdict::Keep},
      {sound(229320), Verdict::Drop}},
     50 * kFrame},
    {"sound alone starts with the packet that spans the start",
     {1000000, {}},
     false,
     {{sound(42000), Verdict::Drop},
      {sound(43076), Verdict::Drop},
      {sound(44000), Verdict::Keep},
      {sound(45024), Verdict::Keep}},
     44000},
};

class CopiedCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(CopiedCut, KeepsThePacketsOfTheSpan) {
    const CutCase &c = GetParam();
    CopyCut cut(c.trim, 0, c.pictures);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("packet " + std::to_string(i));
        EXPECT_EQ(cut.judge(c.steps[i].packet), c.steps[i].verdict);
    }
    ASSERT_TRUE(cut.started());
    EXPECT_EQ(cut.start(), c.start);
}

INSTANTIATE_TEST_SUITE_P(EncoderCopy, CopiedCut, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace asapi
