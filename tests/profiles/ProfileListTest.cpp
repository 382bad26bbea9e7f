/*
 * Checks three functions of the profile list with table-driven cases: MergeProfiles, CopyingLast
 * and ProfileIndexToSelect. Merge cases give only bare file names for the two folders. The shown
 * helper turns each resulting choice back into a "name = S|U file" line, so one list comparison
 * checks which file won, the display name and the order. CopyingLast is checked with a predicate
 * that treats names starting with "Keep" as copying.
 */
#include "profiles/ProfileList.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using profiles::ProfileChoice;

// Both folders end in a slash, so cutting a folder's length off a path leaves the bare file name.
const QString kShipped = QStringLiteral("/usr/share/splicora/Profiles/");
const QString kUser = QStringLiteral("/home/ann/.local/share/splicora/Profiles/");

struct MergeCase {
    const char *name;
    QStringList shipped;
    QStringList user;
    // Each choice as "name = S|U file name": S for the shipped folder, U for the user's.
    QStringList expected;
};
// Lets gtest print a failing parameter by its case name.
std::ostream &operator<<(std::ostream &os, const MergeCase &c) {
    return os << c.name;
}

// Builds lines such as "Zoom = U Zoom.bpf" from a file kUser + "Zoom.bpf". A path under neither
// folder is labelled S, and the EXPECT below fails for it.
QStringList shown(const QList<ProfileChoice> &choices) {
    QStringList lines;
    for (const ProfileChoice &c : choices) {
        const bool user = c.file.startsWith(kUser);
        const QString folder = user ? kUser : kShipped;
        EXPECT_TRUE(c.file.startsWith(folder)) << c.file.toStdString();
        lines.append(c.name + " = " + (user ? "U " : "S ") + c.file.mid(folder.size()));
    }
    return lines;
}

class MergeProfilesRule : public ::testing::TestWithParam<MergeCase> {};
TEST_P(MergeProfilesRule, Gives) {
    const MergeCase &c = GetParam();
    // Comparing QStringLists checks order as well as content, so each case tests the sorting too.
    EXPECT_EQ(shown(profiles::MergeProfiles(kShipped, c.shipped, kUser, c.user)), c.expected);
}
const MergeCase kMergeCases[] = {
    {"shipped only", {"AVI.bpf", "MPG.bpf"}, {}, {"AVI = S AVI.bpf", "MPG = S MPG.bpf"}},
    {"the user's only", {}, {"Mine.bpf"}, {"Mine = U Mine.bpf"}},
    {"the user's among the shipped, in name order without regard to case",
     {"AVI.bpf", "MPG.bpf"},
     {"mine.bpf", "Zoom.bpf", "ASF small.bpf"},
     {"ASF small = U ASF small.bpf", "AVI = S AVI.bpf", "mine = U mine.bpf", "MPG = S MPG.bpf",
      "Zoom = U Zoom.bpf"}},
    {"one name in both: the user's file, listed once, in the shipped one's place",
     {"AVI.bpf", "MPG (MPEG-1).bpf", "WMV.bpf"},
     {"MPG (MPEG-1).bpf"},
     {"AVI = S AVI.bpf", "MPG (MPEG-1) = U MPG (MPEG-1).bpf", "WMV = S WMV.bpf"}},
    {"the extension's case does not make another name",
     {"DVD.bpf"},
     {"DVD.BPF"},
     {"DVD = U DVD.BPF"}},
    {"a name that differs in case is another profile",
     {"MPG.bpf"},
     {"mpg.bpf"},
     {"MPG = S MPG.bpf", "mpg = U mpg.bpf"}},
};
INSTANTIATE_TEST_SUITE_P(Rules, MergeProfilesRule, ::testing::ValuesIn(kMergeCases));

// Profiles that copy go last, each part keeping its order, so that the encoding profiles keep the
// places the preferences remember them by.
TEST(CopyingLast, MovesTheCopyingProfilesAfterTheOthersKeepingEachPartsOrder) {
    // Each file is derived from its name the same way, so the moved input and the expected list
    // can compare equal choice by choice.
    const auto choices = [](const QStringList &names) {
        QList<ProfileChoice> list;
        for (const QString &name : names)
            list.append({name, kShipped + name + ".bpf"});
        return list;
    };
    const auto copies = [](const ProfileChoice &c) { return c.name.startsWith("Keep"); };
    const struct {
        QStringList in;
        QStringList out;
    } kCases[] = {
        {{"ASF", "FLV", "Keep as they are", "MKV", "MP4", "WebM"},
         {"ASF", "FLV", "MKV", "MP4", "WebM", "Keep as they are"}},
        {{"Keep 1", "AVI", "Keep 2", "MP4"}, {"AVI", "MP4", "Keep 1", "Keep 2"}},
        {{"AVI", "MP4"}, {"AVI", "MP4"}},
        {{"Keep"}, {"Keep"}},
        {{}, {}},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(profiles::CopyingLast(choices(c.in), copies), choices(c.out))
            << c.in.join(", ").toStdString();
}

TEST(ProfileIndexToSelect, StoredIndexOutsideTheListSelectsNothing) {
    const struct {
        int stored;
        int count;
        int selected;
    } cases[] = {
        {0, 5, 0},   {4, 5, 4},  {5, 5, -1}, {7, 5, -1}, {-1, 5, -1},
        {-7, 5, -1}, {0, 0, -1}, {0, 1, 0},  {1, 1, -1},
    };
    // A stored index selects only within [0, count). For example, 5 of 5 and -1 of 5 both give -1,
    // and with count 0 even index 0 gives -1.
    for (const auto &c : cases) {
        // Labels each failure "stored of count", since the loop shares one test.
        SCOPED_TRACE(::testing::Message() << c.stored << " of " << c.count);
        EXPECT_EQ(profiles::ProfileIndexToSelect(c.stored, c.count), c.selected);
    }
}

}  // namespace
