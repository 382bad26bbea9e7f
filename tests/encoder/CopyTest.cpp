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
                    "packet=stream_index,pts_time,dts_time,duration_time,flags,data_hash", "-of",
                    "compact=p=0", file.string()});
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

}  // namespace
}  // namespace asapi::test
