/*
 * Tests how encoder command lines are parsed into EncodeOptions. Good lines are checked field by
 * field against whole expected options, and bad lines against their exact one-line error.
 * parseIntegerInRange and parseFrameRate are also tested on their own, and the frame rates are
 * checked again through a full command line. Lines are split by test::splitOnBlanks. Each expected
 * value is built from base, so a row spells out only what its line changes. The AVRational
 * operators let frame rates compare and print as fractions.
 */
#include "encoder/Options.h"

#include "CommandLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

// Frame rates are compared as the fractions they are: 60/2 is not 30/1.
inline bool operator==(const AVRational &a, const AVRational &b) {
    // Compares numerator and denominator as stored, so EXPECT_EQ can show that the parser reduces
    // "60/2" to 30/1.
    return a.num == b.num && a.den == b.den;
}
inline std::ostream &operator<<(std::ostream &os, const AVRational &r) {
    // Prints a rate as num/den in failure messages.
    return os << r.num << "/" << r.den;
}

namespace asapi {
namespace {

struct GoodLine {
    const char *name;
    const char *line;
    EncodeOptions expected;
};

std::ostream &operator<<(std::ostream &os, const GoodLine &p) {
    return os << p.name;
}

// Expected options with only inputs and output set; every other field keeps its default.
EncodeOptions base(std::vector<std::string> inputs, std::string output) {
    EncodeOptions o;
    o.inputs = std::move(inputs);
    o.output = std::move(output);
    return o;
}

// The expected result for the conversion line: -ofps 30 becomes 30/1 and scale=640:480 gives the
// two sizes.
EncodeOptions conversion() {
    EncodeOptions o = base({"/in/clip one.mp4"}, "/tmp/t/0.avi");
    o.framesPerSecond = AVRational{30, 1};
    o.width = 640;
    o.height = 480;
    return o;
}

// The expected result for the join lines. vbitrate=800 is read in kbit/s, so it becomes 800000.
// The lines also pass -channels 2 and -srate 44100, yet the rows using join expect the defaults
// for those fields, except where a row sets them.
EncodeOptions join(AudioEncoder encoder) {
    EncodeOptions o = base({"/tmp/t/0.avi", "/tmp/t/1.avi", "/tmp/t/2.avi"}, "/out/OUT.avi");
    o.intermediate = false;
    o.videoCodec = "mpeg4";
    o.videoBitrate = 800000;
    o.macroblockDecision = 2;
    o.audioEncoder = encoder;
    o.width = 640;
    o.height = 480;
    return o;
}

// Every row here with -lavcopts expects intermediate false; every row without it keeps the
// default.
const GoodLine kGoodLines[] = {
    {"copy", "/in/a.mp4 /in/b.mp4 -o /out/OUT.mp4 -ovc copy -oac copy",
     [] {
         auto o = base({"/in/a.mp4", "/in/b.mp4"}, "/out/OUT.mp4");
         o.copy = true;
         return o;
     }()},
    {"conversion",
     "/in/clip\x01one.mp4 -o /tmp/t/0.avi -oac mp3lame -ovc lavc -ofps 30 -vf scale=640:480",
     conversion()},
    {"mp3 vbr join",
     "/tmp/t/0.avi /tmp/t/1.avi /tmp/t/2.avi -o /out/OUT.avi  -ovc lavc -lavcopts "
     "vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts vbr=2:q=6 -channels 2 "
     "-vf scale=640:480 -srate 44100",
     [] {
         auto o = join(AudioEncoder::Mp3Lame);
         o.lameQuality = 6;
         return o;
     }()},
    {"mp3 mode word, aspect with colon, empty srate",
     "/tmp/t/0.avi /tmp/t/1.avi /tmp/t/2.avi -o /out/OUT.avi  -ovc lavc -lavcopts "
     "vcodec=mpeg4:vbitrate=800:mbd=2:aspect=16:9 -oac mp3lame -lameopts cbr:br=224 -channels 2 "
     "-vf scale=640:480 -srate ",
     [] {
         auto o = join(AudioEncoder::Mp3Lame);
         o.displayAspect = 16.0 / 9.0;
         o.lameMode = LameMode::Cbr;
         o.lameBitrateKbit = 224;
         return o;
     }()},
    {"pcm with empty arguments, srate last without value",
     "/tmp/t/0.avi /tmp/t/1.avi /tmp/t/2.avi -o /out/OUT.avi  -ovc lavc -lavcopts "
     "vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac pcm   -channels 1 -vf scale=640:480 -srate",
     [] {
         auto o = join(AudioEncoder::Pcm);
         o.channels = 1;
         return o;
     }()},
    {"two -lavcopts merge, later wins, mp2 at 128",
     "/tmp/t/0.avi /tmp/t/1.avi /tmp/t/2.avi -o /out/OUT.avi  -ovc lavc -lavcopts "
     "vcodec=wmv1:vbitrate=800:mbd=2:aspect=1.5 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128:vcodec=mpeg4 -channels 2 -vf scale=640:480 -srate 48000",
     [] {
         auto o = join(AudioEncoder::Lavc);
         o.displayAspect = 1.5;
         o.audioCodec = "mp2";
         o.audioBitrate = 128000;
         o.sampleRate = 48000;
         return o;
     }()},
    {"empty bitrates leave the codec default, bitrate above 16000 is bit/s",
     "a.avi -o b.mpg -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=:mbd=2:autoaspect "
     "-lavcopts vbitrate=20000 -oac lavc -lavcopts acodec=ac3:abitrate= -vf scale=720:",
     [] {
         auto o = base({"a.avi"}, "b.mpg");
         o.intermediate = false;
         o.videoCodec = "mpeg2video";
         o.videoBitrate = 20000;
         o.macroblockDecision = 2;
         o.audioEncoder = AudioEncoder::Lavc;
         o.audioCodec = "ac3";
         o.width = 720;
         return o;
     }()},
    {"empty scale keeps the source size, decimal frame rate",
     "a.avi -o b.avi -vf scale=: -ofps 29.97",
     [] {
         auto o = base({"a.avi"}, "b.avi");
         o.framesPerSecond = AVRational{2997, 100};
         return o;
     }()},
    {"one number scales the other side", "a.avi -o b.avi -vf scale=:240",
     [] {
         auto o = base({"a.avi"}, "b.avi");
         o.height = 240;
         return o;
     }()},
    {"lame mode word in capitals, as a profile may hold it",
     "a.avi -o b.avi -oac mp3lame -lameopts VBR:br=192",
     [] {
         auto o = base({"a.avi"}, "b.avi");
         o.lameMode = LameMode::Abr;
         o.lameBitrateKbit = 192;
         return o;
     }()},
    {"even loudness in a conversion",
     "/in/clip\x01one.mp4 -o /tmp/t/0.avi -oac mp3lame -ovc lavc -ofps 30 -vf scale=640:480 "
     "-evenloudness",
     [] {
         auto o = conversion();
         o.evenLoudness = true;
         return o;
     }()},
    {"even loudness after a join's options, a switch without a value",
     "/tmp/t/0.avi /tmp/t/1.avi /tmp/t/2.avi -o /out/OUT.avi  -ovc lavc -lavcopts "
     "vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts vbr=2:q=6 -channels 2 "
     "-vf scale=640:480 -srate 44100 -evenloudness",
     [] {
         auto o = join(AudioEncoder::Mp3Lame);
         o.lameQuality = 6;
         o.evenLoudness = true;
         return o;
     }()},
    {"fades at the joints of a join, with even loudness",
     "/tmp/t/0.avi /tmp/t/1.avi /tmp/t/2.avi -o /out/OUT.avi  -ovc lavc -lavcopts "
     "vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts vbr=2:q=6 -channels 2 "
     "-vf scale=640:480 -srate 44100 -evenloudness -fadejoints",
     [] {
         auto o = join(AudioEncoder::Mp3Lame);
         o.lameQuality = 6;
         o.evenLoudness = true;
         o.fadeJoints = true;
         return o;
     }()},
    {"fades at the joints, the switch before the inputs",
     "-fadejoints /in/a.mp4 /in/b.mp4 -o /out/OUT.avi",
     [] {
         auto o = base({"/in/a.mp4", "/in/b.mp4"}, "/out/OUT.avi");
         o.fadeJoints = true;
         return o;
     }()},
    {"every whole number at the top of its range",
     "a.avi -o b.avi -lavcopts mbd=2:abitrate=10000 -lameopts vbr=4:q=9 -lameopts abr:br=320 "
     "-srate 192000 -channels 8 -vf scale=16384:16384",
     [] {
         auto o = base({"a.avi"}, "b.avi");
         o.intermediate = false;
         o.macroblockDecision = 2;
         o.audioBitrate = 10000000;
         o.lameMode = LameMode::Abr;
         o.lameQuality = 9;
         o.lameBitrateKbit = 320;
         o.sampleRate = 192000;
         o.channels = 8;
         o.width = 16384;
         o.height = 16384;
         return o;
     }()},
    {"every whole number at the bottom of its range",
     "a.avi -o b.avi -lavcopts mbd=0:abitrate=1 -lameopts vbr=0:q=0:br=8 -srate 8000 "
     "-channels 1 -vf scale=1:1",
     [] {
         auto o = base({"a.avi"}, "b.avi");
         o.intermediate = false;
         o.macroblockDecision = 0;
         o.audioBitrate = 1000;
         o.lameMode = LameMode::Cbr;
         o.lameQuality = 0;
         o.lameBitrateKbit = 8;
         o.sampleRate = 8000;
         o.channels = 1;
         o.width = 1;
         o.height = 1;
         return o;
     }()},
};

class GoodCommandLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodCommandLine, ParsesToTheExpectedSettings) {
    const GoodLine &p = GetParam();
    // The \x01 is replaced only after splitting, so a path with a space stays one argument.
    auto args = test::splitOnBlanks(p.line);
    for (auto &arg : args)  // a blank inside a path, kept inside its argument
        std::replace(arg.begin(), arg.end(), '\x01', ' ');
    auto parsed = parseCommandLine(args);
    // Compares every field the rows set. displayAspect is compared by presence first, then as a
    // double only when both sides hold a value.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const EncodeOptions &got = parsed.value();
    const EncodeOptions &want = p.expected;
    EXPECT_EQ(got.inputs, want.inputs);
    EXPECT_EQ(got.output, want.output);
    EXPECT_EQ(got.intermediate, want.intermediate);
    EXPECT_EQ(got.videoCodec, want.videoCodec);
    EXPECT_EQ(got.videoBitrate, want.videoBitrate);
    EXPECT_EQ(got.macroblockDecision, want.macroblockDecision);
    EXPECT_EQ(got.displayAspect.has_value(), want.displayAspect.has_value());
    if (got.displayAspect && want.displayAspect) {
        EXPECT_DOUBLE_EQ(*got.displayAspect, *want.displayAspect);
    }
    EXPECT_EQ(got.audioEncoder, want.audioEncoder);
    EXPECT_EQ(got.audioCodec, want.audioCodec);
    EXPECT_EQ(got.audioBitrate, want.audioBitrate);
    EXPECT_EQ(got.lameMode, want.lameMode);
    EXPECT_EQ(got.lameQuality, want.lameQuality);
    EXPECT_EQ(got.lameBitrateKbit, want.lameBitrateKbit);
    EXPECT_EQ(got.framesPerSecond, want.framesPerSecond);
    EXPECT_EQ(got.copy, want.copy);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.channels, want.channels);
    EXPECT_EQ(got.sampleRate, want.sampleRate);
    EXPECT_EQ(got.evenLoudness, want.evenLoudness);
    EXPECT_EQ(got.fadeJoints, want.fadeJoints);
}

INSTANTIATE_TEST_SUITE_P(EncoderOptions, GoodCommandLine, ::testing::ValuesIn(kGoodLines));

struct BadLine {
    const char *line;
    const char *message;
};

std::ostream &operator<<(std::ostream &os, const BadLine &p) {
    return os << p.line;
}

const BadLine kBadLines[] = {
    {"a.avi -o b.avi -lavcopts vcodec=mpeg5", "unknown video codec 'mpeg5'"},
    {"a.avi -o b.avi -oac lavc -lavcopts acodec=vorbis", "unknown audio codec 'vorbis'"},
    {"a.avi -o b.avi -lavcopts vcodec=mpeg4:vbitrate=-5",
     "invalid video bitrate '-5': it must be above 0"},
    {"a.avi -o b.avi -lavcopts vbitrate=8OO", "invalid video bitrate '8OO': not a whole number"},
    {"a.avi -o b.avi -lavcopts acodec=mp2:abitrate=-5", "invalid audio bitrate '-5' (kbit/s)"},
    {"a.avi -o b.avi -lavcopts vcodec=mpeg4:vqmin=2", "unknown -lavcopts suboption 'vqmin=2'"},
    {"a.avi -o b.avi -lavcopts aspect=16:x", "unknown -lavcopts suboption 'x'"},
    {"a.avi -o b.avi -lavcopts aspect=1e308/0.001", "invalid aspect '1e308/0.001'"},
    {"a.avi -o b.avi -lameopts preset=standard", "unknown -lameopts suboption 'preset=standard'"},
    {"a.avi -o b.avi -lameopts vbr=2:q=11", "invalid lame quality '11': it must be 0 to 9"},
    {"a.avi -o b.avi -lameopts fast", "unknown -lameopts suboption 'fast'"},
    {"a.avi -o b.avi -ovc x264", "unknown video encoder 'x264' (lavc or copy)"},
    {"a.avi -o b.avi -oac faac", "unknown audio encoder 'faac' (mp3lame, lavc, pcm or copy)"},
    {"a.avi -o b.avi -ofps thirty", "invalid frame rate 'thirty': not a number"},
    {"a.avi -o b.avi -ofps 0", "invalid frame rate '0': it must be 1 to 240"},
    {"a.avi -o b.avi -channels 2.5", "invalid channel count '2.5': not a whole number"},
    {"a.avi -o b.avi -channels 0", "invalid channel count '0': it must be 1 to 8"},
    {"a.avi -o b.avi -srate 44.1k", "invalid sample rate '44.1k': not a whole number"},
    {"a.avi -o b.avi -vf scale=640x480", "invalid width '640x480': not a whole number"},
    {"a.avi -o b.avi -vf scale=640:-480", "invalid height '-480'"},
    {"a.avi -o b.avi -vf crop=10:10", "unknown video filter 'crop=10:10' (only scale=W:H)"},
    {"a.avi -o b.avi -vf scale=1:2:3", "invalid scale '1:2:3': give width:height"},
    {"a.avi -o b.avi -sws 2", "unknown option '-sws'"},
    // Just outside each whole number's range, each with its own words.
    {"a.avi -o b.avi -vf scale=16385:480", "invalid width '16385'"},
    {"a.avi -o b.avi -vf scale=0:480", "invalid width '0'"},
    {"a.avi -o b.avi -vf scale=:16385", "invalid height '16385'"},
    {"a.avi -o b.avi -lavcopts mbd=3", "invalid mbd '3': it must be 0, 1 or 2"},
    {"a.avi -o b.avi -lavcopts mbd=-1", "invalid mbd '-1': it must be 0, 1 or 2"},
    {"a.avi -o b.avi -lavcopts abitrate=10001", "invalid audio bitrate '10001' (kbit/s)"},
    {"a.avi -o b.avi -lavcopts abitrate=0", "invalid audio bitrate '0' (kbit/s)"},
    {"a.avi -o b.avi -lameopts vbr=5", "invalid lame vbr mode '5': it must be 0 to 4"},
    {"a.avi -o b.avi -lameopts q=-1", "invalid lame quality '-1': it must be 0 to 9"},
    {"a.avi -o b.avi -lameopts br=7", "invalid lame bitrate '7': it must be 8 to 320 kbit/s"},
    {"a.avi -o b.avi -lameopts br=321", "invalid lame bitrate '321': it must be 8 to 320 kbit/s"},
    // A bitrate needs a bitrate mode: LAME's VBR (the default) would pass it over.
    {"a.avi -o b.avi -lameopts :br=128",
     "'br=128' cannot go with LAME's VBR mode: give cbr or abr"},
    {"a.avi -o b.avi -lameopts vbr=2:br=128",
     "'br=128' cannot go with LAME's VBR mode: give cbr or abr"},
    {"a.avi -o b.avi -srate 7999", "invalid sample rate '7999'"},
    {"a.avi -o b.avi -srate 192001", "invalid sample rate '192001'"},
    {"a.avi -o b.avi -channels 9", "invalid channel count '9': it must be 1 to 8"},
    // Past an int but within 64 bits: out of range, not wrapped round into it.
    {"a.avi -o b.avi -channels 4294967297",
     "invalid channel count '4294967297': it must be 1 to 8"},
    {"a.avi -o b.avi -channels 99999999999999999999",
     "invalid channel count '99999999999999999999': not a whole number"},
    {"a.avi -o", "option '-o' needs a value"},
    {"-o b.avi -ovc lavc", "no input file given"},
    {"a.avi b.avi -ovc lavc", "no output file given (-o FILE)"},
    // A copy takes both streams as they are, and nothing may reshape them.
    {"a.mp4 -o b.mp4 -ovc copy",
     "-ovc copy and -oac copy go together: a copy takes the pictures and the sound as they are"},
    {"a.mp4 -o b.mp4 -oac copy",
     "-ovc copy and -oac copy go together: a copy takes the pictures and the sound as they are"},
    {"a.mp4 -o b.mp4 -ovc copy -oac mp3lame",
     "-ovc copy and -oac copy go together: a copy takes the pictures and the sound as they are"},
    {"a.mp4 -o b.mp4 -ovc copy -oac copy -vf scale=640:480",
     "'-vf' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound as they "
     "are"},
    {"a.mp4 -o b.mp4 -ofps 25 -ovc copy -oac copy",
     "'-ofps' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound as they "
     "are"},
    {"a.mp4 -o b.mp4 -ovc copy -oac copy -lavcopts vcodec=h264",
     "'-lavcopts' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound as "
     "they are"},
    {"a.mp4 -o b.mp4 -ovc copy -oac copy -lameopts q=2",
     "'-lameopts' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound as "
     "they are"},
    {"a.mp4 -o b.mp4 -ovc copy -oac copy -srate 48000",
     "'-srate' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound as they "
     "are"},
    {"a.mp4 -o b.mp4 -ovc copy -oac copy -channels 2",
     "'-channels' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound as "
     "they are"},
    {"a.mp4 -o b.mp4 -ovc copy -oac copy -evenloudness",
     "'-evenloudness' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound "
     "as they are"},
    {"a.mp4 b.mp4 -o c.mp4 -ovc copy -oac copy -fadejoints",
     "'-fadejoints' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound as "
     "they are"},
    {"a.mp4 b.mp4 -o c.mp4 -fadejoints -ovc copy -oac copy",
     "'-fadejoints' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the sound as "
     "they are"},
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, FailsWithItsOwnMessage) {
    // Bad lines have no \x01 to restore, so the split arguments go to the parser unchanged.
    auto parsed = parseCommandLine(test::splitOnBlanks(GetParam().line));
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(EncoderOptions, BadCommandLine, ::testing::ValuesIn(kBadLines));

// The text to parse, the range and note passed to parseIntegerInRange, and either the number
// expected or the exact failure message.
struct RangeCase {
    const char *text;
    int min;
    int max;
    const char *note;
    std::optional<int> value;  // none: fails with `message`
    const char *message;
};

std::ostream &operator<<(std::ostream &os, const RangeCase &p) {
    return os << "'" << p.text << "' in " << p.min << ".." << p.max;
}

// The expected messages read "invalid n '<text>'", with the note appended only to range failures;
// text that is not a whole number gets ": not a whole number" instead. "08" gives 8, not an octal
// value. 2147483648 parses and then fails the range, while 2^63 fails as text. The low bound is
// written -2147483647 - 1 because the literal 2147483648 does not fit in an int.
const RangeCase kRangeCases[] = {
    {"0", 0, 2, ": low", 0, ""},
    {"2", 0, 2, ": low", 2, ""},
    {"-3", -5, 5, "", -3, ""},
    {"08", 8, 320, "", 8, ""},
    {"3", 0, 2, ": it must be 0, 1 or 2", std::nullopt, "invalid n '3': it must be 0, 1 or 2"},
    {"-1", 0, 2, "", std::nullopt, "invalid n '-1'"},
    {"2147483648", 0, 2147483647, " (too big)", std::nullopt, "invalid n '2147483648' (too big)"},
    {"-2147483649", -2147483647 - 1, 0, "", std::nullopt, "invalid n '-2147483649'"},
    {"4294967296", 0, 9, "", std::nullopt, "invalid n '4294967296'"},
    {"9223372036854775808", 0, 9, "", std::nullopt,
     "invalid n '9223372036854775808': not a whole number"},
    {"", 0, 9, "", std::nullopt, "invalid n '': not a whole number"},
    {" 5", 0, 9, "", std::nullopt, "invalid n ' 5': not a whole number"},
    {"5 ", 0, 9, "", std::nullopt, "invalid n '5 ': not a whole number"},
    {"+5", 0, 9, "", std::nullopt, "invalid n '+5': not a whole number"},
    {"0x5", 0, 9, "", std::nullopt, "invalid n '0x5': not a whole number"},
    {"5.0", 0, 9, "", std::nullopt, "invalid n '5.0': not a whole number"},
    {"five", 0, 9, "", std::nullopt, "invalid n 'five': not a whole number"},
};

class WholeNumberInRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(WholeNumberInRange, GivesTheNumberOrItsOneLineReason) {
    const RangeCase &c = GetParam();
    auto parsed = parseIntegerInRange(c.text, "n", c.min, c.max, c.note);
    if (c.value) {
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(parsed.value(), *c.value);
    } else {
        // On an unexpected success, the parsed number is printed.
        ASSERT_FALSE(parsed.ok()) << parsed.value();
        EXPECT_EQ(parsed.error(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(EncoderOptions, WholeNumberInRange, ::testing::ValuesIn(kRangeCases));

struct RateCase {
    const char *text;
    std::optional<AVRational> rate;  // none: fails with `message`
    const char *message;
};

std::ostream &operator<<(std::ostream &os, const RateCase &c) {
    return os << "-ofps '" << c.text << "'";
}

const RateCase kRates[] = {
    // The NTSC rates stay exact fractions; decimals are taken as written.
    {"30000/1001", AVRational{30000, 1001}, ""},
    {"60000/1001", AVRational{60000, 1001}, ""},
    {"24000/1001", AVRational{24000, 1001}, ""},
    {"29.97", AVRational{2997, 100}, ""},
    {"23.976", AVRational{2997, 125}, ""},
    {"59.940", AVRational{2997, 50}, ""},
    {"30", AVRational{30, 1}, ""},
    {"24", AVRational{24, 1}, ""},
    {"25", AVRational{25, 1}, ""},
    {"50", AVRational{50, 1}, ""},
    {"60", AVRational{60, 1}, ""},
    {"30.", AVRational{30, 1}, ""},
    {"60/2", AVRational{30, 1}, ""},
    {"1", AVRational{1, 1}, ""},
    {"240", AVRational{240, 1}, ""},
    {"240/1", AVRational{240, 1}, ""},
    {"1/1", AVRational{1, 1}, ""},
    {"2e1", AVRational{20, 1}, ""},
    // More digits than the parts may hold: the nearest fraction within them.
    {"29.970029970", AVRational{30000, 1001}, ""},
    {"300000000/10000000", AVRational{30, 1}, ""},
    {"0", std::nullopt, "invalid frame rate '0': it must be 1 to 240"},
    {"0/1", std::nullopt, "invalid frame rate '0/1': it must be 1 to 240"},
    {"-5", std::nullopt, "invalid frame rate '-5': it must be 1 to 240"},
    {"-30000/1001", std::nullopt, "invalid frame rate '-30000/1001': it must be 1 to 240"},
    {"0.5", std::nullopt, "invalid frame rate '0.5': it must be 1 to 240"},
    {"999/1000", std::nullopt, "invalid frame rate '999/1000': it must be 1 to 240"},
    {"240.5", std::nullopt, "invalid frame rate '240.5': it must be 1 to 240"},
    {"2401/10", std::nullopt, "invalid frame rate '2401/10': it must be 1 to 240"},
    {"241", std::nullopt, "invalid frame rate '241': it must be 1 to 240"},
    {"24000000001/100000000", std::nullopt,
     "invalid frame rate '24000000001/100000000': it must be 1 to 240"},
    {"30000/0", std::nullopt, "invalid frame rate '30000/0': the divisor must be above 0"},
    {"30000/-1001", std::nullopt, "invalid frame rate '30000/-1001': the divisor must be above 0"},
    {"abc", std::nullopt, "invalid frame rate 'abc': not a number"},
    {"29,97", std::nullopt, "invalid frame rate '29,97': not a number"},
    {"30000/1001.0", std::nullopt,
     "invalid frame rate '30000/1001.0': not a fraction of whole numbers"},
    {"/1001", std::nullopt, "invalid frame rate '/1001': not a fraction of whole numbers"},
    {"30000/", std::nullopt, "invalid frame rate '30000/': not a fraction of whole numbers"},
    {"30000/1001/2", std::nullopt,
     "invalid frame rate '30000/1001/2': not a fraction of whole numbers"},
    {"30 000/1001", std::nullopt,
     "invalid frame rate '30 000/1001': not a fraction of whole numbers"},
};

class FrameRateText : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRateText, GivesTheExactFractionOrItsOneLineReason) {
    const RateCase &c = GetParam();
    auto parsed = parseFrameRate(c.text);
    if (c.rate) {
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(parsed.value(), *c.rate);
    } else {
        ASSERT_FALSE(parsed.ok()) << parsed.value();
        EXPECT_EQ(parsed.error(), c.message);
    }
    // The command line says the same.
    auto line = parseCommandLine({"a.avi", "-o", "b.avi", "-ofps", c.text});
    ASSERT_EQ(line.ok(), c.rate.has_value());
    if (c.rate)
        EXPECT_EQ(line.value().framesPerSecond, c.rate);
    else
        EXPECT_EQ(line.error(), c.message);
}

INSTANTIATE_TEST_SUITE_P(EncoderOptions, FrameRateText, ::testing::ValuesIn(kRates));

TEST(EncoderOptions, DecimalsTakeADotOnlyAndNothingAround) {
    // A plain decimal parse is expected to accept 29.97 but refuse a comma, "nan" and a leading
    // blank.
    auto fps = parseDecimal("29.97", "frame rate");
    ASSERT_TRUE(fps.ok());
    EXPECT_DOUBLE_EQ(fps.value(), 29.97);
    EXPECT_FALSE(parseDecimal("29,97", "frame rate").ok());
    EXPECT_FALSE(parseDecimal("nan", "frame rate").ok());
    EXPECT_FALSE(parseDecimal(" 30", "frame rate").ok());
}

}  // namespace
}  // namespace asapi
