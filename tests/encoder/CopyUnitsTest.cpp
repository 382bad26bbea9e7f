// The copy mode's decisions: which clips match, where their packets go on the output's timeline,
// and parameter sets moved into the stream.
#include "encoder/CopyCheck.h"
#include "encoder/CopyTimeline.h"
#include "encoder/ParameterSets.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace asapi {
namespace {

using Bytes = std::vector<uint8_t>;

// An avcC with one sequence and one picture parameter set, units framed by `lengthSize` bytes.
Bytes avcC(const std::string &sps, const std::string &pps, int lengthSize = 4) {
    // Builds an avcC record: the fifth byte's low two bits hold lengthSize minus one, so 4 gives
    // 0xFF and 2 gives 0xFD, and 0xE1 declares one sequence parameter set. Each unit's size is a
    // two-byte big-endian length with a zero high byte, so strings longer than 255 bytes would not
    // fit.
    Bytes bytes = {1,
                   0x64,
                   0,
                   0x15,
                   static_cast<uint8_t>(0xFC | (lengthSize - 1)),
                   0xE1,
                   0,
                   static_cast<uint8_t>(sps.size())};
    bytes.insert(bytes.end(), sps.begin(), sps.end());
    // One picture parameter set follows, with its own two-byte length; the four-byte lengths
    // before each unit in kSets come from these sizes.
    bytes.insert(bytes.end(), {1, 0, static_cast<uint8_t>(pps.size())});
    bytes.insert(bytes.end(), pps.begin(), pps.end());
    return bytes;
}

// The video stream every clip starts with; each check case changes only the second clip, so a
// case's message names just the property it touches.
CopyStreamFacts pictures() {
    CopyStreamFacts facts;
    facts.kind = AVMEDIA_TYPE_VIDEO;
    facts.codec = AV_CODEC_ID_H264;
    facts.profile = FF_PROFILE_H264_HIGH;
    facts.level = 40;
    facts.timeBase = {1, 12800};
    facts.setup = avcC("SPS1", "P1");
    facts.width = 1920;
    facts.height = 1080;
    facts.sampleAspect = {1, 1};
    facts.pixelFormat = AV_PIX_FMT_YUV420P;
    facts.fieldOrder = AV_FIELD_PROGRESSIVE;
    facts.frameRate = {30, 1};
    return facts;
}

// The audio stream every clip starts with; its two-byte setup stands as given and is only
// compared, never parsed here.
CopyStreamFacts sound() {
    CopyStreamFacts facts;
    facts.kind = AVMEDIA_TYPE_AUDIO;
    facts.codec = AV_CODEC_ID_AAC;
    facts.profile = FF_PROFILE_AAC_LOW;
    facts.timeBase = {1, 44100};
    facts.setup = {0x12, 0x10};
    facts.sampleRate = 44100;
    facts.channels = 2;
    facts.layout = "stereo";
    return facts;
}

// Streams are ordered video then audio, and video() and audio() rely on that order; each clip is
// marked as starting on a key frame unless a case clears it.
CopyClipFacts clip(const std::string &name) {
    return {name, {pictures(), sound()}, true};
}

// One row of the clip-check table: the change made to the second clip, the container to write, the
// error expected and, when accepted, whether b.mp4's set-up must go into the stream.
struct CheckCase {
    const char *name;
    std::function<void(CopyClipFacts &)> change;  // to b.mp4
    const char *container;
    const char *message;  // empty: accepted
    bool setupInStream = false;
};

// Lets gtest print a case by its name, since std::function and char pointers give no readable
// output.
std::ostream &operator<<(std::ostream &os, const CheckCase &c) {
    return os << c.name;
}

// Index 0 is the video stream only while a case leaves the order alone; the "order" case swaps the
// entries itself and does not use these helpers.
CopyStreamFacts &video(CopyClipFacts &c) {
    return c.streams[0];
}
CopyStreamFacts &audio(CopyClipFacts &c) {
    return c.streams[1];
}

const CheckCase kChecks[] = {
    {"same", [](CopyClipFacts &) {}, "mp4", ""},
    {"size", [](CopyClipFacts &c) { video(c).width = 1280, video(c).height = 720; }, "mp4",
     "b.mp4: 1280x720 against 1920x1080 of a.mp4"},
    {"frame_rate",
     [](CopyClipFacts &c) {
         video(c).frameRate = {25, 1};
     },
     "mp4", "b.mp4: frame rate 25 against 30 of a.mp4"},
    {"ntsc_rate",
     [](CopyClipFacts &c) {
         // 30000/1001 is printed with three decimals as 29.970, while the whole-number rate 30 is
         // printed without any.
         video(c).frameRate = {30000, 1001};
     },
     "mp4", "b.mp4: frame rate 29.970 against 30 of a.mp4"},
    {"codec", [](CopyClipFacts &c) { video(c).codec = AV_CODEC_ID_HEVC; }, "mp4",
     "b.mp4: codec HEVC against AVC of a.mp4"},
    {"profile", [](CopyClipFacts &c) { video(c).profile = FF_PROFILE_H264_MAIN; }, "mp4",
     "b.mp4: profile Main against High of a.mp4"},
    {"level", [](CopyClipFacts &c) { video(c).level = 41; }, "mp4",
     "b.mp4: level 4.1 against 4 of a.mp4"},
    {"sample_aspect",
     [](CopyClipFacts &c) {
         video(c).sampleAspect = {4, 3};
     },
     "mp4", "b.mp4: sample aspect 4:3 against 1:1 of a.mp4"},
    // A sample aspect that is not given is square.
    {"unknown_sample_aspect",
     [](CopyClipFacts &c) {
         video(c).sampleAspect = {0, 1};
     },
     "mp4", ""},
    {"pixel_format", [](CopyClipFacts &c) { video(c).pixelFormat = AV_PIX_FMT_YUV420P10LE; }, "mp4",
     "b.mp4: pixel format yuv420p10le against yuv420p of a.mp4"},
    {"primaries", [](CopyClipFacts &c) { video(c).primaries = AVCOL_PRI_BT2020; }, "mp4",
     "b.mp4: colour primaries bt2020 against unknown of a.mp4"},
    {"transfer", [](CopyClipFacts &c) { video(c).transfer = AVCOL_TRC_SMPTE2084; }, "mp4",
     "b.mp4: transfer smpte2084 against unknown of a.mp4"},
    {"matrix", [](CopyClipFacts &c) { video(c).matrix = AVCOL_SPC_BT709; }, "mp4",
     "b.mp4: matrix bt709 against unknown of a.mp4"},
    {"range", [](CopyClipFacts &c) { video(c).range = AVCOL_RANGE_JPEG; }, "mp4",
     "b.mp4: colour range pc against tv of a.mp4"},
    // Pictures that do not say their range are limited-range ones.
    {"limited_range_said", [](CopyClipFacts &c) { video(c).range = AVCOL_RANGE_MPEG; }, "mp4", ""},
    {"field_order", [](CopyClipFacts &c) { video(c).fieldOrder = AV_FIELD_TT; }, "mp4",
     "b.mp4: field order top field first against progressive of a.mp4"},
    {"time_base",
     [](CopyClipFacts &c) {
         // Only the time base differs here, and that alone is enough to reject the clip.
         video(c).timeBase = {1, 90000};
     },
     "mp4", "b.mp4: time base 1/90000 against 1/12800 of a.mp4"},
    {"set_up_data_in_mp4", [](CopyClipFacts &c) { video(c).setup = avcC("SPS2", "P2"); }, "mp4",
     "b.mp4: codec set-up data differs from a.mp4's; only MKV carries it in the stream"},
    {"set_up_data_in_mkv", [](CopyClipFacts &c) { video(c).setup = avcC("SPS2", "P2"); },
     "matroska", "", true},
    // Units framed otherwise cannot follow the first clip's in one stream.
    {"set_up_framed_otherwise", [](CopyClipFacts &c) { video(c).setup = avcC("SPS2", "P2", 2); },
     "matroska",
     "b.mp4: codec set-up data differs from a.mp4's; only MKV carries it in the stream"},
    {"sound_set_up_in_mkv",
     [](CopyClipFacts &c) {
         // Even in Matroska, differing audio set-up is rejected with the same message; the table
         // accepts in-stream set-up only for the video parameter sets.
         audio(c).setup = {0x11, 0x90};
     },
     "matroska",
     "b.mp4: codec set-up data differs from a.mp4's; only MKV carries it in the stream"},
    {"sample_rate", [](CopyClipFacts &c) { audio(c).sampleRate = 48000; }, "mp4",
     "b.mp4: 48000 Hz against 44100 Hz of a.mp4"},
    {"channels", [](CopyClipFacts &c) { audio(c).channels = 1; }, "mp4",
     "b.mp4: channels 1 against 2 of a.mp4"},
    {"layout", [](CopyClipFacts &c) { audio(c).layout = "downmix"; }, "mp4",
     "b.mp4: channel layout downmix against stereo of a.mp4"},
    {"audio_codec", [](CopyClipFacts &c) { audio(c).codec = AV_CODEC_ID_MP3; }, "mp4",
     "b.mp4: audio codec MPEG Audio Layer 3 against AAC of a.mp4"},
    {"fewer_streams", [](CopyClipFacts &c) { c.streams.pop_back(); }, "mp4",
     "b.mp4: streams video against video, audio of a.mp4"},
    {"more_streams", [](CopyClipFacts &c) { c.streams.push_back(sound()); }, "mp4",
     "b.mp4: streams video, audio, audio against video, audio of a.mp4"},
    {"order", [](CopyClipFacts &c) { std::swap(c.streams[0], c.streams[1]); }, "mp4",
     "b.mp4: streams audio, video against video, audio of a.mp4"},
    {"no_key_frame", [](CopyClipFacts &c) { c.startsWithKeyFrame = false; }, "mp4",
     "b.mp4: its first picture is no key frame"},
    // The first property that differs is named.
    {"first_difference_named",
     [](CopyClipFacts &c) { video(c).width = 640, audio(c).sampleRate = 48000; }, "mp4",
     "b.mp4: 640x1080 against 1920x1080 of a.mp4"},
};

// Fixture that runs each kChecks row as its own test.
class CopyCheckTable : public ::testing::TestWithParam<CheckCase> {};

// Three clips with only the middle one changed, so any error must name b.mp4 and compare it with
// a.mp4, and c.mp4 is a control that matches a.mp4.
TEST_P(CopyCheckTable, NamesTheClipAndWhatDiffers) {
    const CheckCase &c = GetParam();
    std::vector<CopyClipFacts> clips = {clip("a.mp4"), clip("b.mp4"), clip("c.mp4")};
    c.change(clips[1]);
    // The target accepts every codec, so only the comparison between clips can reject the plan.
    const CopyTarget target{c.container, ".x", [](AVCodecID) { return true; }};
    auto plan = checkCopy(clips, target);
    // An empty message means the case expects the plan to be accepted.
    if (*c.message) {
        ASSERT_FALSE(plan.ok());
        EXPECT_EQ(plan.error(), c.message);
        return;
    }
    ASSERT_TRUE(plan.ok()) << plan.error();
    // One flag per clip: a.mp4 is first, and c.mp4 has the same set-up as a.mp4, so only b.mp4 can
    // need its set-up carried in the stream.
    EXPECT_EQ(plan->setupInStream, (std::vector<bool>{false, c.setupInStream, false}));
}

// Names each test after its case; gtest needs these names to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Copy, CopyCheckTable, ::testing::ValuesIn(kChecks), [](const auto &info) {
    return std::string(info.param.name);
});

// WebM here accepts only AAC, so the first clip's AVC video is refused and the error names a.mp4,
// not a later clip.
TEST(CopyCheck, TheContainerMustHoldTheFirstClipsCodecs) {
    const CopyTarget webm{"webm", ".webm",
                          [](AVCodecID codec) { return codec == AV_CODEC_ID_AAC; }};
    auto plan = checkCopy({clip("a.mp4"), clip("b.mp4")}, webm);
    ASSERT_FALSE(plan.ok());
    EXPECT_EQ(plan.error(), "a.mp4: a .webm file cannot hold AVC video");
}

// A missing key frame at the start is checked on the first clip as well, not just on the clips
// that follow it.
TEST(CopyCheck, TheFirstClipsOwnFirstPictureCounts) {
    std::vector<CopyClipFacts> clips = {clip("a.mp4"), clip("b.mp4")};
    clips[0].startsWithKeyFrame = false;
    auto plan = checkCopy(clips, {"mp4", ".mp4", [](AVCodecID) { return true; }});
    ASSERT_FALSE(plan.ok());
    EXPECT_EQ(plan.error(), "a.mp4: its first picture is no key frame");
}

// The expected length size, with -1 meaning nalLengthSize must fail, and the expected in-stream
// bytes, where an empty vector means parameterSetsForPackets must fail.
struct SetsCase {
    const char *name;
    AVCodecID codec;
    Bytes setup;
    int lengthSize;  // -1: unreadable
    Bytes inStream;
};

std::ostream &operator<<(std::ostream &os, const SetsCase &c) {
    return os << c.name;
}

// A zeroed 22-byte header with version 1 and a length-size byte, then two arrays each holding one
// unit: a type byte, a two-byte unit count, then a two-byte length and the unit's bytes ('V','1'
// and then 'S').
Bytes hvcC() {
    Bytes bytes(22, 0);
    bytes[0] = 1;
    bytes[21] = 0x03;  // four-byte lengths
    bytes.insert(bytes.end(), {2, 0x20, 0, 1, 0, 2, 'V', '1', 0x21, 0, 1, 0, 1, 'S'});
    return bytes;
}

// Dropping two bytes removes the whole two-byte "P1" payload, so the declared picture-set length
// of 2 runs past the end while the header stays readable.
Bytes cutShort(Bytes bytes) {
    bytes.resize(bytes.size() - 2);
    return bytes;
}

// Each expected stream prefixes every unit with its length in lengthSize big-endian bytes, e.g.
// "SPS1" becomes 0 0 0 4 S P S 1. Annex B input that already starts with a start code is passed
// through with length size 0. Bytes {7,7,7} match neither form.
const SetsCase kSets[] = {
    {"avcC",
     AV_CODEC_ID_H264,
     avcC("SPS1", "P1"),
     4,
     {0, 0, 0, 4, 'S', 'P', 'S', '1', 0, 0, 0, 2, 'P', '1'}},
    {"avcC_two_byte_lengths",
     AV_CODEC_ID_H264,
     avcC("SPS1", "P1", 2),
     2,
     {0, 4, 'S', 'P', 'S', '1', 0, 2, 'P', '1'}},
    {"hvcC", AV_CODEC_ID_HEVC, hvcC(), 4, {0, 0, 0, 2, 'V', '1', 0, 0, 0, 1, 'S'}},
    {"annex_b_as_it_is",
     AV_CODEC_ID_H264,
     {0, 0, 0, 1, 0x67, 1, 0, 0, 1, 0x68},
     0,
     {0, 0, 0, 1, 0x67, 1, 0, 0, 1, 0x68}},
    {"cut_short", AV_CODEC_ID_H264, cutShort(avcC("SPS1", "P1")), 4, {}},
    {"neither", AV_CODEC_ID_H264, {7, 7, 7}, -1, {}},
};

class ParameterSetsTable : public ::testing::TestWithParam<SetsCase> {};

// Both readers are checked on the same set-up: first the length size, then the framed parameter
// sets.
TEST_P(ParameterSetsTable, AreFramedAsThePacketsFrameTheirUnits) {
    const SetsCase &c = GetParam();
    auto size = nalLengthSize(c.codec, c.setup);
    if (c.lengthSize < 0) {
        EXPECT_FALSE(size.ok());
    } else {
        ASSERT_TRUE(size.ok()) << size.error();
        EXPECT_EQ(size.value(), c.lengthSize);
    }
    auto sets = parameterSetsForPackets(c.codec, c.setup);
    // The cut_short case shows the two can disagree: its length size reads as 4, but the sets
    // cannot be read.
    if (c.inStream.empty()) {
        ASSERT_FALSE(sets.ok());
        EXPECT_EQ(sets.error(), "its codec set-up data cannot be read");
        return;
    }
    ASSERT_TRUE(sets.ok()) << sets.error();
    EXPECT_EQ(sets.value(), c.inStream);
}

INSTANTIATE_TEST_SUITE_P(Copy,
                         ParameterSetsTable,
                         ::testing::ValuesIn(kSets),
                         [](const auto &info) { return std::string(info.param.name); });

struct BaseCase {
    std::vector<AVRational> bases;
    AVRational common;
};

// This suite has no name generator, so gtest names its tests by index and prints a case by its
// expected base.
std::ostream &operator<<(std::ostream &os, const BaseCase &c) {
    return os << c.common.num << "/" << c.common.den;
}

// The common base must count every input tick in whole steps. For example, 12800 = 2^9·25 and
// 48000 = 2^7·3·125 give 1/192000, and 1001/30000 and 1/44100 give 1/4410000, where one 1001/30000
// tick is 147147 steps. An invalid {0,0} falls back to 1/AV_TIME_BASE.
const BaseCase kBases[] = {
    {{{1, 12800}, {1, 48000}}, {1, 192000}},
    {{{1, 90000}, {1, 90000}}, {1, 90000}},
    {{{1001, 30000}, {1, 44100}}, {1, 4410000}},
    {{{1, 1000}}, {1, 1000}},
    // Divisors whose multiple would not fit: microseconds.
    {{{1, 999983}, {1, 999979}, {1, 65521}}, {1, AV_TIME_BASE}},
    {{{0, 0}}, {1, AV_TIME_BASE}},
};

class CommonTimeBase : public ::testing::TestWithParam<BaseCase> {};

// Both numerator and denominator are compared, so an equal rational written in other terms would
// fail.
TEST_P(CommonTimeBase, CountsEveryStreamsTicksWhole) {
    const AVRational got = commonTimeBase(GetParam().bases);
    EXPECT_EQ(got.num, GetParam().common.num);
    EXPECT_EQ(got.den, GetParam().common.den);
}

INSTANTIATE_TEST_SUITE_P(Copy, CommonTimeBase, ::testing::ValuesIn(kBases));

// One clip's first packet per stream and where its streams end, on its own timeline.
struct ClipTimes {
    // Where the clip's own timeline starts, e.g. 5000 for a stream whose times do not begin at
    // zero.
    int64_t origin;
    struct First {
        int64_t dts;
        int64_t pts;
        int64_t end;  // of its last packet, shown
        // Decoding time of the stream's last packet; the test writes it together with end to tell
        // the timeline how far the stream reached.
        int64_t lastDts;
    };
    std::vector<First> streams;
};

struct TimelineCase {
    const char *name;
    std::vector<ClipTimes> clips;
    // The shift added to every time of that clip's stream, and the timeline's end once all clips
    // are written.
    std::vector<std::vector<int64_t>> offsets;  // per clip, per stream
    int64_t end;
};

std::ostream &operator<<(std::ostream &os, const TimelineCase &c) {
    return os << c.name;
}

// Streams 0 (pictures, 40 ticks a frame) and 1 (sound, 21 ticks a frame).
const TimelineCase kTimelines[] = {
    {"clips_follow_each_other",
     {{0, {{0, 0, 1000, 960}, {0, 0, 1000, 979}}}, {0, {{0, 0, 1000, 960}, {0, 0, 1000, 979}}}},
     {{0, 0}, {1000, 1000}},
     2000},
    // Pictures decoded ahead of their showing keep their order across the joint.
    {"pictures_decoded_ahead",
     {{0, {{-80, 0, 1000, 880}, {0, 0, 1000, 979}}}, {0, {{-80, 0, 1000, 880}, {0, 0, 1000, 979}}}},
     {{0, 0}, {1000, 1000}},
     2000},
    // Priming hidden by an edit list starts before the clip: a later clip's plays at the joint,
    // its sound one frame after its pictures; the next joint follows the longer sound.
    {"priming_plays_at_the_joint",
     {{0, {{0, 0, 1000, 960}, {-21, -21, 1000, 979}}},
      {0, {{0, 0, 1000, 960}, {-21, -21, 1000, 979}}},
      {0, {{0, 0, 1000, 960}, {-21, -21, 1000, 979}}}},
     {{0, 0}, {1000, 1021}, {2021, 2042}},
     3042},
    // Where the clip before's sound ended early, the priming fits in before the joint.
    {"priming_fits_in_a_gap",
     {{0, {{0, 0, 1000, 960}, {0, 0, 500, 479}}}, {0, {{0, 0, 1000, 960}, {-21, -21, 1000, 979}}}},
     {{0, 0}, {1000, 1000}},
     2000},
    // Sound shorter than pictures: the next clip starts after the pictures.
    {"sound_shorter",
     {{0, {{0, 0, 1000, 960}, {0, 0, 500, 479}}}, {0, {{0, 0, 1000, 960}, {0, 0, 1000, 979}}}},
     {{0, 0}, {1000, 1000}},
     2000},
    // Pictures shorter than sound: the next clip starts after the sound.
    {"pictures_shorter",
     {{0, {{0, 0, 600, 560}, {0, 0, 1000, 979}}}, {0, {{0, 0, 1000, 960}, {0, 0, 1000, 979}}}},
     {{0, 0}, {1000, 1000}},
     2000},
    // A clip whose timeline starts late (MPEG-TS) starts at its earliest stream, and its
    // pictures stay as far after its sound as they were.
    {"start_offset_kept",
     {{0, {{0, 0, 1000, 960}, {0, 0, 1000, 979}}},
      {5000, {{5060, 5100, 6100, 6060}, {5000, 5000, 6000, 5979}}}},
     {{0, 0}, {-4000, -4000}},
     2100},
};

class CopyTimelineTable : public ::testing::TestWithParam<TimelineCase> {};

// The timeline is built for two streams, matching every case here.
TEST_P(CopyTimelineTable, PlacesEachClipWhereTheOneBeforeEnds) {
    const TimelineCase &c = GetParam();
    CopyTimeline timeline(2);
    for (size_t i = 0; i < c.clips.size(); ++i) {
        SCOPED_TRACE("clip " + std::to_string(i));
        const ClipTimes &clip = c.clips[i];
        // startClip must come before any offsetFor of that clip, because it gives the clip's
        // origin.
        timeline.startClip(clip.origin);
        for (size_t s = 0; s < clip.streams.size(); ++s) {
            const auto &times = clip.streams[s];
            // The offset is asked for with the first packet's own times, before anything of this
            // clip is written.
            const int64_t offset = timeline.offsetFor(s, times.dts, times.pts);
            EXPECT_EQ(offset, c.offsets[i][s]) << "stream " << s;
            // Two writes per stream, for the first and the last packet, in output time. Together
            // they show what each stream reached, which sets the next joint. For example, in
            // priming_plays_at_the_joint the audio of clip 1 ends at 1000 + 1021 = 2021, so clip
            // 2's video is shifted by 2021 and its primed audio by 2042, and the timeline ends at
            // 3042.
            timeline.wrote(s, times.dts + offset, times.pts + offset);
            timeline.wrote(s, times.lastDts + offset, times.end + offset);
        }
    }
    // In start_offset_kept the end is 2100 because the second clip's video ends at 6100 − 4000,
    // after its audio's 2000.
    EXPECT_EQ(timeline.end(), c.end);
}

INSTANTIATE_TEST_SUITE_P(Copy,
                         CopyTimelineTable,
                         ::testing::ValuesIn(kTimelines),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MissingDecodingTimes, RiseAndComeNoLaterThanTheirPictures) {
    // Pictures of 40 ticks shown in the order I P B B, two of them held back by the codec.
    MissingDecodingTimes times(2);
    const int64_t shown[] = {21, 141, 61, 101, 261, 181, 221};
    // With two frames held back, each decoding time is the display time two frames earlier. The
    // first two have nothing earlier, so they step back 40 ticks each from 21, giving −59 and −19.
    // The values rise by 40 and never pass their picture's display time.
    const int64_t expected[] = {-59, -19, 21, 61, 101, 141, 181};
    for (size_t i = 0; i < std::size(shown); ++i) {
        SCOPED_TRACE(i);
        const int64_t dts = times.next(shown[i], 40);
        EXPECT_EQ(dts, expected[i]);
        EXPECT_LE(dts, shown[i]);
    }
    // With nothing held back, each decoding time equals its display time.
    MissingDecodingTimes inOrder(0);
    EXPECT_EQ(inOrder.next(500, 40), 500);
    EXPECT_EQ(inOrder.next(540, 40), 540);
}

}  // namespace
}  // namespace asapi
