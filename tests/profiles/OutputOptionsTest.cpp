#include "profiles/OutputOptions.h"

#include "../common/QtPrinters.h"
#include "ProfileFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using profiles::OutputFields;

// Value keys for every section, some with the traps the builder must step around.
const char kProfile[] = R"([Main]
Type=avi
[Video Codec]
value0=mpeg4
value1=msmpeg4v2
[Video Size]
value0=320:240
value1=720:576
[Aspect]
value0=4:3
value1=16:9
value2=2.21
[Audio Codec]
value0=mp2
value1=ac3
value2=aac
[MP3 Encode]
value0=vbr
value1=abr
value2=cbr
value3=VBR
[VBR Quality]
value0=2
value1=4
[ABR CBR Bitrate]
value0=128
value1=192
[Channels]
value0=1
value1=2
)";

const char kWithValueMinusOne[] = "[Aspect]\nvalue-1=1.85\n";

// What a loaded profile with a few edits looks like: MPEG-4, 1200 kbit, aspect 16:9, list size
// 320:240, MP2 at 128 kbit, stereo, 44100 Hz.
OutputFields typical() {
    OutputFields f;
    f.vcodec = 0;
    f.vbitrate = "1200";
    f.aspect = 1;
    f.videoSize = 0;
    f.acodec = 0;
    f.acodecText = "MP2";
    f.abitrate = "128";
    f.encodeTo = 0;
    f.quality = 1;
    f.bitrate = "192";
    f.bitrateEntry = 1;
    f.channels = 1;
    f.srate = "44100";
    return f;
}

const char kTypical[] =
    " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
    "acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100";

struct OptionsCase {
    const char *name;
    const char *profile;  // nullptr: the profile file is missing
    std::function<void(OutputFields &)> edit;
    bool fromTypical;
    const char *expected;
};

std::ostream &operator<<(std::ostream &os, const OptionsCase &c) {
    return os << c.name;
}

class BuildOutputOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(BuildOutputOptionsTest, RendersTheEncoderOptions) {
    const OptionsCase &c = GetParam();
    ProfileFolder folder;
    const QString path = c.profile ? folder.write("p.bpf", c.profile) : folder.path("none.bpf");
    OutputFields fields = c.fromTypical ? typical() : OutputFields();
    if (c.edit)
        c.edit(fields);
    const QStringList args = profiles::BuildOutputOptions(fields, path);
    EXPECT_EQ(u' ' + args.join(u' '), QString::fromUtf8(c.expected));
}

const OptionsCase kOptionsCases[] = {
    {"NoProfileAndUntouchedDialog", nullptr, nullptr, false,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=ac3:abitrate= -channels 2 -vf scale=640:480 -srate "},
    {"ProfileWithoutValueKeysAndUntouchedDialog", "[Main]\nType=avi\n", nullptr, false,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=ac3:abitrate= -channels 2 -vf scale=640:480 -srate "},
    {"Typical", kProfile, nullptr, true, kTypical},
    // A profile deleted after loading: every value falls back, the texts stay.
    {"ProfileRemovedAfterLoading", nullptr, nullptr, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=ac3:abitrate=128 -channels 2 -vf scale=640:480 -srate 44100"},
    {"OtherEntries", kProfile,
     [](OutputFields &f) {
         f.vcodec = 1;
         f.aspect = 2;
         f.videoSize = 1;
         f.acodec = 2;
         f.acodecText = "AAC";
         f.abitrate = "96";
         f.channels = 0;
     },
     true,
     " -ovc lavc -lavcopts vcodec=msmpeg4v2:vbitrate=1200:mbd=2:aspect=2.21 -oac lavc -lavcopts "
     "acodec=aac:abitrate=96 -channels 1 -vf scale=720:576 -srate 44100"},
    {"Mp2AboveTheCap", kProfile, [](OutputFields &f) { f.abitrate = "192"; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp2JustAboveTheCapWithSign", kProfile, [](OutputFields &f) { f.abitrate = "+129"; }, true,
     kTypical},
    {"Mp2BelowTheCap", kProfile, [](OutputFields &f) { f.abitrate = "96"; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=96 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp2BitrateNotANumberGoesThrough", kProfile, [](OutputFields &f) { f.abitrate = "19 2"; },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=19 2 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp2InLowerCaseIsNotCapped", kProfile,
     [](OutputFields &f) {
         f.acodecText = "mp2";
         f.abitrate = "192";
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=192 -channels 2 -vf scale=320:240 -srate 44100"},
    {"OtherCodecIsNotCapped", kProfile,
     [](OutputFields &f) {
         f.acodec = 1;
         f.acodecText = "AC3";
         f.abitrate = "448";
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=ac3:abitrate=448 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Pcm", kProfile, [](OutputFields &f) { f.acodecText = "PCM"; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac pcm   -channels 2 "
     "-vf scale=320:240 -srate 44100"},
    {"PcmInLowerCaseIsAGeneralCodec", kProfile, [](OutputFields &f) { f.acodecText = "pcm"; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp3Vbr", kProfile, [](OutputFields &f) { f.acodecText = "MP3"; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "vbr=2:q=4 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp3VbrNoQualitySelected", kProfile,
     [](OutputFields &f) {
         f.acodecText = "MP3";
         f.quality = -1;
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "vbr=2:q=6 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp3NoModeSelectedIsVbr", kProfile,
     [](OutputFields &f) {
         f.acodecText = "MP3";
         f.encodeTo = -1;
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "vbr=2:q=4 -channels 2 -vf scale=320:240 -srate 44100"},
    // The bitrate list's selected entry counts, not its text.
    {"Mp3Cbr", kProfile,
     [](OutputFields &f) {
         f.acodecText = "MP3";
         f.encodeTo = 2;
         f.bitrate = "256";
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "cbr:br=192 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp3AbrNoBitrateSelected", kProfile,
     [](OutputFields &f) {
         f.acodecText = "MP3";
         f.encodeTo = 1;
         f.bitrateEntry = -1;
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "abr:br=224 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp3VbrInCapitalsIsNotTheVbrMode", kProfile,
     [](OutputFields &f) {
         f.acodecText = "MP3";
         f.encodeTo = 3;
         f.bitrateEntry = -1;
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "VBR:br=224 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp3InLowerCaseIsAGeneralCodec", kProfile, [](OutputFields &f) { f.acodecText = "mp3"; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"FirstAspectEntryIsAutomaticDespiteItsValueKey", kProfile,
     [](OutputFields &f) { f.aspect = 0; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"NoAspectSelected", kProfile, [](OutputFields &f) { f.aspect = -1; }, true, kTypical},
    {"NoAspectSelectedWithValueMinusOne", kWithValueMinusOne,
     [](OutputFields &f) { f.aspect = -1; }, false,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=:mbd=2:aspect=1.85 -oac lavc -lavcopts "
     "acodec=ac3:abitrate= -channels 2 -vf scale=640:480 -srate "},
    {"ManualSizeWithoutHeight", kProfile,
     [](OutputFields &f) {
         f.selectSize = false;
         f.manualSize = true;
         f.width = "720";
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=720: -srate 44100"},
    {"TextsAreNotTrimmed", kProfile,
     [](OutputFields &f) {
         f.vbitrate = " 800";
         f.srate = "22050 ";
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate= 800:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 22050 "},
    {"NoVideoSizeSelected", kProfile, [](OutputFields &f) { f.videoSize = -1; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=640:480 -srate 44100"},
};

INSTANTIATE_TEST_SUITE_P(Profile,
                         BuildOutputOptionsTest,
                         ::testing::ValuesIn(kOptionsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The encoder receives one argument per switch and per value: what the user typed, blanks and
// all, never splits into a second argument, and the empty audio parts of PCM stay in place.
TEST(BuildOutputOptions, OneArgumentPerSwitchAndValue) {
    ProfileFolder folder;
    const QString path = folder.write("p.bpf", kProfile);
    OutputFields fields = typical();
    fields.acodecText = "PCM";
    fields.srate = "-o /tmp/x";
    fields.selectSize = false;
    fields.width = "720 -vf";
    fields.height = "576";
    const QStringList expected = {
        "-ovc",      "lavc",     "-lavcopts", "vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9",
        "-oac",      "pcm",      "",          "",
        "-channels", "2",        "-vf",       "scale=720 -vf:576",
        "-srate",    "-o /tmp/x"};
    EXPECT_EQ(profiles::BuildOutputOptions(fields, path), expected);
}

TEST(BuildOutputOptions, ReadsTheProfileAsItIsNow) {
    ProfileFolder folder;
    const QString path = folder.write("p.bpf", kProfile);
    const OutputFields fields = typical();
    EXPECT_EQ(u' ' + profiles::BuildOutputOptions(fields, path).join(u' '), kTypical);
    folder.write("p.bpf", "[Video Codec]\nvalue0=h264\n[Video Size]\nvalue0=160:120\n");
    EXPECT_EQ(u' ' + profiles::BuildOutputOptions(fields, path).join(u' '),
              " -ovc lavc -lavcopts vcodec=h264:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc "
              "-lavcopts acodec=ac3:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100");
}

struct FrameSizeCase {
    const char *name;
    const char *profile;
    std::function<void(OutputFields &)> edit;
    const char *expected;
};

std::ostream &operator<<(std::ostream &os, const FrameSizeCase &c) {
    return os << c.name;
}

class GetFrameSizeTest : public ::testing::TestWithParam<FrameSizeCase> {};

TEST_P(GetFrameSizeTest, GivesWidthColonHeight) {
    const FrameSizeCase &c = GetParam();
    ProfileFolder folder;
    const QString path = c.profile ? folder.write("p.bpf", c.profile) : folder.path("none.bpf");
    OutputFields fields = typical();
    c.edit(fields);
    EXPECT_EQ(profiles::GetFrameSize(fields, path), QString::fromUtf8(c.expected));
}

const FrameSizeCase kFrameSizeCases[] = {
    {"SelectedEntry", kProfile, [](OutputFields &f) { f.videoSize = 1; }, "720:576"},
    {"NoEntrySelected", kProfile, [](OutputFields &f) { f.videoSize = -1; }, "224"},
    {"EntryWithoutValue", kProfile, [](OutputFields &f) { f.videoSize = 5; }, "224"},
    {"NoProfile", nullptr, [](OutputFields &f) { f.videoSize = 0; }, "224"},
    {"ManualSize", kProfile,
     [](OutputFields &f) {
         f.selectSize = false;
         f.manualSize = true;
         f.width = "400";
         f.height = "300";
     },
     "400:300"},
    {"ManualSizeAsTyped", kProfile,
     [](OutputFields &f) {
         f.selectSize = false;
         f.width = " 400";
         f.height = "";
     },
     " 400:"},
    // The list's radio button alone decides; the width and height are not looked at.
    {"ListSizeIgnoresWidthAndHeight", kProfile,
     [](OutputFields &f) {
         f.width = "400";
         f.height = "300";
     },
     "320:240"},
};

INSTANTIATE_TEST_SUITE_P(Profile,
                         GetFrameSizeTest,
                         ::testing::ValuesIn(kFrameSizeCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct NumberCase {
    const char *text;
    std::optional<int> value;
};

std::ostream &operator<<(std::ostream &os, const NumberCase &c) {
    return os << '"' << c.text << '"';
}

class ReadWholeNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadWholeNumberTest, ReadsA32BitDecimalNumberAndNothingElse) {
    EXPECT_EQ(profiles::ReadWholeNumber(QString::fromUtf8(GetParam().text)), GetParam().value);
}

const NumberCase kNumberCases[] = {
    {"128", 128},
    {"0", 0},
    {"-5", -5},
    {"+7", 7},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {" 128", std::nullopt},
    {"128 ", std::nullopt},
    {"12a", std::nullopt},
    {"0x10", std::nullopt},
    {"1.5", std::nullopt},
    {"--1", std::nullopt},
    {"\xd9\xa1\xd9\xa2", std::nullopt},  // Arabic-Indic digits are no decimal digits here
};

INSTANTIATE_TEST_SUITE_P(Profile, ReadWholeNumberTest, ::testing::ValuesIn(kNumberCases));

}  // namespace
