/*
 * Tests how encoder options are built from the dialog's fields and a profile file.
 * BuildOutputOptions reads the profile at the given path on every call, turns each selected entry
 * index into that section's value, falls back to fixed defaults where there is none, and returns
 * an OutputOptions value. RenderOutputOptions turns that value into the joining's argument list,
 * and ResolveChoices replaces choices that follow the first video with plain numbers. Further
 * tests cover the number readers on OutputOptions, ReadWholeNumber, copy-type profiles, the
 * automatic bitrate, and a table of what every shipped profile rendered; each test writes its
 * profiles into a ProfileFolder.
 */
#include "profiles/OutputOptions.h"

#include "../common/QtPrinters.h"
#include "OptionCases.h"
#include "ProfileFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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

// Its only key is value-1, so an aspect with no entry selected (index -1) still finds it and
// renders aspect=1.85: the key is formed from whatever index is given, -1 included.
const char kWithValueMinusOne[] = "[Aspect]\nvalue-1=1.85\n";

// What a loaded profile with a few edits looks like: MPEG-4, 1200 kbit, aspect 16:9, list size
// 320:240, MP2 at 128 kbit, stereo, 44100 Hz.
OutputFields typical() {
    // Indices point into kProfile: vcodec 0 is mpeg4, aspect 1 is 16:9, videoSize 0 is 320:240 and
    // channels 1 is the value 2, while quality 1 and bitrateEntry 1 give 4 and 192 for MP3. The
    // encoder family follows acodecText, MP2 here and so lavc, while acodec 0 gives the lavc codec
    // value mp2.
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

// What typical() renders with kProfile. The leading blank matches the tests, which put one before
// the joined arguments.
const char kTypical[] =
    " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
    "acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100";

// The joining's arguments, as the job renders them from the options value.
QStringList render(const OutputFields &fields, const QString &path) {
    // Goes through both steps, building the value and then rendering it, as a job does, so each
    // list element is one argument.
    return profiles::RenderOutputOptions(profiles::BuildOutputOptions(fields, path));
}

struct OptionsCase {
    const char *name;
    // With nullptr, the path names a file in the folder that is never written.
    const char *profile;  // nullptr: the profile file is missing
    std::function<void(OutputFields &)> edit;
    // True starts from typical(), false from a default OutputFields.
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
    const QStringList args = render(fields, path);
    // Joining with blanks hides where one argument ends; OneArgumentPerSwitchAndValue checks those
    // boundaries.
    EXPECT_EQ(u' ' + args.join(u' '), QString::fromUtf8(c.expected));
}

// With neither a profile value nor a selection, the first two cases show the fallbacks: vcodec
// mpeg4, aspect 16:9, acodec ac3, 2 channels and a 640:480 frame. Typed texts go in as they stand,
// and empty ones become empty values.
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
         // Each index picks the value key of the same number: vcodec 1 is msmpeg4v2, aspect 2 is
         // 2.21, size 1 is 720:576, acodec 2 is aac and channels 0 is 1.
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
         // Only the codec text MP2 exactly is capped. With it, a typed bitrate above 128 renders
         // as 128, and so does +129 because it reads as a whole number, while a text that is no
         // number goes through as typed. Lower-case mp2 is never capped.
         f.acodecText = "mp2";
         f.abitrate = "192";
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=192 -channels 2 -vf scale=320:240 -srate 44100"},
    {"OtherCodecIsNotCapped", kProfile,
     [](OutputFields &f) {
         // A codec other than MP2 keeps any bitrate; acodec 1 gives the value ac3.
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
         // With no VBR quality entry selected, q is 6; with typical()'s quality 1 it would be 4.
         f.acodecText = "MP3";
         f.quality = -1;
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "vbr=2:q=6 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp3NoModeSelectedIsVbr", kProfile,
     [](OutputFields &f) {
         // No mode selected counts as vbr, so the selected quality 1 still renders q=4.
         f.acodecText = "MP3";
         f.encodeTo = -1;
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "vbr=2:q=4 -channels 2 -vf scale=320:240 -srate 44100"},
    // The bitrate list's selected entry counts, not its text.
    {"Mp3Cbr", kProfile,
     [](OutputFields &f) {
         // Mode entry 2 is cbr. Its br takes bitrateEntry 1, the value 192, and not the typed 256.
         f.acodecText = "MP3";
         f.encodeTo = 2;
         f.bitrate = "256";
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "cbr:br=192 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp3AbrNoBitrateSelected", kProfile,
     [](OutputFields &f) {
         // In the bitrate modes, no bitrate entry selected gives br=224.
         f.acodecText = "MP3";
         f.encodeTo = 1;
         f.bitrateEntry = -1;
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac mp3lame -lameopts "
     "abr:br=224 -channels 2 -vf scale=320:240 -srate 44100"},
    {"Mp3VbrInCapitalsIsNotTheVbrMode", kProfile,
     [](OutputFields &f) {
         // Entry 3 is VBR, which is not exactly vbr, so it renders as a mode word before a bitrate
         // (here the default 224) and carries no quality.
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
         // Only the width is typed, so the frame renders as 720: with nothing after the colon; the
         // builder checks nothing itself.
         f.selectSize = false;
         f.manualSize = true;
         f.width = "720";
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=720: -srate 44100"},
    {"TextsAreNotTrimmed", kProfile,
     [](OutputFields &f) {
         // Blanks around typed texts reach the arguments unchanged, the trailing one after 22050
         // included.
         f.vbitrate = " 800";
         f.srate = "22050 ";
     },
     true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate= 800:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 22050 "},
    // kbit/s above 16000 reach the encoder in bit/s however many digits they have; past what
    // bit/s in 64 bits holds, as digits that the encoder refuses (never left in kbit/s, which it
    // would take for bit/s).
    {"VideoBitrateBeyondInt", kProfile, [](OutputFields &f) { f.vbitrate = "3000000000"; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=3000000000000:mbd=2:aspect=16:9 -oac lavc "
     "-lavcopts acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
    {"VideoBitrateBeyondBitsInSixtyFourBits", kProfile,
     [](OutputFields &f) { f.vbitrate = "9300000000000000"; }, true,
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=9300000000000000000:mbd=2:aspect=16:9 -oac lavc "
     "-lavcopts acodec=mp2:abitrate=128 -channels 2 -vf scale=320:240 -srate 44100"},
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
    // The edits would add arguments if anything split the texts at blanks.
    ProfileFolder folder;
    const QString path = folder.write("p.bpf", kProfile);
    OutputFields fields = typical();
    // PCM leaves two empty arguments where lavc has -lavcopts and its value. That keeps -channels
    // at index 8 and -vf at index 10, the positions that ChoiceTest reads with mid().
    fields.acodecText = "PCM";
    // A sample rate that looks like further switches stays a single argument, exactly as typed.
    fields.srate = "-o /tmp/x";
    // Clearing selectSize alone switches to the typed sides: manualSize keeps its default here,
    // and the width and height are used anyway.
    fields.selectSize = false;
    fields.width = "720 -vf";
    fields.height = "576";
    const QStringList expected = {
        "-ovc",      "lavc",     "-lavcopts", "vcodec=mpeg4:vbitrate=1200:mbd=2:aspect=16:9",
        "-oac",      "pcm",      "",          "",
        "-channels", "2",        "-vf",       "scale=720 -vf:576",
        "-srate",    "-o /tmp/x"};
    EXPECT_EQ(render(fields, path), expected);
}

TEST(BuildOutputOptions, ReadsTheProfileAsItIsNow) {
    ProfileFolder folder;
    const QString path = folder.write("p.bpf", kProfile);
    const OutputFields fields = typical();
    EXPECT_EQ(u' ' + render(fields, path).join(u' '), kTypical);
    // The file is rewritten between the two calls, and the second render follows the new file, so
    // nothing is kept from the first read. The new file has no audio codec, aspect or channels
    // sections, so acodec 0 falls back to ac3, and aspect and channels fall back to 16:9 and 2.
    folder.write("p.bpf", "[Video Codec]\nvalue0=h264\n[Video Size]\nvalue0=160:120\n");
    EXPECT_EQ(u' ' + render(fields, path).join(u' '),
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

class ConversionSizeTest : public ::testing::TestWithParam<FrameSizeCase> {};

TEST_P(ConversionSizeTest, GivesWidthColonHeight) {
    const FrameSizeCase &c = GetParam();
    ProfileFolder folder;
    const QString path = c.profile ? folder.write("p.bpf", c.profile) : folder.path("none.bpf");
    OutputFields fields = typical();
    c.edit(fields);
    // conversionSize is the size given to the conversions, kept apart from the joining's -vf
    // scale.
    EXPECT_EQ(profiles::BuildOutputOptions(fields, path).conversionSize.text,
              QString::fromUtf8(c.expected));
}

// Without a selected entry, a value for it, or a profile, the conversions' size falls back to the
// text 224, unlike the joining's 640:480. EntryWithoutValue selects index 5, past kProfile's two
// sizes.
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
         // manualSize is left as typical() has it: clearing selectSize alone uses the typed sides,
         // kept exactly as typed, the blank and the empty height included.
         f.selectSize = false;
         f.width = " 400";
         f.height = "";
     },
     " 400:"},
    // The list's radio button alone decides; the width and height are not looked at.
    {"ListSizeIgnoresWidthAndHeight", kProfile,
     [](OutputFields &f) {
         // selectSize keeps its default, which selects the list, so entry 0 gives 320:240.
         f.width = "400";
         f.height = "300";
     },
     "320:240"},
};

INSTANTIATE_TEST_SUITE_P(Profile,
                         ConversionSizeTest,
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

// ReadWholeNumber takes an optional sign and ASCII decimal digits within the 32-bit int range,
// leading zeros allowed. A blank anywhere, any other character, an empty text or a lone sign gives
// no value.
TEST_P(ReadWholeNumberTest, ReadsA32BitDecimalNumberAndNothingElse) {
    EXPECT_EQ(profiles::ReadWholeNumber(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// The minimum is written as -2147483647 - 1 so the expression stays an int; the literal 2147483648
// on its own does not fit in one.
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

// --- Every shipped profile renders what it rendered as text -----------------------------------

// tests/profiles/data/shipped-options.tsv holds, for every shipped profile and every case of
// FieldsCasesOf, the settings of the case and the joining's option text and the conversions'
// frame size that the option builder wrote for them when the options were still built as a text:
// one line each, the profile's name, the case, the settings, the options, the size, split by
// tabs. The settings are kept, not only the case's name, so that the same choices are checked
// again once a profile offers more (an entry added at the end of a list, a list of its own, a
// new preselected entry). With SPLICORA_WRITE_OPTIONS_TABLE set, the test writes the table from
// the profiles and the code as they are instead.
QString shippedProfilesFolder() {
    // SPLICORA_SOURCE_DIR is a string literal from the build, joined to the rest at compile time.
    return QStringLiteral(SPLICORA_SOURCE_DIR "/resources/Profiles");
}

QString optionsTable() {
    return QStringLiteral(SPLICORA_SOURCE_DIR "/tests/profiles/data/shipped-options.tsv");
}

QString profilePath(const QString &name) {
    return shippedProfilesFolder() + u'/' + name + QStringLiteral(".bpf");
}

// The entry "30 (classic)" of the profile's frame rates; -1 where it has none.
int classicRateEntry(const QString &profile) {
    // Also -1 when the profile cannot be read; indexOf gives -1 when no caption matches.
    const Result<profiles::ProfileContents> contents = profiles::ReadProfile(profilePath(profile));
    if (!contents)
        return -1;
    const QStringList &captions = (*contents)[profiles::Section::FrameRate].captions;
    return static_cast<int>(captions.indexOf(QStringLiteral("30 (classic)")));
}

struct Rendered {
    QString options;
    QString conversionSize;
};

// The options are joined with a leading blank to match the table's fourth column.
Rendered renderShipped(const OutputFields &fields, const QString &profile) {
    const profiles::OutputOptions options =
        profiles::BuildOutputOptions(fields, profilePath(profile));
    return {u' ' + profiles::RenderOutputOptions(options).join(u' '), options.conversionSize.text};
}

// Its ASSERTs only return from this function, so the caller wraps it in ASSERT_NO_FATAL_FAILURE to
// stop the test too.
void writeOptionsTable() {
    QStringList lines;
    // Profiles are taken in name order, so every run writes the table in the same order.
    for (const QString &file :
         QDir(shippedProfilesFolder()).entryList({"*.bpf"}, QDir::Files, QDir::Name)) {
        const QString profile = QFileInfo(file).completeBaseName();
        const Result<profiles::ProfileContents> contents =
            profiles::ReadProfile(profilePath(profile));
        ASSERT_TRUE(contents) << contents.error().toStdString();
        // The settings are stored as JSON, so FieldsFromText can rebuild exactly these fields
        // later, even after a profile's lists change.
        for (const FieldsCase &c : FieldsCasesOf(*contents)) {
            const Rendered rendered = renderShipped(c.fields, profile);
            lines.append(QStringList{profile, c.name, FieldsText(c.fields), rendered.options,
                                     rendered.conversionSize}
                             .join(u'\t'));
        }
    }
    QFile table(optionsTable());
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write((lines.join(u'\n') + u'\n').toUtf8());
}

TEST(ShippedProfileOptions, RenderExactlyTheTextTheyRendered) {
    if (qEnvironmentVariableIsSet("SPLICORA_WRITE_OPTIONS_TABLE")) {
        ASSERT_NO_FATAL_FAILURE(writeOptionsTable());
        // Writing replaces the comparison: the run is skipped rather than checked against the
        // table it just wrote.
        GTEST_SKIP() << "wrote " << optionsTable().toStdString();
    }
    QFile table(optionsTable());
    ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << optionsTable().toStdString();
    // SkipEmptyParts drops the piece after the final newline, and any blank line.
    const QStringList lines = QString::fromUtf8(table.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // A floor on the line count, so an empty or cut-off table fails here instead of passing after
    // few checks.
    ASSERT_GT(lines.size(), 900);
    QSet<QString> profilesSeen;
    for (const QString &line : lines) {
        const QStringList columns = line.split(u'\t');
        // The five columns are profile, case, settings, options and size.
        ASSERT_EQ(columns.size(), 5) << line.toStdString();
        SCOPED_TRACE((columns[0] + QStringLiteral(": ") + columns[1]).toStdString());
        profilesSeen.insert(columns[0]);
        std::optional<OutputFields> fields = FieldsFromText(columns[2]);
        ASSERT_TRUE(fields) << columns[2].toStdString();
        // The classic rate chosen where the profile now offers rates: the same text, and the
        // conversions at 30 frames a second as they always were.
        fields->frameRate = classicRateEntry(columns[0]);
        const Rendered rendered = renderShipped(*fields, columns[0]);
        EXPECT_EQ(rendered.options, columns[3]);
        EXPECT_EQ(rendered.conversionSize, columns[4]);
        EXPECT_EQ(profiles::BuildOutputOptions(*fields, profilePath(columns[0])).frameRate, "30");
    }
    // Every profile that ships is in the table, but the copy, which encodes nothing: its options
    // are the copy's whatever is chosen (CopyOptions).
    for (const QString &file :
         QDir(shippedProfilesFolder()).entryList({"*.bpf"}, QDir::Files, QDir::Name)) {
        const QString profile = QFileInfo(file).completeBaseName();
        // Copy-type profiles have no lines in the table; even from default fields, their options
        // must be exactly the copy's four arguments.
        if (profiles::IsCopyType(profiles::ReadProfileType(profilePath(profile)))) {
            EXPECT_EQ(profiles::RenderOutputOptions(
                          profiles::BuildOutputOptions(OutputFields{}, profilePath(profile))),
                      QStringList({"-ovc", "copy", "-oac", "copy"}));
            continue;
        }
        // Every other shipped profile must appear in the table, so a new profile fails until the
        // table is written again.
        EXPECT_TRUE(profilesSeen.contains(profile)) << file.toStdString();
    }
}

// --- The options as a value ----------------------------------------------------------------------

struct VbrCase {
    const char *mode;
    bool vbr;
};

std::ostream &operator<<(std::ostream &os, const VbrCase &c) {
    return os << '"' << c.mode << '"';
}

class VbrModeTest : public ::testing::TestWithParam<VbrCase> {};

// LAME's VBR is the value "vbr" exactly; any other value is a mode word before a bitrate, which
// the options hold instead of a quality.
TEST_P(VbrModeTest, IsTheValueVbrExactly) {
    const VbrCase &c = GetParam();
    // The comparison keeps case, so only lower-case vbr is the VBR mode.
    EXPECT_EQ(profiles::IsVbrMode(QString::fromLatin1(c.mode)), c.vbr);

    ProfileFolder folder;
    // One entry per list: the case's mode, a quality of 3 and a bitrate of 160.
    const QString path =
        folder.write("p.bpf", QByteArray("[MP3 Encode]\nvalue0=") + c.mode +
                                  "\n[VBR Quality]\nvalue0=3\n[ABR CBR Bitrate]\nvalue0=160\n");
    OutputFields fields;
    // MP3 so that the MP3 options are built, with entry 0 selected in each list.
    fields.acodecText = "MP3";
    fields.encodeTo = 0;
    fields.quality = 0;
    fields.bitrateEntry = 0;
    const profiles::OutputOptions options = profiles::BuildOutputOptions(fields, path);
    EXPECT_EQ(options.mp3Vbr(), c.vbr);
    // A VBR mode carries the quality and no bitrate; every other mode carries the bitrate and no
    // quality.
    EXPECT_EQ(options.mp3Quality, c.vbr ? "3" : "");
    EXPECT_EQ(options.mp3Bitrate, c.vbr ? "" : "160");
}

const VbrCase kVbrCases[] = {
    {"vbr", true}, {"VBR", false}, {"Vbr", false}, {"abr", false}, {"cbr", false}, {"", false},
};

INSTANTIATE_TEST_SUITE_P(Profile, VbrModeTest, ::testing::ValuesIn(kVbrCases));

// Only "vbr" with no entry selected or no profile: the default value.
TEST(VbrMode, NoEntryOrNoProfileIsVbr) {
    ProfileFolder folder;
    const QString path = folder.write("p.bpf", "[MP3 Encode]\nvalue0=cbr\n");
    // Index -1 gives vbr even though value0 is cbr, and a missing file gives vbr even for index 0.
    EXPECT_EQ(profiles::Mp3ModeValue(path, -1), "vbr");
    EXPECT_EQ(profiles::Mp3ModeValue(path, 0), "cbr");
    EXPECT_EQ(profiles::Mp3ModeValue(folder.path("none.bpf"), 0), "vbr");
}

// What the rest of the program reads from the options: bitrates in bit/s as the encoder takes
// them, the shape of the picture, the rate and channels, the sides of a frame size.
struct ReadingCase {
    const char *name;
    std::function<void(profiles::OutputOptions &)> edit;
    std::optional<qint64> videoBits;
    std::optional<qint64> audioBits;
    std::optional<double> aspect;
};

std::ostream &operator<<(std::ostream &os, const ReadingCase &c) {
    return os << c.name;
}

class OptionReadingTest : public ::testing::TestWithParam<ReadingCase> {};

// Each case starts from video at 1200 and lavc audio at 192 and edits one part. The readers give
// the number the encoder would take, or none.
TEST_P(OptionReadingTest, ReadsTheNumbersAsTheEncoderDoes) {
    const ReadingCase &c = GetParam();
    profiles::OutputOptions options;
    options.videoBitrate = "1200";
    options.audioEncoder = profiles::AudioEncoder::Lavc;
    options.audioBitrate = "192";
    if (c.edit)
        c.edit(options);
    EXPECT_EQ(options.videoBitsPerSecond(), c.videoBits);
    EXPECT_EQ(options.audioBitsPerSecond(), c.audioBits);
    ASSERT_EQ(options.displayAspect().has_value(), c.aspect.has_value());
    if (c.aspect) {
        EXPECT_DOUBLE_EQ(*options.displayAspect(), *c.aspect);
    }
}

using profiles::AudioEncoder;
using profiles::OutputOptions;

// Bitrates are read as kbit/s and multiplied by 1000 in 64 bits: 1200 gives 1200000, and
// 3000000000, beyond 32 bits, gives 3000000000000. 9300000000000000 times 1000 is 9.3e18, past the
// largest qint64 of about 9.22e18, so it gives no value. Empty, negative and non-numeric texts
// give none as well.
const ReadingCase kReadingCases[] = {
    {"kbit/s", nullptr, 1200000, 192000, std::nullopt},
    {"16000 is kbit/s", [](OutputOptions &o) { o.videoBitrate = "16000"; }, 16000000, 192000,
     std::nullopt},
    // The dialog's unit throughout: the encoder is told 16001 kbit/s in bit/s.
    {"above 16000 is kbit/s too", [](OutputOptions &o) { o.videoBitrate = "16001"; }, 16001000,
     192000, std::nullopt},
    {"no video bitrate", [](OutputOptions &o) { o.videoBitrate = ""; }, std::nullopt, 192000,
     std::nullopt},
    {"video bitrate beyond int", [](OutputOptions &o) { o.videoBitrate = "3000000000"; },
     3000000000000, 192000, std::nullopt},
    // Beyond what bit/s in 64 bits can carry: no bitrate, as the encoder refuses it.
    {"video bitrate beyond 64 bits of bit/s",
     [](OutputOptions &o) { o.videoBitrate = "9300000000000000"; }, std::nullopt, 192000,
     std::nullopt},
    {"audio bitrate beyond 64 bits of bit/s",
     [](OutputOptions &o) { o.audioBitrate = "9300000000000000"; }, 1200000, std::nullopt,
     std::nullopt},
    {"negative video bitrate", [](OutputOptions &o) { o.videoBitrate = "-5"; }, std::nullopt,
     192000, std::nullopt},
    {"video bitrate no number", [](OutputOptions &o) { o.videoBitrate = "12k"; }, std::nullopt,
     192000, std::nullopt},
    {"no audio bitrate", [](OutputOptions &o) { o.audioBitrate = ""; }, 1200000, std::nullopt,
     std::nullopt},
    {"MP3 VBR has no bitrate",
     [](OutputOptions &o) {
         // In the VBR mode the audio has a quality rather than a bitrate, so there are no audio
         // bits.
         o.audioEncoder = AudioEncoder::Mp3Lame;
         o.mp3Mode = "vbr";
         o.mp3Quality = "4";
     },
     1200000, std::nullopt, std::nullopt},
    {"MP3 CBR",
     [](OutputOptions &o) {
         // Every other mode reads mp3Bitrate, so 224 kbit/s becomes 224000 bit/s.
         o.audioEncoder = AudioEncoder::Mp3Lame;
         o.mp3Mode = "cbr";
         o.mp3Bitrate = "224";
     },
     1200000, 224000, std::nullopt},
    // The encoder reads "VBR:br=192" as LAME's average bitrate of 192 kbit/s.
    {"MP3 mode VBR in capitals takes its bitrate",
     [](OutputOptions &o) {
         o.audioEncoder = AudioEncoder::Mp3Lame;
         o.mp3Mode = "VBR";
         o.mp3Bitrate = "192";
     },
     1200000, 192000, std::nullopt},
    {"PCM has no bitrate of its own", [](OutputOptions &o) { o.audioEncoder = AudioEncoder::Pcm; },
     1200000, std::nullopt, std::nullopt},
    {"aspect 16:9", [](OutputOptions &o) { o.aspect = "16:9"; }, 1200000, 192000, 16.0 / 9},
    {"aspect 4/3", [](OutputOptions &o) { o.aspect = "4/3"; }, 1200000, 192000, 4.0 / 3},
    {"aspect 2.21", [](OutputOptions &o) { o.aspect = "2.21"; }, 1200000, 192000, 2.21},
    {"aspect 0:9", [](OutputOptions &o) { o.aspect = "0:9"; }, 1200000, 192000, std::nullopt},
    {"aspect no number", [](OutputOptions &o) { o.aspect = "wide"; }, 1200000, 192000,
     std::nullopt},
    {"aspect empty", [](OutputOptions &o) { o.aspect = ""; }, 1200000, 192000, std::nullopt},
    {"aspect past the largest double", [](OutputOptions &o) { o.aspect = "1e308/0.001"; }, 1200000,
     192000, std::nullopt},
};

// displayAspect reads a:b, a/b or a decimal. A zero ratio, no number, an empty text, or a quotient
// past the largest double (1e308 / 0.001 is about 1e311) gives no value.
INSTANTIATE_TEST_SUITE_P(Profile, OptionReadingTest, ::testing::ValuesIn(kReadingCases));

struct SidesCase {
    const char *text;
    std::optional<int> width;
    std::optional<int> height;
};

std::ostream &operator<<(std::ostream &os, const SidesCase &c) {
    return os << '"' << c.text << '"';
}

class FrameSizeSidesTest : public ::testing::TestWithParam<SidesCase> {};

// FrameSize splits at the colon and reads each side as a whole number above zero. A text with no
// colon is a width alone, as with the fallback 224, and two colons give neither side. Each side
// fails on its own, so -1:480 still gives the height.
TEST_P(FrameSizeSidesTest, ReadsWholeNumbersAboveZero) {
    const profiles::FrameSize size{QString::fromLatin1(GetParam().text)};
    EXPECT_EQ(size.width(), GetParam().width);
    EXPECT_EQ(size.height(), GetParam().height);
}

const SidesCase kSidesCases[] = {
    {"640:480", 640, 480},
    {"720:", 720, std::nullopt},
    {":480", std::nullopt, 480},
    {"224", 224, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"0:0", std::nullopt, std::nullopt},
    {"-1:480", std::nullopt, 480},
    {"1:2:3", std::nullopt, std::nullopt},
    {"wide:tall", std::nullopt, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Profile, FrameSizeSidesTest, ::testing::ValuesIn(kSidesCases));

// Both readers give whole numbers above zero; an empty rate and zero channels give none.
TEST(OutputOptions, SampleRateAndChannelsAreWholeNumbersAboveZero) {
    profiles::OutputOptions options;
    options.sampleRate = "48000";
    options.channels = "6";
    EXPECT_EQ(options.sampleRateHz(), 48000);
    EXPECT_EQ(options.channelCount(), 6);
    options.sampleRate = "";
    options.channels = "0";
    EXPECT_EQ(options.sampleRateHz(), std::nullopt);
    EXPECT_EQ(options.channelCount(), std::nullopt);
}

// --- Choices that follow the first video, and the automatic bitrate ----------------------------

// A profile with the new lists: a size and a rate that follow the first video, and "Auto".
const char kTodayProfile[] = R"([Video Codec]
value0=h264
[Video Size]
Items=2
Caption0=1280 x 720
Caption1=Same as the first video
value0=1280:720
value1=source
[Video Bitrate]
Items=3
Caption0=4000
Caption1=40000
Caption2=Auto
value2=auto
[Frame Rate]
Items=3
Caption0=30 (classic)
Caption1=Same as the first video
Caption2=29.97
value0=30
value1=source
value2=30000/1001
)";

// Entry indices into kTodayProfile, the bitrate text the box shows, and the first video, if any,
// that ResolveChoices follows.
struct ChoiceCase {
    const char *name;
    int videoSize;
    int vbitrateEntry;
    const char *vbitrate;
    int frameRate;
    std::optional<profiles::FirstVideo> first;
    const char *options;     // what the joining is told, from "-lavcopts" on
    const char *conversion;  // the conversions' "scale=" and "-ofps"
};

std::ostream &operator<<(std::ostream &os, const ChoiceCase &c) {
    return os << c.name;
}

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceTest, BecomePlainNumbersAtStart) {
    const ChoiceCase &c = GetParam();
    ProfileFolder folder;
    const QString path = folder.write("today.bpf", kTodayProfile);
    OutputFields fields;
    fields.vcodec = 0;
    fields.videoSize = c.videoSize;
    fields.vbitrateEntry = c.vbitrateEntry;
    fields.vbitrate = c.vbitrate;
    fields.frameRate = c.frameRate;
    // PCM keeps the audio out of the way. Its two empty arguments keep -lavcopts at index 2 and
    // -vf at index 10, the pairs compared below.
    fields.acodecText = "PCM";
    const profiles::OutputOptions resolved =
        profiles::ResolveChoices(profiles::BuildOutputOptions(fields, path), c.first);
    // mid(2, 2) takes -lavcopts and its value, and mid(10, 2) takes -vf and its scale.
    EXPECT_EQ(profiles::RenderOutputOptions(resolved).mid(2, 2).join(u' ') + u' ' +
                  profiles::RenderOutputOptions(resolved).mid(10, 2).join(u' '),
              QString::fromLatin1(c.options));
    // The conversions' frame size and the resolved frame rate, joined by a blank.
    EXPECT_EQ(resolved.conversionSize.text + u' ' + resolved.frameRate,
              QString::fromLatin1(c.conversion));
}

// Width, height and rate: kPhone is upright, 1080 wide and 1920 tall, at the NTSC rate, and
// kCamera is 1920x1080 at 60.
const profiles::FirstVideo kPhone{1080, 1920, "30000/1001"};
const profiles::FirstVideo kCamera{1920, 1080, "60"};

// kTodayProfile has no aspect section, so every case renders the fallback 16:9. A size or rate
// that follows the first video takes that video's values, or 640:480 and 30 without one. Auto
// becomes a number from the first video's pixels and rate, while a number typed over it stays the
// bitrate.
const ChoiceCase kChoiceCases[] = {
    {"classic entries stay as they are", 0, 0, "4000", 0, kPhone,
     "-lavcopts vcodec=h264:vbitrate=4000:mbd=2:aspect=16:9 -vf scale=1280:720", "1280:720 30"},
    {"the first video's size, upright, and its rate", 1, 0, "4000", 1, kPhone,
     "-lavcopts vcodec=h264:vbitrate=4000:mbd=2:aspect=16:9 -vf scale=1080:1920",
     "1080:1920 30000/1001"},
    {"without a first video: the encoder's 640x480 and the classic 30", 1, 0, "4000", 1,
     std::nullopt, "-lavcopts vcodec=h264:vbitrate=4000:mbd=2:aspect=16:9 -vf scale=640:480",
     "640:480 30"},
    {"an NTSC rate is exact", 0, 0, "4000", 2, kCamera,
     "-lavcopts vcodec=h264:vbitrate=4000:mbd=2:aspect=16:9 -vf scale=1280:720",
     "1280:720 30000/1001"},
    // 0.1 bit a pixel at 1920x1080: 1920 x 1080 x 60 x 0.1 = 12442 kbit/s.
    {"Auto for 1080p60 H.264", 1, 2, "Auto", 1, kCamera,
     "-lavcopts vcodec=h264:vbitrate=12442:mbd=2:aspect=16:9 -vf scale=1920:1080", "1920:1080 60"},
    // The kbit/s that the list offers above 16000 reach the encoder in bit/s.
    {"40000 kbit/s in bit/s", 0, 1, "40000", 0, kCamera,
     "-lavcopts vcodec=h264:vbitrate=40000000:mbd=2:aspect=16:9 -vf scale=1280:720", "1280:720 30"},
    {"a number typed over Auto is a bitrate", 0, 2, "2500", 0, kCamera,
     "-lavcopts vcodec=h264:vbitrate=2500:mbd=2:aspect=16:9 -vf scale=1280:720", "1280:720 30"},
};

INSTANTIATE_TEST_SUITE_P(Profile, ChoiceTest, ::testing::ValuesIn(kChoiceCases));

// A profile of the copy type gives the copy's options alone, whatever its lists and the
// settings hold, and keeps them through Start's choices; the type is read afresh, in any case.
TEST(CopyOptions, AreCopyForPicturesAndSoundAndNothingElse) {
    ProfileFolder folder;
    const QStringList copy{"-ovc", "copy", "-oac", "copy"};
    // The type is matched in any case.
    for (const char *type : {"copy", "Copy", "COPY"}) {
        SCOPED_TRACE(type);
        // The copy type sits ahead of a profile whose lists hold choices that follow the first
        // video, and Auto.
        const QString path =
            folder.write("keep.bpf", QByteArray("[Main]\nType=") + type + "\n" + kTodayProfile);
        OutputFields fields;
        fields.vcodec = 0;
        fields.videoSize = 1;
        fields.vbitrateEntry = 2;
        fields.vbitrate = "Auto";
        fields.frameRate = 1;
        const profiles::OutputOptions options = profiles::BuildOutputOptions(fields, path);
        EXPECT_TRUE(options.copy);
        EXPECT_EQ(profiles::RenderOutputOptions(options), copy);
        // ResolveChoices returns copy options unchanged, even with a first video to follow.
        const profiles::OutputOptions resolved = profiles::ResolveChoices(options, kCamera);
        EXPECT_EQ(resolved, options);
        EXPECT_EQ(profiles::RenderOutputOptions(resolved), copy);
    }
    // Another type, or none, re-encodes.
    for (const QByteArray &main :
         {QByteArray("[Main]\nType=mp4\n"), QByteArray("[Main]\nType=copyx\n"), QByteArray()}) {
        const QString path = folder.write("other.bpf", main + kTodayProfile);
        OutputFields fields;
        fields.acodecText = "PCM";
        const profiles::OutputOptions options = profiles::BuildOutputOptions(fields, path);
        EXPECT_FALSE(options.copy) << main.toStdString();
        // Only the video switch is compared; -ovc lavc shows the re-encode.
        EXPECT_EQ(profiles::RenderOutputOptions(options).mid(0, 2), QStringList({"-ovc", "lavc"}));
    }
}

struct CopyTypeCase {
    const char *name;
    const char *container;  // as libmediainfo names it
    const char *profile;
    const char *file;
    const char *type;
};

std::ostream &operator<<(std::ostream &os, const CopyTypeCase &c) {
    return os << c.name;
}

class CopyTypeTest : public ::testing::TestWithParam<CopyTypeCase> {};

// The container name decides first: MPEG-4 gives mov when the profile is QuickTime and mp4
// otherwise, Matroska gives mkv, WebM gives webm, and the other containers listed give mkv. With
// no container, the file's extension in any case decides: mp4, m4v and 3gp give mp4, mov and webm
// give their own, and anything else, no extension or no file gives mkv.
TEST_P(CopyTypeTest, FollowsTheFirstVideo) {
    const CopyTypeCase &c = GetParam();
    EXPECT_EQ(profiles::CopyOutputType(c.container, c.profile, c.file), c.type);
}

// The containers and profiles as libmediainfo 23.04 reports them for files made by ffmpeg.
const CopyTypeCase kCopyTypes[] = {
    {"MP4", "MPEG-4", "Base Media", "/v/a.mp4", "mp4"},
    {"M4V", "MPEG-4", "", "/v/a.m4v", "mp4"},
    {"3GP", "MPEG-4", "3GPP Media Release 6 Basic", "/v/a.3gp", "mp4"},
    {"MOV", "MPEG-4", "QuickTime", "/v/a.mov", "mov"},
    {"MOV whatever its name", "MPEG-4", "QuickTime", "/v/a.mp4", "mov"},
    {"MKV", "Matroska", "", "/v/a.mkv", "mkv"},
    {"WebM", "WebM", "", "/v/a.webm", "webm"},
    {"MPEG-TS", "MPEG-TS", "", "/v/a.ts", "mkv"},
    {"AVI", "AVI", "OpenDML", "/v/a.avi", "mkv"},
    {"MPEG-PS", "MPEG-PS", "", "/v/a.mpg", "mkv"},
    {"Flash", "Flash Video", "", "/v/a.flv", "mkv"},
    {"the container's name alone decides", "Matroska", "", "/v/a.mp4", "mkv"},
    {"unknown: an MP4 name", "", "", "/v/Clip.MP4", "mp4"},
    {"unknown: an M4V name", "", "", "/v/a.m4v", "mp4"},
    {"unknown: a 3GP name", "", "", "/v/a.3gp", "mp4"},
    {"unknown: a MOV name", "", "", "/v/a.mov", "mov"},
    {"unknown: a WebM name", "", "", "/v/a.webm", "webm"},
    {"unknown: an MKV name", "", "", "/v/a.mkv", "mkv"},
    {"unknown: another name", "", "", "/v/a.avi", "mkv"},
    {"unknown: no extension", "", "", "/v/mp4", "mkv"},
    {"no video at all", "", "", "", "mkv"},
};

INSTANTIATE_TEST_SUITE_P(Profile, CopyTypeTest, ::testing::ValuesIn(kCopyTypes));

// What "Auto" gives: 1080p60 H.264 about 12 Mbit/s, 640x480 at 30 about 1.2 Mbit/s; VP9 a third
// less, the older codecs half as much again; never above what the lists offer.
TEST(AutoVideoBitrate, FollowsThePixelsTheRateAndTheCodec) {
    const struct {
        const char *codec;
        int width;
        int height;
        double rate;
        int kbit;
    } cases[] = {
        {"h264", 1920, 1080, 60, 12442},  {"h264", 640, 480, 30, 1227},
        {"h264", 1920, 1080, 30, 6221},   {"h264", 1080, 1920, 30000.0 / 1001, 6215},
        {"vp9", 1920, 1080, 60, 8709},    {"mpeg4", 640, 480, 30, 1841},
        {"h264", 3840, 2160, 120, 40000}, {"h264", 0, 1080, 30, 0},
    };
    // Doubling the rate doubles the result, 6221 to 12442. The upright 1080x1920 has the same
    // pixels as 1920x1080, and at 30000/1001 it gives 6221 x 1000/1001, about 6215, so the
    // orientation does not count. 3840x2160 at 120 stops at 40000, and a zero side gives 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.codec << " " << c.width << "x" << c.height << "@" << c.rate);
        EXPECT_EQ(profiles::AutoVideoBitrateKbit(c.codec, c.width, c.height, c.rate), c.kbit);
    }
}

TEST(FrameRates, AreReadAsTheEncoderTakesThem) {
    const struct {
        const char *text;
        std::optional<double> rate;
    } cases[] = {{"30", 30.0},        {"25", 25.0},
                 {"29.97", 29.97},    {"30000/1001", 30000.0 / 1001},
                 {"0", std::nullopt}, {"30/0", std::nullopt},
                 {"", std::nullopt},  {"source", std::nullopt}};
    // Whole, decimal and a/b rates are read. A zero rate, a zero denominator, an empty text and
    // the unresolved source give none.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        profiles::OutputOptions options;
        options.frameRate = QString::fromLatin1(c.text);
        ASSERT_EQ(options.framesPerSecond().has_value(), c.rate.has_value());
        if (c.rate) {
            EXPECT_DOUBLE_EQ(*options.framesPerSecond(), *c.rate);
        }
    }
}

// A profile without a "Frame Rate" list, or with none selected, keeps the classic 30.
TEST(FrameRates, WithoutAListTheClassicThirty) {
    ProfileFolder folder;
    // kProfile has no Frame Rate section, so the rate is the classic 30.
    EXPECT_EQ(
        profiles::BuildOutputOptions(OutputFields{}, folder.write("p.bpf", kProfile)).frameRate,
        "30");
    OutputFields none;
    // kTodayProfile does offer rates, yet with none selected the rate is still 30.
    none.frameRate = -1;
    EXPECT_EQ(profiles::BuildOutputOptions(none, folder.write("t.bpf", kTodayProfile)).frameRate,
              "30");
}

// "Auto" is the entry whose value says so, while the box shows its caption.
TEST(AutoBitrate, IsTheAutoEntryShowingItsCaption) {
    ProfileFolder folder;
    const QString path = folder.write("t.bpf", kTodayProfile);
    const struct {
        int entry;
        const char *text;
        bool automatic;
    } cases[] = {{2, "Auto", true},
                 {2, "5000", false},
                 {2, "auto", false},
                 {0, "Auto", false},
                 {-1, "Auto", false}};
    // Auto needs two things: the selected entry's value is auto (entry 2 here) and the box shows
    // exactly its caption, Auto. A typed number, the lower-case text, another entry showing Auto,
    // or no entry at all each give false.
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.entry << " " << c.text);
        OutputFields fields;
        fields.vbitrateEntry = c.entry;
        fields.vbitrate = c.text;
        EXPECT_EQ(profiles::IsAutoBitrate(fields, path), c.automatic);
    }
}

}  // namespace
