#include "tasks/ListRules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A list of rows named by their first position (1 to n), as the moves see it.
struct Rows {
    std::vector<int> order;
    std::vector<bool> selected;

    int count() const { return int(order.size()); }
    bool isSelected(int i) const { return selected[size_t(i)]; }
    void setSelected(int i, bool on) { selected[size_t(i)] = on; }
    void exchange(int i, int j) { std::swap(order[size_t(i)], order[size_t(j)]); }
};

std::vector<int> selectedRows(const Rows &list) {
    std::vector<int> result;
    for (int i = 0; i < list.count(); ++i) {
        if (list.selected[size_t(i)])
            result.push_back(i + 1);  // positions counted from 1, as the cases read
    }
    return result;
}

struct MoveCase {
    const char *name;
    bool up;
    std::vector<int> selectedBefore;
    std::vector<int> orderAfter;
    std::vector<int> selectedAfter;  // positions, from 1
};
std::ostream &operator<<(std::ostream &os, const MoveCase &c) {
    return os << c.name;
}

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, MovesTheSelection) {
    const MoveCase &c = GetParam();
    Rows list{{1, 2, 3, 4, 5}, std::vector<bool>(5, false)};
    for (int row : c.selectedBefore)
        list.selected[size_t(row - 1)] = true;
    if (c.up)
        MoveSelectedUp(list);
    else
        MoveSelectedDown(list);
    EXPECT_EQ(list.order, c.orderAfter);
    EXPECT_EQ(selectedRows(list), c.selectedAfter);
}

const MoveCase kMoveCases[] = {
    {"UpWithNothingSelected", true, {}, {1, 2, 3, 4, 5}, {}},
    {"DownWithNothingSelected", false, {}, {1, 2, 3, 4, 5}, {}},
    {"UpTopRowStays", true, {1}, {1, 2, 3, 4, 5}, {1}},
    {"UpBlockOfTwo", true, {2, 3}, {2, 3, 1, 4, 5}, {1, 2}},
    {"UpTopTwoExchange", true, {1, 2}, {2, 1, 3, 4, 5}, {1}},
    {"UpSeparateRows", true, {2, 4}, {2, 1, 4, 3, 5}, {1, 3}},
    {"UpBottomRow", true, {5}, {1, 2, 3, 5, 4}, {4}},
    {"DownBottomTwoExchange", false, {4, 5}, {1, 2, 3, 5, 4}, {5}},
    {"DownBottomRowStays", false, {5}, {1, 2, 3, 4, 5}, {5}},
    {"DownBlockOfTwo", false, {2, 3}, {1, 4, 2, 3, 5}, {3, 4}},
    {"DownTopRow", false, {1}, {2, 1, 3, 4, 5}, {2}},
};
INSTANTIATE_TEST_SUITE_P(Table, MoveTest, ::testing::ValuesIn(kMoveCases), [](const auto &info) {
    return std::string(info.param.name);
});

struct ResizeCase {
    QList<int> before;
    int delta;
    QList<int> after;
};
std::ostream &operator<<(std::ostream &os, const ResizeCase &c) {
    return os << "delta " << c.delta;
}

class SpreadWidthChangeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(SpreadWidthChangeTest, SpreadsByShares) {
    EXPECT_EQ(SpreadWidthChange(GetParam().before, GetParam().delta), GetParam().after);
}

const ResizeCase kResizeCases[] = {
    // 80 - 1.5 = 78.5 goes to the even 78.
    {{350, 90, 80, 150}, -10, {345, 88, 78, 148}},
    {{350, 90, 80, 150}, 10, {355, 92, 82, 152}},
    {{350, 90, 80, 150}, 0, {350, 90, 80, 150}},
    {{350, 90, 80, 150}, 196, {446, 123, 109, 187}},
    // No minimum: columns can become negative in the arithmetic and are left to the control.
    {{10, 10, 10, 10}, -100, {-39, -7, -5, -9}},
};
INSTANTIATE_TEST_SUITE_P(Table, SpreadWidthChangeTest, ::testing::ValuesIn(kResizeCases));

// Rows named by their first position from 0, as the orders read.
struct DragCase {
    const char *name;
    int count;
    QList<int> dragged;
    int before;
    QList<int> order;
};
std::ostream &operator<<(std::ostream &os, const DragCase &c) {
    return os << c.name;
}

class DragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragTest, DropsTheDraggedRowsTogetherBeforeTheTarget) {
    const DragCase &c = GetParam();
    EXPECT_EQ(DragOrder(c.count, c.dragged, c.before), c.order);
}

const DragCase kDrags[] = {
    {"OneDown", 5, {0}, 3, {1, 2, 0, 3, 4}},
    {"OneUp", 5, {3}, 1, {0, 3, 1, 2, 4}},
    {"ToTheEnd", 5, {1}, 5, {0, 2, 3, 4, 1}},
    {"ToTheTop", 5, {4}, 0, {4, 0, 1, 2, 3}},
    {"OntoItself", 5, {2}, 2, {0, 1, 2, 3, 4}},
    {"JustBelowItself", 5, {2}, 3, {0, 1, 2, 3, 4}},
    // Apart rows land together, in the list's order whatever order they were picked in.
    {"ApartRowsTogether", 6, {4, 1}, 3, {0, 2, 1, 4, 3, 5}},
    {"IntoTheirOwnMiddle", 5, {1, 3}, 2, {0, 1, 3, 2, 4}},
    {"EveryRow", 3, {0, 1, 2}, 1, {0, 1, 2}},
    {"Nothing", 3, {}, 1, {0, 1, 2}},
    // A target past either end is the end itself; rows that are not there are not moved.
    {"PastTheEnd", 3, {0}, 9, {1, 2, 0}},
    {"BeforeTheTop", 3, {2}, -4, {2, 0, 1}},
    {"NoSuchRow", 3, {7, -1}, 0, {0, 1, 2}},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         DragTest,
                         ::testing::ValuesIn(kDrags),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ListOrderTest, NamesSortNaturallyByFileNameThenPath) {
    const QStringList paths{
        "/v/clip 10.mp4", "/v/clip 2.mp4", "/a/Clip 2.mp4", "/z/alpha.mov",
        "/v/clip 1.mp4",  "/b/clip 2.mp4", "/v/clip 9.mp4",  "/v/clip 010.mp4",
        "/v/clip 9b.mp4",
    };
    // "Clip 2" and "clip 2" differ in case only: their paths decide, /a before /b before /v.
    // "010" is ten, after "9b", beside "10" by its length.
    EXPECT_EQ(NameOrder(paths), (QList<int>{3, 4, 2, 5, 1, 6, 8, 0, 7}));
    EXPECT_EQ(NameOrder({}), QList<int>{});
}

TEST(ListOrderTest, ShotTimesSortEarliestFirstWithUnknownLast) {
    const QDateTime early(QDate(2021, 5, 3), QTime(10, 0), Qt::UTC);
    const QDateTime later = early.addSecs(60);
    const QList<std::optional<QDateTime>> shot{later, std::nullopt, early, later, std::nullopt};
    EXPECT_EQ(ShotOrder(shot), (QList<int>{2, 0, 3, 1, 4}));
}

TEST(ListOrderTest, TheMetadataTimeGoesBeforeTheFileTime) {
    const QDateTime meta(QDate(2021, 5, 3), QTime(10, 0), Qt::UTC);
    const QDateTime file(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    EXPECT_EQ(ShotTime(meta, file), meta);
    EXPECT_EQ(ShotTime(std::nullopt, file), file);
    EXPECT_EQ(ShotTime(std::nullopt, QDateTime()), std::nullopt);
}

}  // namespace
