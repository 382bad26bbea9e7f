// The check that the joint tests use for sound that runs on: it must reject files without sound,
// silent files and files with a gap, or a joint test built on it would pass on any of them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Harness.h"

namespace asapi::test {
namespace {

struct SoundCase {
    const char *name;
    std::vector<std::string> sources;  // ffmpeg's input and output options for a 6 s clip
    bool accepted;
    const char *reason;  // part of the check's message when it rejects the clip
};

std::ostream &operator<<(std::ostream &os, const SoundCase &c) {
    return os << c.name;
}

const std::vector<std::string> kPictures = {"-f", "lavfi", "-i",
                                            "testsrc2=size=160x120:rate=30:duration=6"};

std::vector<std::string> withPictures(std::vector<std::string> rest) {
    std::vector<std::string> args = kPictures;
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

const SoundCase kSounds[] = {
    {"Tone",
     withPictures({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=6", "-c:v",
                   "mpeg4", "-c:a", "mp3", "-shortest"}),
     true, ""},
    {"NoAudioStream", withPictures({"-an", "-c:v", "mpeg4"}), false, "has no audio stream"},
    {"SilentThroughout",
     withPictures({"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "6", "-c:v", "mpeg4",
                   "-c:a", "mp3", "-shortest"}),
     false, "silent from 0 s"},
    {"GapAtTwoSeconds",
     withPictures({"-f", "lavfi", "-i",
                   "sine=frequency=440:sample_rate=44100:duration=6,"
                   "volume=volume=0:enable='between(t,2,2.2)'",
                   "-c:v", "mpeg4", "-c:a", "mp3", "-shortest"}),
     false, "silent from 2"},
    {"SoundEndsAtFourSeconds",
     withPictures({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=4", "-c:v",
                   "mpeg4", "-c:a", "mp3"}),
     false, "ends at 4"},
    {"QuietThroughout",
     withPictures({"-f", "lavfi", "-i",
                   "sine=frequency=440:sample_rate=44100:duration=6,volume=0.05", "-c:v", "mpeg4",
                   "-c:a", "pcm_s16le", "-shortest"}),
     false, "mean volume"},
};

class SoundCheck : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundCheck, AcceptsOnlySoundThatRunsOn) {
    const SoundCase &c = GetParam();
    TempDir dir;
    const auto clip = dir / "clip.avi";
    std::vector<std::string> args = {"-nostdin", "-v", "error", "-y"};
    args.insert(args.end(), c.sources.begin(), c.sources.end());
    args.push_back(clip.string());
    const RunResult made = runProgram("ffmpeg", args);
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const ::testing::AssertionResult result = soundRunsOn(clip, 0.1, 5.9);
    EXPECT_EQ(static_cast<bool>(result), c.accepted) << result.message();
    if (!c.accepted) {
        EXPECT_NE(std::string(result.message()).find(c.reason), std::string::npos)
            << result.message();
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, SoundCheck, ::testing::ValuesIn(kSounds), [](const auto &info) {
    return std::string(info.param.name);
});

}  // namespace
}  // namespace asapi::test
