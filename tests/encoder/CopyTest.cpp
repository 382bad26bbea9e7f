// The copy mode (-ovc copy -oac copy): clips that match joined with their packets as they are,
// each clip where the one before ends, and clips that do not match refused before anything is
// written.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>

#include "Harness.h"

namespace asapi::test {
namespace {

namespace fs = std::filesystem;

// One packet of pictures or sound as ffprobe reads it.
struct Packet {
    bool video = false;
    double pts = 0;
    std::optional<double> dts;
    double duration = 0;
    bool discard = false;  // hidden by an edit list
    int size = 0;
    std::string hash;
};

// The pictures' and the sound's packets of a file, in the file's order; other streams (an MP4's
// chapter titles) are left out.
std::vector<Packet> packetsOf(const fs::path &file) {
    const RunResult kinds =
        runProgram("ffprobe", {"-v", "error", "-show_entries", "stream=index,codec_type", "-of",
                               "csv=p=0", file.string()});
    std::map<int, std::string> kindOf;
    std::istringstream streams(kinds.out);
    for (std::string line; std::getline(streams, line);) {
        const auto comma = line.find(',');
        if (comma != std::string::npos)
            kindOf[std::stoi(line.substr(0, comma))] = line.substr(comma + 1);
    }
    const RunResult run = runProgram(
        "ffprobe", {"-v", "error", "-show_data_hash", "MD5", "-show_entries",
                    "packet=stream_index,pts_time,dts_time,duration_time,size,flags,data_hash",
                    "-of", "compact=p=0", file.string()});
    // A packet with side data ends its line early; the rest follows on a line of its own.
    std::vector<std::string> lines;
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line[0] == '|' && !lines.empty())
            lines.back() += line;
        else if (!line.empty())
            lines.push_back(line);
    }
    std::vector<Packet> packets;
    for (const std::string &line : lines) {
        std::map<std::string, std::string> fields;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '|');) {
            const auto eq = part.find('=');
            if (eq != std::string::npos)
                fields[part.substr(0, eq)] = part.substr(eq + 1);
        }
        const std::string kind = kindOf[std::stoi(fields["stream_index"])];
        if (kind != "video" && kind != "audio")
            continue;
        Packet packet;
        packet.video = kind == "video";
        packet.pts = std::stod(fields["pts_time"]);
        if (fields["dts_time"] != "N/A")
            packet.dts = std::stod(fields["dts_time"]);
        packet.duration = fields["duration_time"] == "N/A" ? 0 : std::stod(fields["duration_time"]);
        packet.discard = fields["flags"].find('D') != std::string::npos;
        packet.size = std::stoi(fields["size"]);
        packet.hash = fields["data_hash"];
        packets.push_back(packet);
    }
    return packets;
}

std::vector<Packet> ofKind(const std::vector<Packet> &packets, bool video) {
    std::vector<Packet> kept;
    std::copy_if(packets.begin(), packets.end(), std::back_inserter(kept),
                 [&](const Packet &p) { return p.video == video; });
    return kept;
}

std::vector<std::string> hashes(const std::vector<Packet> &packets) {
    std::vector<std::string> list;
    for (const Packet &packet : packets)
        list.push_back(packet.hash);
    return list;
}

// Where a clip's streams start and end, as times.
struct Span {
    double video = 0;  // first picture
    double audio = 0;  // first sound packet
    double end = 0;    // the later of the streams' ends
    double audioFrame = 0;
};

// The spans of the clips in a file whose streams hold `counts[i]` video and audio packets of
// clip i, one after the other.
std::vector<Span> spans(const std::vector<Packet> &packets,
                        const std::vector<std::pair<size_t, size_t>> &counts) {
    const auto video = ofKind(packets, true);
    const auto audio = ofKind(packets, false);
    std::vector<Span> result;
    size_t v = 0;
    size_t a = 0;
    for (const auto &[videoCount, audioCount] : counts) {
        Span span;
        span.video = video.at(v).pts;
        span.audio = audio.at(a).pts;
        span.audioFrame = audio.at(a).duration;
        for (size_t i = v; i < v + videoCount; ++i)
            span.end = std::max(span.end, video.at(i).pts + video.at(i).duration);
        for (size_t i = a; i < a + audioCount; ++i)
            span.end = std::max(span.end, audio.at(i).pts + audio.at(i).duration);
        v += videoCount;
        a += audioCount;
        result.push_back(span);
    }
    return result;
}

void expectDecodingTimesRise(const std::vector<Packet> &packets) {
    for (bool video : {true, false}) {
        SCOPED_TRACE(video ? "pictures" : "sound");
        std::optional<double> last;
        for (const Packet &packet : ofKind(packets, video)) {
            if (!packet.dts)
                continue;
            if (last) {
                ASSERT_GT(*packet.dts, *last);
            }
            last = packet.dts;
        }
    }
}

std::vector<std::string> copyArgs(const std::vector<fs::path> &inputs, const fs::path &output) {
    std::vector<std::string> args;
    for (const fs::path &input : inputs)
        args.push_back(input.string());
    for (const char *arg : {"-o", output.c_str(), "-ovc", "copy", "-oac", "copy"})
        args.push_back(arg);
    return args;
}

struct SetCase {
    const char *name;
    const char *input;   // extension of copy_0 .. copy_2
    const char *output;  // extension
    // Whether the container change frames the packets anew (Annex B and ADTS from MPEG-TS into
    // Matroska): then the sources are compared as ffmpeg remuxes each into the output's
    // container on its own.
    bool reframed;
};

std::ostream &operator<<(std::ostream &os, const SetCase &c) {
    return os << c.name;
}

const SetCase kSets[] = {
    {"mp4", ".mp4", ".mp4", false},       {"mov", ".mov", ".mov", false},
    {"mkv", ".mkv", ".mkv", false},       {"webm", ".webm", ".webm", false},
    {"ts_into_mkv", ".ts", ".mkv", true},
};

class CopySet : public ::testing::TestWithParam<SetCase> {};

TEST_P(CopySet, JoinsThePacketsAsTheyAreEachClipWhereTheOneBeforeEnds) {
    const SetCase &c = GetParam();
    std::vector<fs::path> inputs;
    for (int i = 0; i < 3; ++i)
        inputs.push_back(media("copy_" + std::to_string(i) + c.input));
    if (!fs::exists(inputs.front()))
        GTEST_SKIP() << "the local ffmpeg cannot make " << inputs.front();
    TempDir dir;
    const fs::path output = dir / (std::string("joined") + c.output);
    const RunResult run = runEncoder(copyArgs(inputs, output));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(decodeErrors(output), "");

    std::vector<std::string> videoHashes;
    std::vector<std::string> audioHashes;
    std::vector<std::pair<size_t, size_t>> counts;
    std::vector<Span> sourceSpans;
    for (size_t i = 0; i < inputs.size(); ++i) {
        fs::path source = inputs[i];
        if (c.reframed) {
            source = dir / ("source_" + std::to_string(i) + c.output);
            const RunResult remux =
                runProgram("ffmpeg", {"-nostdin", "-v", "error", "-i", inputs[i].string(), "-map",
                                      "0", "-c", "copy", source.string()});
            ASSERT_EQ(remux.exitCode, 0) << remux.err;
        }
        const auto packets = packetsOf(source);
        const auto video = hashes(ofKind(packets, true));
        const auto audio = hashes(ofKind(packets, false));
        videoHashes.insert(videoHashes.end(), video.begin(), video.end());
        audioHashes.insert(audioHashes.end(), audio.begin(), audio.end());
        counts.emplace_back(video.size(), audio.size());
        sourceSpans.push_back(spans(packetsOf(inputs[i]), {counts.back()}).front());
    }

    const auto packets = packetsOf(output);
    // Every packet of the sources, byte for byte and in order, and nothing else.
    EXPECT_EQ(hashes(ofKind(packets, true)), videoHashes);
    EXPECT_EQ(hashes(ofKind(packets, false)), audioHashes);
    expectDecodingTimesRise(packets);

    // Each clip starts where the one before ends, its sound and pictures as far apart as in
    // its source, give or take one frame of sound (hidden priming that now plays), and a
    // millisecond of Matroska's rounding.
    const auto joined = spans(packets, counts);
    const ffprobe::Chapters chapters = ffprobe::chapters(QString::fromStdString(output.string()));
    ASSERT_EQ(chapters.error, "");
    ASSERT_EQ(chapters.list.size(), inputs.size());
    for (size_t i = 0; i < joined.size(); ++i) {
        SCOPED_TRACE("clip " + std::to_string(i));
        const Span &out = joined[i];
        const double slack = out.audioFrame + 0.0015;
        EXPECT_NEAR(out.video - out.audio, sourceSpans[i].video - sourceSpans[i].audio, slack);
        const double start = std::min(out.video, out.audio);
        if (i > 0) {
            EXPECT_GE(start, joined[i - 1].end - 0.0015);
            EXPECT_NEAR(start, joined[i - 1].end, slack);
        }
        EXPECT_NEAR(chapters.list[i].start, std::max(start, 0.0), slack);
        EXPECT_EQ(chapters.list[i].title, "copy_" + std::to_string(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Copy, CopySet, ::testing::ValuesIn(kSets), [](const auto &info) {
    return std::string(info.param.name);
});

std::vector<std::pair<size_t, size_t>> packetCounts(const std::vector<fs::path> &inputs) {
    std::vector<std::pair<size_t, size_t>> counts;
    for (const fs::path &input : inputs) {
        const auto packets = packetsOf(input);
        counts.emplace_back(ofKind(packets, true).size(), ofKind(packets, false).size());
    }
    return counts;
}

// FFmpeg's MP4 hides the AAC encoder's priming behind an edit list, and the demuxer hands out
// the priming packet marked to be dropped. The output keeps the first clip's hidden behind its own
// edit list; each later clip's plays at its joint, before its own sound (within one frame).
TEST(Copy, HonoursTheEditListsOfMp4Sources) {
    const std::vector<fs::path> inputs = {media("copy_0.mp4"), media("copy_1.mp4")};
    const auto second = packetsOf(inputs[1]);
    const auto secondSound = ofKind(second, false);
    ASSERT_TRUE(secondSound.front().discard) << "the source's priming is not behind an edit list";
    TempDir dir;
    const fs::path output = dir / "joined.mp4";
    const RunResult run = runEncoder(copyArgs(inputs, output));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto packets = packetsOf(output);
    const auto pictures = ofKind(packets, true);
    const auto sound = ofKind(packets, false);
    // The pictures' edit list too: the first picture shows at 0 though it decodes before.
    EXPECT_DOUBLE_EQ(pictures.front().pts, 0);
    ASSERT_TRUE(pictures.front().dts);
    EXPECT_LT(*pictures.front().dts, 0);
    EXPECT_TRUE(sound.front().discard);
    EXPECT_LT(sound.front().pts, 0);
    const auto counts = packetCounts(inputs);
    const auto joined = spans(packets, counts);
    const Packet &priming = sound.at(counts[0].second);
    EXPECT_EQ(priming.hash, secondSound.front().hash);
    EXPECT_FALSE(priming.discard);
    EXPECT_NEAR(priming.pts, joined[0].end, 0.0005);
    EXPECT_NEAR(joined[1].video, joined[0].end, 0.0005);
    EXPECT_EQ(std::count_if(sound.begin(), sound.end(), [](const Packet &p) { return p.discard; }),
              1);
}

// Sound that ends before its pictures: the next clip starts after the pictures, and the sound
// simply has a gap; no sample is made up.
TEST(Copy, SoundShorterThanPicturesLeavesAGap) {
    const std::vector<fs::path> inputs = {media("copy_0.mp4"), media("copy_short_sound.mp4"),
                                          media("copy_1.mp4")};
    TempDir dir;
    const fs::path output = dir / "joined.mp4";
    const RunResult run = runEncoder(copyArgs(inputs, output));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(decodeErrors(output), "");

    const auto packets = packetsOf(output);
    const auto counts = packetCounts(inputs);
    size_t soundPackets = 0;
    for (const auto &count : counts)
        soundPackets += count.second;
    EXPECT_EQ(ofKind(packets, false).size(), soundPackets);
    const auto joined = spans(packets, counts);
    const auto short_ = ofKind(packets, false);
    const Packet &lastShort = short_.at(counts[0].second + counts[1].second - 1);
    // The short clip's pictures last a second, its sound half of it: its last packet of sound
    // starts within two frames before half a second, one later for its priming that plays (MP4
    // lets that packet last until the next clip's sound, as it keeps no gaps of its own).
    EXPECT_NEAR(joined[2].video - joined[1].video, 1.0, 0.001);
    const double lastStarts = lastShort.pts - joined[1].video;
    EXPECT_LT(lastStarts, 0.5 + joined[1].audioFrame);
    EXPECT_GT(lastStarts, 0.5 - 2 * joined[1].audioFrame);
    EXPECT_NEAR(joined[2].audio, joined[2].video, joined[2].audioFrame + 0.0005);
}

// Where a later clip's H.264 parameter sets differ, Matroska takes them in the stream: they go in
// front of the clip's first picture, and everything else is copied as it is.
TEST(Copy, MatroskaCarriesDifferingParameterSetsInTheStream) {
    const std::vector<fs::path> inputs = {media("copy_0.mkv"), media("copy_setup.mkv")};
    TempDir dir;
    const fs::path output = dir / "joined.mkv";
    const RunResult run = runEncoder(copyArgs(inputs, output));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(decodeErrors(output), "");

    std::vector<Packet> sources;
    for (const fs::path &input : inputs) {
        const auto video = ofKind(packetsOf(input), true);
        sources.insert(sources.end(), video.begin(), video.end());
    }
    const auto pictures = ofKind(packetsOf(output), true);
    ASSERT_EQ(pictures.size(), sources.size());
    const size_t firstOfSecond = ofKind(packetsOf(inputs[0]), true).size();
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        if (i == firstOfSecond) {
            EXPECT_GT(pictures[i].size, sources[i].size);
        } else {
            EXPECT_EQ(pictures[i].hash, sources[i].hash);
        }
    }
    const MediaFacts facts = probe(output);
    ASSERT_TRUE(facts.video) << facts.error;
}

// A stop in the middle of the work ends the run and removes what it wrote.
TEST(Copy, TerminationRemovesThePartialOutput) {
    TempDir dir;
    const fs::path output = dir / "joined.mp4";
    const std::vector<fs::path> inputs(100, media("one_minute.mp4"));
    const fs::path progress = dir / "stdout";
    int pid = startProgram(encoderPath(), copyArgs(inputs, output), progress.string(),
                           (dir / "stderr").string());
    ASSERT_GT(pid, 0);
    const bool writing = waitFor([&] {
        for (const std::string &line : progressLines(readText(progress)))
            if (joinerPosition(line).value_or(0) > 0)
                return true;
        return false;
    });
    EXPECT_TRUE(writing) << "the run never moved past its start";
    EXPECT_TRUE(fs::exists(output));
    kill(pid, SIGTERM);
    EXPECT_EQ(waitProgram(pid), 1);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_NE(readText(dir / "stderr").find("stopped by a signal"), std::string::npos);
}

struct RefusalCase {
    const char *name;
    const char *first;
    const char *other;   // none: the first alone
    const char *output;  // file name
    std::vector<std::string> extra;
    const char *message;  // the whole line after "asapi: error: "
};

std::ostream &operator<<(std::ostream &os, const RefusalCase &c) {
    return os << c.name;
}

const RefusalCase kRefusals[] = {
    {"size",
     "copy_0.mp4",
     "copy_size.mp4",
     "out.mp4",
     {},
     "copy_size.mp4: 176x144 against 160x120 of copy_0.mp4"},
    {"frame_rate",
     "copy_0.mp4",
     "copy_rate.mp4",
     "out.mp4",
     {},
     "copy_rate.mp4: frame rate 30 against 25 of copy_0.mp4"},
    {"codec",
     "copy_0.mp4",
     "copy_codec.mp4",
     "out.mp4",
     {},
     "copy_codec.mp4: codec MPEG-4 Visual against AVC of copy_0.mp4"},
    {"profile",
     "copy_0.mp4",
     "copy_profile.mp4",
     "out.mp4",
     {},
     "copy_profile.mp4: profile Main against High of copy_0.mp4"},
    {"level",
     "copy_0.mp4",
     "copy_level.mp4",
     "out.mp4",
     {},
     "copy_level.mp4: level 3 against 2.1 of copy_0.mp4"},
    {"pixel_format",
     "copy_ffv1_yuv420p.mkv",
     "copy_ffv1_yuv444p.mkv",
     "out.mkv",
     {},
     "copy_ffv1_yuv444p.mkv: pixel format yuv444p against yuv420p of copy_ffv1_yuv420p.mkv"},
    {"sample_aspect",
     "copy_0.mp4",
     "copy_sar.mp4",
     "out.mp4",
     {},
     "copy_sar.mp4: sample aspect 4:3 against 1:1 of copy_0.mp4"},
    {"primaries",
     "copy_0.mp4",
     "copy_primaries.mp4",
     "out.mp4",
     {},
     "copy_primaries.mp4: colour primaries bt709 against unknown of copy_0.mp4"},
    {"transfer",
     "copy_0.mp4",
     "copy_transfer.mp4",
     "out.mp4",
     {},
     "copy_transfer.mp4: transfer bt709 against unknown of copy_0.mp4"},
    {"matrix",
     "copy_0.mp4",
     "copy_matrix.mp4",
     "out.mp4",
     {},
     "copy_matrix.mp4: matrix bt709 against unknown of copy_0.mp4"},
    {"range",
     "copy_0.mp4",
     "copy_range.mp4",
     "out.mp4",
     {},
     "copy_range.mp4: colour range pc against tv of copy_0.mp4"},
    {"field_order",
     "copy_0.mp4",
     "copy_interlaced.mp4",
     "out.mp4",
     {},
     "copy_interlaced.mp4: field order top field first against progressive of copy_0.mp4"},
    {"time_base",
     "copy_0.mp4",
     "copy_timebase.mp4",
     "out.mp4",
     {},
     "copy_timebase.mp4: time base 1/25000 against 1/12800 of copy_0.mp4"},
    {"set_up_data_into_mp4",
     "copy_0.mp4",
     "copy_setup.mp4",
     "out.mp4",
     {},
     "copy_setup.mp4: codec set-up data differs from copy_0.mp4's; only MKV carries it in the "
     "stream"},
    {"sample_rate",
     "copy_0.mp4",
     "copy_srate.mp4",
     "out.mp4",
     {},
     "copy_srate.mp4: 44100 Hz against 48000 Hz of copy_0.mp4"},
    {"channels",
     "copy_0.mp4",
     "copy_stereo.mp4",
     "out.mp4",
     {},
     "copy_stereo.mp4: channels 2 against 1 of copy_0.mp4"},
    {"channel_layout",
     "copy_layout_3.0.mov",
     "copy_layout_2.1.mov",
     "out.mov",
     {},
     "copy_layout_2.1.mov: channel layout 2.1 against 3.0 of copy_layout_3.0.mov"},
    {"audio_codec",
     "copy_0.mp4",
     "copy_mp3.mp4",
     "out.mp4",
     {},
     "copy_mp3.mp4: audio codec MPEG Audio Layer 3 against AAC of copy_0.mp4"},
    {"stream_order",
     "copy_0.mp4",
     "copy_order.mp4",
     "out.mp4",
     {},
     "copy_order.mp4: streams audio, video against video, audio of copy_0.mp4"},
    {"stream_count",
     "copy_0.mp4",
     "copy_silent.mp4",
     "out.mp4",
     {},
     "copy_silent.mp4: streams video against video, audio of copy_0.mp4"},
    {"no_key_frame_first",
     "copy_0.mp4",
     "copy_cut.mp4",
     "out.mp4",
     {},
     "copy_cut.mp4: its first picture is no key frame"},
    {"no_key_frame_in_first_clip",
     "copy_cut.mp4",
     "copy_0.mp4",
     "out.mp4",
     {},
     "copy_cut.mp4: its first picture is no key frame"},
    {"container_refuses_codec",
     "copy_0.mp4",
     nullptr,
     "out.webm",
     {},
     "copy_0.mp4: a .webm file cannot hold AVC video"},
    {"video_copy_alone",
     "copy_0.mp4",
     nullptr,
     "out.mp4",
     {"-ovc", "copy"},
     "-ovc copy and -oac copy go together: a copy takes the pictures and the sound as they are"},
    {"copy_with_scale",
     "copy_0.mp4",
     nullptr,
     "out.mp4",
     {"-ovc", "copy", "-oac", "copy", "-vf", "scale=320:240"},
     "'-vf' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound as they "
     "are"},
};

class CopyRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CopyRefusal, NamesTheClipAndWhatDiffersAndWritesNothing) {
    const RefusalCase &c = GetParam();
    TempDir dir;
    const fs::path output = dir / c.output;
    std::vector<std::string> args = {media(c.first).string()};
    if (c.other)
        args.push_back(media(c.other).string());
    args.push_back("-o");
    args.push_back(output.string());
    const std::vector<std::string> copy = {"-ovc", "copy", "-oac", "copy"};
    const auto &options = c.extra.empty() ? copy : c.extra;
    args.insert(args.end(), options.begin(), options.end());
    const RunResult run = runEncoder(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string("asapi: error: ") + c.message + "\n");
    EXPECT_FALSE(fs::exists(output));
}

INSTANTIATE_TEST_SUITE_P(Copy, CopyRefusal, ::testing::ValuesIn(kRefusals), [](const auto &info) {
    return std::string(info.param.name);
});

}  // namespace
}  // namespace asapi::test
