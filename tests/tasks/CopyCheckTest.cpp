/*
 * Tests the copy check, which compares each clip's stream facts with those of the first clip and
 * reports each difference in words. Two parameterised suites drive it. One probes real clips from
 * the test media through ProbeMedia and FactsFromProbe. The other takes the usual clip's facts
 * from clipfacts and changes one value in each case. CopyDifferences gives the lines for one clip,
 * CheckCopy walks a list and returns the first mismatch with its row, and CopyNote joins the lines
 * or says the clip is copied as it is. CopyOutputTypeOf picks the output container from the first
 * row.
 */
#include "tasks/CopyCheck.h"

#include "../common/ClipFacts.h"
#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"
#include "tasks/Probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// The copy check: each clip against the first, in what libmediainfo sees of them, with the
// encoder's words for what differs.
namespace {

using clipfacts::usualClip;

}  // namespace

// A refusal that fails a test names its clip and what differs.
void PrintTo(const CopyMismatch &m, std::ostream *os) {
    *os << m.row << " " << m.fileName.toStdString() << ": "
        << m.differences.join("; ").toStdString();
}

namespace {

// What the tests' copy clips hold, as the real probe finds it.
CopyClip probed(const QByteArray &name) {
    const QString file = media::path("copy/") + QString::fromUtf8(name);
    // A probe that fails is marked as a test failure, but the clip is still returned without
    // facts, so later checks see an unprobed clip instead of stopping.
    const Result<ProbeAnswer> answer = ProbeMedia(file);
    EXPECT_TRUE(answer) << name.toStdString();
    return {file, answer ? std::optional(FactsFromProbe(*answer)) : std::nullopt};
}

// One clip under copy/ and the lines that CopyDifferences must give for it against a.mp4; an empty
// list means the clip matches.
struct ProbedCase {
    const char *clip;
    QStringList differences;  // against a.mp4
};

// Lets gtest name a failing case by its clip.
std::ostream &operator<<(std::ostream &os, const ProbedCase &c) {
    return os << c.clip;
}

class ProbedClips : public ::testing::TestWithParam<ProbedCase> {};

// Each clip made to differ in one property is refused with that property, whatever comes
// before it; the clips that match pass.
TEST_P(ProbedClips, AreComparedWithTheFirstAsTheProbeSeesThem) {
    const ProbedCase &c = GetParam();
    // a.mp4 is the reference for every case, including itself, which must give no differences.
    const CopyClip first = probed("a.mp4");
    const CopyClip clip = probed(c.clip);
    EXPECT_EQ(CopyDifferences(clip, first), c.differences);
    // The clip under test sits in row 2, behind a.mp4 and the matching b.mp4, so a matching clip
    // in between must not stop the check from reaching it.
    const Result<void, CopyMismatch> checked = CheckCopy({first, probed("b.mp4"), clip});
    if (c.differences.isEmpty()) {
        EXPECT_TRUE(checked);
        EXPECT_EQ(CopyNote(clip, first), "Copied as it is");
    } else {
        ASSERT_FALSE(checked);
        // The mismatch names the clip by its bare file name, not by the full path that probed gave
        // it.
        EXPECT_EQ(checked.error(), (CopyMismatch{2, QString::fromLatin1(c.clip), c.differences}));
        // The note for a refused clip is the same lines that CopyDifferences gives, joined by
        // newlines.
        EXPECT_EQ(CopyNote(clip, first), c.differences.join('\n'));
    }
}

const ProbedCase kProbedCases[] = {
    {"a.mp4", {}},
    {"b.mp4", {}},
    {"c.mp4", {}},
    {"size.mp4", {"176x144 against 160x120 of a.mp4"}},
    {"rate.mp4", {"frame rate 30 against 25 of a.mp4"}},
    {"codec.mp4", {"codec MPEG-4 Visual against AVC of a.mp4"}},
    {"profile.mp4", {"profile High against Constrained Baseline of a.mp4"}},
    {"chroma.mp4",
     {"profile High 4:4:4 Predictive against Constrained Baseline of a.mp4",
      "pixel format 4:4:4, 8 bits against YUV 4:2:0, 8 bits of a.mp4"}},
    {"colours.mp4",
     {"colour primaries BT.2020 against unspecified of a.mp4",
      "transfer PQ against unspecified of a.mp4",
      "matrix BT.2020 non-constant against unspecified of a.mp4",
      "colour range Full against Limited of a.mp4"}},
    {"interlaced.mp4",
     {"profile Main against Constrained Baseline of a.mp4", "level 2.1 against 1.1 of a.mp4",
      "field order MBAFF TFF against Progressive of a.mp4"}},
    {"aspect.mp4", {"sample aspect 1.333 against 1.000 of a.mp4"}},
    {"rate48k.mp4", {"48000 Hz against 44100 Hz of a.mp4"}},
    {"mono.mp4", {"channels 1 against 2 of a.mp4"}},
    {"turned.mp4", {"rotation 90 against 0 of a.mp4"}},
    {"mp3.mp4", {"codec MPEG Audio Layer 3 against AAC of a.mp4"}},
    {"silent.mp4", {"streams video against video, audio of a.mp4"}},
};

INSTANTIATE_TEST_SUITE_P(Media, ProbedClips, ::testing::ValuesIn(kProbedCases));

// The change edits the second clip's facts before they are compared with first.mp4, which keeps
// the usual facts.
struct PlainCase {
    const char *name;
    std::function<void(InputFacts &)> change;
    QStringList differences;  // against the usual clip, first.mp4
};

std::ostream &operator<<(std::ostream &os, const PlainCase &c) {
    return os << c.name;
}

class PlainFacts : public ::testing::TestWithParam<PlainCase> {};

// What no clip of the tests shows, as plain values: one change to the usual clip each.
TEST_P(PlainFacts, DifferInTheirOwnWords) {
    const PlainCase &c = GetParam();
    CopyClip clip = usualClip("/videos/second.mp4");
    // The usual clip always has facts, so dereferencing the optional is fine here.
    c.change(*clip.facts);
    EXPECT_EQ(CopyDifferences(clip, usualClip("/videos/first.mp4")), c.differences);
}

// These helpers assume the usual clip's order, with video at streams[0] and audio at streams[1].
// Cases that reorder or empty the streams touch the vector directly.
ProbeStream &video(InputFacts &f) {
    return f.streams[0];
}
ProbeStream &audio(InputFacts &f) {
    return f.streams[1];
}

const PlainCase kPlainCases[] = {
    {"the same", [](InputFacts &) {}, {}},
    {"codec HEVC",
     [](InputFacts &f) {
         video(f).format = "HEVC";
         // The profile changes with the codec, but only the codec line is expected, so the profile
         // and level are not reported once the codec differs.
         video(f).formatProfile = "Main@L4@Main";
     },
     {"codec HEVC against AVC of first.mp4"}},
    {"level",
     [](InputFacts &f) { video(f).formatProfile = "High@L4.1"; },
     {"level 4.1 against 4 of first.mp4"}},
    {"level named apart",
     [](InputFacts &f) { video(f).formatLevel = "5"; },
     {"level 5 against 4 of first.mp4"}},
    {"frame size",
     [](InputFacts &f) {
         // Width and height together give a single "WxH" line, not two.
         video(f).width = "1280";
         video(f).height = "720";
     },
     {"1280x720 against 1920x1080 of first.mp4"}},
    {"ten bits",
     [](InputFacts &f) { video(f).bitDepth = "10"; },
     {"pixel format YUV 4:2:0, 10 bits against YUV 4:2:0, 8 bits of first.mp4"}},
    {"primaries",
     [](InputFacts &f) { video(f).primaries = "BT.601 NTSC"; },
     {"colour primaries BT.601 NTSC against BT.709 of first.mp4"}},
    {"transfer",
     [](InputFacts &f) { video(f).transfer = "HLG"; },
     {"transfer HLG against BT.709 of first.mp4"}},
    {"matrix",
     [](InputFacts &f) { video(f).matrix = "BT.601"; },
     {"matrix BT.601 against BT.709 of first.mp4"}},
    {"range",
     [](InputFacts &f) { video(f).range = "Full"; },
     {"colour range Full against Limited of first.mp4"}},
    {"a range not given is the limited one", [](InputFacts &f) { video(f).range.clear(); }, {}},
    {"field order",
     [](InputFacts &f) {
         video(f).scanType = "Interlaced";
         video(f).scanOrder = "BFF";
     },
     {"field order Interlaced BFF against Progressive of first.mp4"}},
    {"NTSC rate",
     [](InputFacts &f) {
         // When the rate is given as a fraction, the fraction decides: 30000/1001 is shown as
         // 29.97 against the usual 30.
         video(f).frameRate = "29.970";
         video(f).frameRateNum = "30000";
         video(f).frameRateDen = "1001";
     },
     {"frame rate 29.97 against 30 of first.mp4"}},
    {"the same rate as another fraction",
     [](InputFacts &f) {
         // 60/2 is 30, the same rate as the usual clip's, so a different fraction with an equal
         // value gives no difference.
         video(f).frameRateNum = "60";
         video(f).frameRateDen = "2";
     },
     {}},
    {"a rate without a fraction",
     [](InputFacts &f) {
         // With no fraction, the text "25.000" is read and shown as 25.
         video(f).frameRate = "25.000";
         video(f).frameRateNum.clear();
         video(f).frameRateDen.clear();
     },
     {"frame rate 25 against 30 of first.mp4"}},
    {"variable rate",
     [](InputFacts &f) { video(f).frameRateMode = "VFR"; },
     {"frame rate variable against 30 of first.mp4"}},
    {"audio codec",
     [](InputFacts &f) {
         audio(f).format = "Opus";
         // For AAC the features hold the profile (LC in the usual clip, HE-AAC in a later case),
         // so they are cleared to leave the codec as the only change.
         audio(f).formatFeatures.clear();
     },
     {"codec Opus against AAC of first.mp4"}},
    {"six channels",
     [](InputFacts &f) {
         audio(f).channels = "6";
         // The layout changes with the count, but only the channel count is expected, so the
         // layout is compared only when the counts agree.
         audio(f).channelLayout = "L R C LFE Ls Rs";
     },
     {"channels 6 against 2 of first.mp4"}},
    {"AAC profile",
     [](InputFacts &f) { audio(f).formatFeatures = "HE-AAC"; },
     {"profile HE-AAC against LC of first.mp4"}},
    {"turned",
     [](InputFacts &f) { video(f).rotation = "270.000"; },
     {"rotation 270 against 0 of first.mp4"}},
    {"pixels that do not say their shape are square",
     [](InputFacts &f) { video(f).pixelAspect.clear(); },
     {}},
    {"no turn is none given", [](InputFacts &f) { video(f).rotation = "0.000"; }, {}},
    {"channel layout",
     [](InputFacts &f) { audio(f).channelLayout = "Lt Rt"; },
     {"channel layout Lt Rt against L R of first.mp4"}},
    {"sound before pictures",
     [](InputFacts &f) { std::swap(f.streams[0], f.streams[1]); },
     {"streams audio, video against video, audio of first.mp4"}},
    {"subtitles besides",
     [](InputFacts &f) {
         // A text stream appears as "subtitles" in the streams line.
         ProbeStream text;
         text.kind = ProbeStream::Kind::Text;
         text.format = "Timed Text";
         f.streams.push_back(text);
     },
     {"streams video, audio, subtitles against video, audio of first.mp4"}},
    {"nothing in it",
     [](InputFacts &f) { f.streams.clear(); },
     {"streams none against video, audio of first.mp4"}},
    {"several differences, in the order of the streams",
     [](InputFacts &f) {
         // Audio is changed first here, yet the video line comes first: differences follow the
         // order of the streams, not the order of the edits.
         audio(f).samplingRate = "44100";
         video(f).width = "1280";
         video(f).height = "720";
     },
     {"1280x720 against 1920x1080 of first.mp4", "44100 Hz against 48000 Hz of first.mp4"}},
};

INSTANTIATE_TEST_SUITE_P(Values, PlainFacts, ::testing::ValuesIn(kPlainCases));

// With two streams of a kind, the difference says which one.
TEST(CopyCheck, NamesTheStreamWhereThereAreSeveralOfItsKind) {
    CopyClip first = usualClip("/videos/first.mp4");
    // A second audio stream becomes streams[2]; the lines count streams within their kind, so this
    // one is "audio stream 2".
    first.facts->streams.push_back(clipfacts::aacAudio());
    CopyClip second = first;
    second.file = "/videos/second.mp4";
    // Only the copy is changed; first keeps two channels.
    second.facts->streams[2].channels = "1";
    second.facts->streams[2].channelLayout = "M";
    EXPECT_EQ(CopyDifferences(second, first),
              QStringList{"audio stream 2: channels 1 against 2 of first.mp4"});
}

TEST(CopyCheck, NamesTheFirstClipThatDiffersAndPassesClipsNotProbed) {
    // The third clip has no facts; CheckCopy passes it over instead of refusing it.
    std::vector<CopyClip> clips{usualClip("/a/first.mp4"),
                                usualClip("/a/second.mp4"),
                                {"/a/unknown.mp4", std::nullopt},
                                usualClip("/a/fourth.mp4"),
                                usualClip("/a/fifth.mp4")};
    EXPECT_TRUE(CheckCopy(clips));
    // Row 4 is changed before row 3, but the check still reports row 3, the first in list order.
    // Only the width changes, so the size reads 1280x1080.
    clips[4].facts->streams[1].samplingRate = "44100";
    clips[3].facts->streams[0].width = "1280";
    const Result<void, CopyMismatch> checked = CheckCopy(clips);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(),
              (CopyMismatch{3, "fourth.mp4", {"1280x1080 against 1920x1080 of first.mp4"}}));
    // Nothing to compare with: the encoder checks them.
    clips[0].facts.reset();
    EXPECT_TRUE(CheckCopy(clips));
    // An empty list and a single clip both pass, since nothing follows the first.
    EXPECT_TRUE(CheckCopy({}));
    EXPECT_TRUE(CheckCopy({usualClip("/a/alone.mp4")}));
}

TEST(CopyNote, SaysWhetherTheClipIsCopiedAsItIs) {
    const CopyClip first = usualClip("/v/first.mp4");
    EXPECT_EQ(CopyNote(first, first), "Copied as it is");
    CopyClip other = usualClip("/v/other.mp4");
    other.facts->streams[0].width = "1280";
    other.facts->streams[0].height = "720";
    other.facts->streams[1].channels = "1";
    EXPECT_EQ(CopyNote(other, first),
              "1280x720 against 1920x1080 of first.mp4\nchannels 1 against 2 of first.mp4");
    // Facts with no streams at all give a cannot-be-read note instead of a "streams none" line.
    CopyClip unreadable{"/v/notes.mp4", InputFacts{}};
    EXPECT_EQ(CopyNote(unreadable, first), "Cannot be read: no pictures or sound were found in it");
}

// The same clips in the other containers a copy keeps match each other there.
TEST(CopyCheck, MatchingClipsInEachContainerPass) {
    // Each extension is probed from real clips, so matching clips must also pass in mov, mkv and
    // webm.
    for (const char *ext : {"mov", "mkv", "webm"}) {
        SCOPED_TRACE(ext);
        const CopyClip a = probed(QByteArray("a.") + ext);
        const CopyClip b = probed(QByteArray("b.") + ext);
        EXPECT_EQ(CopyDifferences(b, a), QStringList());
        // a appears twice so that a clip equal to the first passes in a later row too.
        EXPECT_TRUE(CheckCopy({a, b, a}));
    }
}

// The copy profile's output type from the first row: its container as probed, else its name.
TEST(CopyOutputTypeOf, FollowsTheFirstRow) {
    for (const auto &[clip, type] : {std::pair{"a.mp4", "mp4"}, std::pair{"a.mov", "mov"},
                                     std::pair{"a.mkv", "mkv"}, std::pair{"a.webm", "webm"}})
        EXPECT_EQ(CopyOutputTypeOf(probed(clip)), type) << clip;
    const Result<ProbeAnswer> mpg = ProbeMedia(media::path("job/mpeg2_mp2.mpg"));
    ASSERT_TRUE(mpg);
    // A probed MPEG program stream is not a container the copy keeps, so it falls back to mkv.
    EXPECT_EQ(CopyOutputTypeOf({media::path("job/mpeg2_mp2.mpg"), FactsFromProbe(*mpg)}), "mkv");
    CopyClip mov = usualClip("/v/a.mp4");
    // A QuickTime profile in the probed facts gives mov even though the path ends in .mp4: the
    // probe wins over the name.
    mov.facts->containerProfile = "QuickTime";
    EXPECT_EQ(CopyOutputTypeOf(mov), "mov");
    // Without facts the extension decides; .webm is kept, and .ts falls back to mkv.
    EXPECT_EQ(CopyOutputTypeOf({"/v/a.webm", std::nullopt}), "webm");
    EXPECT_EQ(CopyOutputTypeOf({"/v/a.ts", std::nullopt}), "mkv");
}

}  // namespace
