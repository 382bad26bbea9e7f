// What a chapter is called: the input's file name without folder and extension, always valid
// UTF-8, or the source that an intermediate names.
#include "encoder/Chapters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace asapi {
namespace {

struct Utf8Case {
    const char *name;
    std::string text;
    std::string valid;
};

std::ostream &operator<<(std::ostream &os, const Utf8Case &c) {
    return os << c.name;
}

const std::string kBad = "\xEF\xBF\xBD";

// Each byte that validUtf8 rejects becomes one kBad of its own: the three bytes of
// overlong_three_bytes give three, and "caf\xC3" loses only its lone last byte to one.
const Utf8Case kUtf8[] = {
    {"ascii", "clip 1", "clip 1"},
    {"two_to_four_bytes", "F\xC3\xAAte \xE2\x82\xAC \xF0\x9F\x8E\xA5",
     "F\xC3\xAAte \xE2\x82\xAC \xF0\x9F\x8E\xA5"},
    {"latin1_byte", "F\xEAte", "F" + kBad + "te"},
    {"cut_sequence_at_end", "caf\xC3", "caf" + kBad},
    {"cut_sequence_inside",
     "\xE2\x82"
     "x",
     kBad + kBad + "x"},
    {"overlong_slash",
     "a\xC0\xAF"
     "b",
     "a" + kBad + kBad + "b"},
    {"overlong_three_bytes", "\xE0\x80\xAF", kBad + kBad + kBad},
    {"surrogate", "\xED\xA0\x80", kBad + kBad + kBad},
    {"beyond_u10ffff", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
    {"last_code_point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"lone_continuation",
     "\x80"
     "a",
     kBad + "a"},
};

class ValidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8, KeepsWellFormedSequencesAndReplacesEveryOtherByte) {
    EXPECT_EQ(validUtf8(GetParam().text), GetParam().valid);
}

// The fourth argument names each instance after its case, so a failing case shows as, e.g.,
// .../surrogate. gtest takes only letters, digits and underscores here, and every name must differ
// from the others.
INSTANTIATE_TEST_SUITE_P(Chapters, ValidUtf8, ::testing::ValuesIn(kUtf8), [](const auto &info) {
    return std::string(info.param.name);
});

// Only the last extension goes: "clip.three.avi" keeps "clip.three". A dot in a folder name is not
// taken as one, and neither is the leading dot of ".hidden". A Latin-1 byte in the name is
// replaced as validUtf8 does.
TEST(ChapterNames, AreFileNamesWithoutFolderAndLastExtension) {
    const struct {
        const char *path;
        std::string name;
    } cases[] = {
        {"/videos/F\xC3\xAAte \xC3\xA0 Zo\xC3\xAB 1.mp4", "F\xC3\xAAte \xC3\xA0 Zo\xC3\xAB 1"},
        {"/a.folder/clip", "clip"},
        {"relative/clip.three.avi", "clip.three"},
        {"/videos/.hidden", ".hidden"},
        {"/videos/Caf\xE9.avi", "Caf" + kBad},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(nameOfPath(c.path), c.name);
    }
}

// The label must carry an empty name back as "" and not as nullopt. Titles not made by
// sourceLabel, such as the priming tag ProbeOutput.h reads, and a null title, give nullopt.
TEST(ChapterNames, AnIntermediateNamesItsSourceThroughItsLabelOnly) {
    const std::string name = "F\xC3\xAAte \xC3\xA0 Zo\xC3\xAB 1";
    EXPECT_EQ(nameFromSourceLabel(sourceLabel(name).c_str()), name);
    EXPECT_EQ(nameFromSourceLabel(sourceLabel("").c_str()), "");
    // A source's own title is not a name the join takes.
    EXPECT_EQ(nameFromSourceLabel("Holiday"), std::nullopt);
    EXPECT_EQ(nameFromSourceLabel("asapi priming 1105"), std::nullopt);
    EXPECT_EQ(nameFromSourceLabel(nullptr), std::nullopt);
}

// The start frames {0, 90, 165} and the total of 225 frames give the chapters [0,90), [90,165) and
// [165,225). The last chapter ends at the total.
TEST(ChapterNames, EachChapterEndsWhereTheNextStarts) {
    const std::vector<Chapter> chapters = chaptersAt({"a", "b", "c"}, {0, 90, 165}, 225);
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[0].endFrame, 90);
    EXPECT_EQ(chapters[1].startFrame, 90);
    EXPECT_EQ(chapters[1].endFrame, 165);
    EXPECT_EQ(chapters[2].endFrame, 225);
    EXPECT_EQ(chapters[2].title, "c");
}

}  // namespace
}  // namespace asapi
