// Which audio packets of an MPEG program stream lose their time: those after a packet that ends
// within the first bytes of a frame.
#include "encoder/ProgramStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <vector>

namespace asapi {
namespace {

struct UnstampCase {
    const char *name;
    std::vector<AudioPes> packets;
    std::vector<int> frameSizes;
    std::vector<size_t> expected;
};

std::ostream &operator<<(std::ostream &os, const UnstampCase &c) {
    return os << c.name;
}

// Packets of 2000 bytes, all stamped, one after the other.
std::vector<AudioPes> packets(int count, bool stamped = true) {
    std::vector<AudioPes> result;
    for (int i = 0; i < count; ++i)
        result.push_back({i * 2000LL, 2000, stamped});
    return result;
}

const UnstampCase kCases[] = {
    {"frames that start well inside every packet", packets(3), std::vector<int>(8, 700), {}},
    {"a frame 6 bytes before the first packet's end", packets(3), {997, 997, 1000}, {1}},
    {"a frame starting with the next packet is whole in it", packets(3), {1000, 1000, 1000}, {}},
    {"16 bytes before the end: still split", packets(2), {992, 992, 500}, {1}},
    {"17 bytes before the end: whole", packets(2), {1983, 500}, {}},
    {"a split in the last packet has no next one to unstamp",
     packets(2),
     {1000, 1000, 1995, 500},
     {}},
    {"an unstamped next packet stays as it is",
     {{0, 2000, true}, {2000, 2000, false}},
     {1990, 500},
     {}},
    {"splits in several packets, frames of changing sizes",
     packets(4),
     {1000, 995, 1000, 2000, 995, 700},
     {1, 3}},
    {"packets of different sizes",
     {{0, 1500, true}, {1500, 2500, true}, {4000, 100, true}},
     {1497, 2500, 300},
     {1, 2}},
};

class Unstamping : public ::testing::TestWithParam<UnstampCase> {};

TEST_P(Unstamping, LeavesThePacketAfterASplitHeaderWithoutTime) {
    const UnstampCase &c = GetParam();
    EXPECT_EQ(packetsToUnstamp(c.packets, c.frameSizes, kSplitHeaderBytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(EncoderProgramStream, Unstamping, ::testing::ValuesIn(kCases));

// The fix opens the finished file once more; where that fails, the reason names the file.
TEST(EncoderProgramStream, AFileThatCannotBeOpenedAgainIsNamedWithTheReason) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    const Status status = unstampSplitAudioFrames(folder, {1000});
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "cannot fix the audio times of '" + folder + "': Is a directory");
}

}  // namespace
}  // namespace asapi
