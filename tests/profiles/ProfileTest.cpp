/*
 * Checks the profile readers against small profile files written into a ProfileFolder and read
 * back. ReadProfile is tested on how it parses each list section (Items count, CaptionN keys,
 * Index) and the [Main] Type. ReadProfileValue is tested on looking up one entry's valueN key, and
 * ReadDescription, sectionName and ProfileFile are checked too. Table-driven cases run through
 * parameterized suites named after each row's name field. One test rewrites the file between reads
 * and expects every reader to see the new text.
 */
#include "profiles/Profile.h"

#include "../common/QtPrinters.h"
#include "ProfileFiles.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using profiles::OptionList;
using profiles::Section;

// One row of the list table. The section text is spliced into a profile between [Main] and
// [Channels], and captions and index are what ReadProfile must give for [Audio Codec], where index
// -1 means nothing is selected.
struct ListCase {
    const char *name;
    const char *section;  // the body of [Audio Codec]
    QStringList captions;
    int index;
};

// Printing only the name keeps gtest's failure output readable instead of a dump of the struct's
// bytes.
std::ostream &operator<<(std::ostream &os, const ListCase &c) {
    return os << c.name;
}

class ReadListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ReadListTest, ListsTheEntriesAndTheEntrySelectedInAdvance) {
    ProfileFolder folder;
    // [Channels] follows the case body, so any Items, Caption or Index line read past the end of
    // [Audio Codec] would spoil one of the two sections' results.
    const QString path =
        folder.write("p.bpf", QByteArray("[Main]\nType=avi\n[Audio Codec]\n") + GetParam().section +
                                  "\n[Channels]\nItems=1\nCaption0=Stereo\nIndex=0\n");
    const auto contents = profiles::ReadProfile(path);
    ASSERT_TRUE(contents);
    EXPECT_EQ((*contents)[Section::AudioCodec].captions, GetParam().captions);
    EXPECT_EQ((*contents)[Section::AudioCodec].index, GetParam().index);
    // The section next to it is read on its own.
    EXPECT_EQ((*contents)[Section::Channels], (OptionList{{"Stereo"}, 0}));
}

// A missing, zero, negative or non-numeric Items gives an empty list with index -1, even when
// captions exist. Items accepts a hex prefix, so 0x2 reads as 2. Captions run from 0 to Items-1: a
// gap gives an empty string and extras are dropped. Index must lie in [0, Items), so Index=3 with
// three items gives -1. Keys match in any case. Values are trimmed unless quoted, and the quotes
// are removed. Caption00 is not entry 0.
const ListCase kListCases[] = {
    {"ItemsMissing", "Caption0=AC3\nIndex=0", {}, -1},
    {"ItemsZero", "Items=0\nCaption0=AC3\nIndex=0", {}, -1},
    {"ItemsNegative", "Items=-2\nCaption0=AC3\nIndex=0", {}, -1},
    {"ItemsNotANumber", "Items=three\nCaption0=AC3\nIndex=0", {}, -1},
    {"ItemsInHex", "Items=0x2\nCaption0=AC3\nCaption1=MP2\nIndex=1", {"AC3", "MP2"}, 1},
    {"MissingCaptionIsAnEmptyEntry",
     "Items=3\nCaption0=AC3\nCaption2=PCM\nIndex=2",
     {"AC3", "", "PCM"},
     2},
    {"CaptionsBeyondItemsAreNotShown", "Items=1\nCaption0=AC3\nCaption1=MP2\nIndex=0", {"AC3"}, 0},
    {"IndexOutsideTheList",
     "Items=3\nCaption0=a\nCaption1=b\nCaption2=c\nIndex=5",
     {"a", "b", "c"},
     -1},
    {"IndexEqualToItems",
     "Items=3\nCaption0=a\nCaption1=b\nCaption2=c\nIndex=3",
     {"a", "b", "c"},
     -1},
    {"IndexMinusOne", "Items=2\nCaption0=a\nCaption1=b\nIndex=-1", {"a", "b"}, -1},
    {"IndexMissing", "Items=2\nCaption0=a\nCaption1=b", {"a", "b"}, -1},
    {"IndexNotANumber", "Items=2\nCaption0=a\nCaption1=b\nIndex=1st", {"a", "b"}, -1},
    {"KeysInAnyLetterCase", "ITEMS=2\ncaption0=a\nCAPTION1=b\nindex=1", {"a", "b"}, 1},
    {"CaptionsTrimmedAndUnquoted",
     "Items=2\nCaption0=  AC3  \nCaption1=\" MP3 \"\nIndex=0",
     {"AC3", " MP3 "},
     0},
    {"LeadingZeroIsNotTheKey", "Items=2\nCaption00=a\nCaption1=b\nIndex=0", {"", "b"}, 0},
};

// The lambda turns each row's name into the test's suffix, so names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Profile,
                         ReadListTest,
                         ::testing::ValuesIn(kListCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Items=2000000000 must stop at kMaxItems entries. Entry 0 keeps its caption and Index=0 still
// holds, while the last entry has no caption key and so is empty.
TEST(ReadProfile, AHugeItemCountIsCut) {
    ProfileFolder folder;
    const QString path =
        folder.write("p.bpf", "[Video Size]\nItems=2000000000\nCaption0=320 x 240\nIndex=0\n");
    const auto contents = profiles::ReadProfile(path);
    ASSERT_TRUE(contents);
    const OptionList &sizes = (*contents)[Section::VideoSize];
    ASSERT_EQ(sizes.captions.size(), profiles::kMaxItems);
    EXPECT_EQ(sizes.captions.first(), "320 x 240");
    EXPECT_EQ(sizes.captions.last(), "");
    EXPECT_EQ(sizes.index, 0);
}

// main is the whole file text and type the Type that ReadProfile must give.
struct TypeCase {
    const char *name;
    const char *main;
    const char *type;
};

std::ostream &operator<<(std::ostream &os, const TypeCase &c) {
    return os << c.name;
}

class ReadTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ReadTypeTest, GivesTheOutputType) {
    ProfileFolder folder;
    const QString path = folder.write("p.bpf", GetParam().main);
    const auto contents = profiles::ReadProfile(path);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->type, QString::fromUtf8(GetParam().type));
}

// Type falls back to avi when [Main] or its Type key is missing, an empty file included, but an
// explicit empty Type= gives an empty string. The value keeps its capitals, section and key names
// match in any case, and CR LF line ends do not reach the value.
const TypeCase kTypeCases[] = {
    {"Missing", "[Main]\nVersion=1\n", "avi"},
    {"NoMainSection", "[Video Codec]\nType=mpg\n", "avi"},
    {"EmptyFile", "", "avi"},
    {"CapitalsKept", "[Main]\nType=MP4\n", "MP4"},
    {"Empty", "[Main]\nType=\n", ""},
    {"SectionAndKeyInAnyCase", "[MAIN]\ntype=flv\n", "flv"},
    {"WindowsLineEnds", "[Main]\r\nType=wmv\r\n", "wmv"},
};

INSTANTIATE_TEST_SUITE_P(Profile,
                         ReadTypeTest,
                         ::testing::ValuesIn(kTypeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A missing file and an empty path both give an empty result rather than a profile of defaults.
TEST(ReadProfile, NoFileGivesNothing) {
    ProfileFolder folder;
    EXPECT_FALSE(profiles::ReadProfile(folder.path("gone.bpf")));
    EXPECT_FALSE(profiles::ReadProfile(QString()));
}

TEST(ReadProfile, AFolderIsNoProfile) {
    ProfileFolder folder;
    // A path that exists but is a directory is refused as well.
    EXPECT_FALSE(profiles::ReadProfile(folder.path(".")));
}

TEST(ReadProfile, SectionsHaveTheirListBoxNames) {
    // These are the section headers as they appear in the file, spaces and capitals included.
    const std::pair<Section, const char *> names[] = {
        {Section::VideoCodec, "Video Codec"},     {Section::VideoSize, "Video Size"},
        {Section::VideoBitrate, "Video Bitrate"}, {Section::Aspect, "Aspect"},
        {Section::AudioCodec, "Audio Codec"},     {Section::Mp3Encode, "MP3 Encode"},
        {Section::VbrQuality, "VBR Quality"},     {Section::AbrCbrBitrate, "ABR CBR Bitrate"},
        {Section::AudioBitrate, "Audio Bitrate"}, {Section::SampleRate, "Sample Rate"},
        {Section::Channels, "Channels"},          {Section::FrameRate, "Frame Rate"},
    };
    for (const auto &[section, name] : names)
        EXPECT_EQ(profiles::sectionName(section), QString::fromUtf8(name));
}

// entry is the list index whose valueN key is read, and expected is the returned text, where
// "default" means the fallback came back.
struct ValueCase {
    const char *name;
    const char *file;  // nullptr: no file at all
    const char *section;
    int entry;
    const char *expected;
};

std::ostream &operator<<(std::ostream &os, const ValueCase &c) {
    return os << c.name;
}

class ReadValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReadValueTest, ReadsTheValueKeyOfTheEntry) {
    ProfileFolder folder;
    // With no file text, the path names a file that is never created.
    const QString path =
        GetParam().file ? folder.write("p.bpf", GetParam().file) : folder.path("missing.bpf");
    EXPECT_EQ(profiles::ReadProfileValue(path, QString::fromUtf8(GetParam().section),
                                         GetParam().entry, QStringLiteral("default")),
              QString::fromUtf8(GetParam().expected));
}

// Items=12, but only some value keys exist: entry 10 has two digits, entry 11 has none, and entry
// 2 is present but empty.
const char kSizes[] =
    "[Video Size]\nItems=12\nvalue0=320:240\nvalue1=640:480\nvalue10=1280:720\nvalue2=\n";

// An empty value counts as present and is not replaced by the default. Entry -1 looks up the key
// value-1 and is not refused. The section name matches in any case, and another section or a
// missing file gives the default.
const ValueCase kValueCases[] = {
    {"SelectedEntry", kSizes, "Video Size", 1, "640:480"},
    {"TwoDigitEntry", kSizes, "Video Size", 10, "1280:720"},
    {"EntryWithoutValueKey", kSizes, "Video Size", 11, "default"},
    {"EmptyValue", kSizes, "Video Size", 2, ""},
    {"NothingSelectedReadsValueMinusOne", kSizes, "Video Size", -1, "default"},
    {"ValueMinusOneWhenAProfileHasIt", "[Aspect]\nvalue-1=2.35\nvalue0=4:3\n", "Aspect", -1,
     "2.35"},
    {"SectionInAnyCase", kSizes, "VIDEO SIZE", 0, "320:240"},
    {"OtherSection", kSizes, "Aspect", 0, "default"},
    {"NoFile", nullptr, "Video Size", 0, "default"},
};

INSTANTIATE_TEST_SUITE_P(Profile,
                         ReadValueTest,
                         ::testing::ValuesIn(kValueCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReadProfileValue, SectionByNameOrByEnumAgree) {
    ProfileFolder folder;
    const QString path = folder.write("p.bpf", kSizes);
    // The Section overload must agree with the string overload given the same header text.
    EXPECT_EQ(profiles::ReadProfileValue(path, Section::VideoSize, 1, "x"), "640:480");
}

TEST(ReadDescription, IsTheLineOfTheSectionOrEmpty) {
    ProfileFolder folder;
    // The Description key is trimmed of surrounding spaces. A section without one, a missing file
    // and an empty path all give an empty string.
    const QString path =
        folder.write("p.bpf", "[Aspect]\nDescription=  The shape of the picture.  \n[Channels]\n");
    EXPECT_EQ(profiles::ReadDescription(path, "Aspect"), "The shape of the picture.");
    EXPECT_EQ(profiles::ReadDescription(path, "Channels"), "");
    EXPECT_EQ(profiles::ReadDescription(folder.path("none.bpf"), "Aspect"), "");
    EXPECT_EQ(profiles::ReadDescription(QString(), "Aspect"), "");
}

// A profile edited while the program runs is seen by the next read.
TEST(ReadProfile, EveryReadSeesTheFileAsItIsNow) {
    ProfileFolder folder;
    const QString path = folder.write(
        "p.bpf", "[Main]\nType=avi\n[Aspect]\nItems=1\nCaption0=Auto\nvalue1=4:3\nDescription=a\n");
    EXPECT_EQ(profiles::ReadProfile(path)->type, "avi");
    EXPECT_EQ(profiles::ReadProfileValue(path, Section::Aspect, 1, "x"), "4:3");
    EXPECT_EQ(profiles::ReadDescription(path, "Aspect"), "a");
    // The second write replaces the file at the same path, so all three readers must read the file
    // again rather than reuse an earlier result.
    folder.write(
        "p.bpf",
        "[Main]\nType=mpg\n[Aspect]\nItems=2\nCaption0=Auto\nvalue1=16:9\nDescription=b\n");
    const auto contents = profiles::ReadProfile(path);
    EXPECT_EQ(contents->type, "mpg");
    EXPECT_EQ((*contents)[Section::Aspect].captions.size(), 2);
    EXPECT_EQ(profiles::ReadProfileValue(path, Section::Aspect, 1, "x"), "16:9");
    EXPECT_EQ(profiles::ReadDescription(path, "Aspect"), "b");
}

TEST(ProfileFile, IsInTheProfilesFolderOfTheApplication) {
    // The folder already ends in a slash. Profiles/ and the name plus .bpf are appended, with
    // spaces and parentheses kept.
    EXPECT_EQ(profiles::ProfileFile("/opt/splicora/", "MPG (MPEG-1)"),
              "/opt/splicora/Profiles/MPG (MPEG-1).bpf");
}

}  // namespace
