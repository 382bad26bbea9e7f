// What the job reads of the window's rows: a trimmed row counts with its kept part, in the totals,
// the bars and the remaining time alike, and hands its points to the runs.
#include "app/MainJobView.h"

#include "../common/QtPrinters.h"
#include "tasks/ItemData.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

struct RowCase {
    const char *name;
    const char *lengthText;
    std::optional<ClipTrim> trim;
    std::optional<double> seconds;  // what the job counts
};

TEST(MainJobView, ATrimmedRowCountsWithItsKeptPart) {
    const RowCase cases[] = {
        {"whole", "00:00:04", std::nullopt, 4.0},
        {"both ends cut", "00:00:01.8", ClipTrim{4, 1.4, 3.2}, 1.8},
        // The cell shows tenths; the job counts the points to the millisecond.
        {"start cut", "00:00:03.7", ClipTrim{4, 0.333, 4}, 3.667},
        {"end cut", "00:00:00.5", ClipTrim{4, 0, 0.5}, 0.5},
        {"not known", "", std::nullopt, std::nullopt},
    };
    QTreeWidget list;
    list.setColumnCount(4);
    for (const RowCase &c : cases) {
        new QTreeWidgetItem(&list);
        ltvItemData data;
        data.InputFile = QString::fromLatin1(c.name);
        data.LengthText = QString::fromLatin1(c.lengthText);
        data.Trim = c.trim;
        SetItemData(&list, list.topLevelItemCount() - 1, fldAll, data);
    }
    MainJobView::Controls controls;
    controls.ltvTask = &list;
    const MainJobView view(controls);
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const RowCase &c = cases[row];
        SCOPED_TRACE(c.name);
        const std::optional<double> seconds = view.rowLengthSeconds(row);
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
        if (seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
        }
        EXPECT_EQ(view.rowTrim(row), c.trim);
    }
}

}  // namespace
