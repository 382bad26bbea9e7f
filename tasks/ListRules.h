#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

// Rules of the task list that need no widget: column widths on a resize, the moves of a
// selection, a drag's new order and the two sorts. The window applies them to its list control.

// The widths of the four columns after the list has grown by delta pixels (negative when it
// shrank): each column takes its share of the change (0.49, 0.17, 0.15, 0.19), rounded half to
// even. No minimum or maximum.
QList<int> SpreadWidthChange(const QList<int> &widths, int delta);

// The moves below work on any list that offers count(), isSelected(i), setSelected(i, on) and
// exchange(i, j) (contents only; selection stays with the position).

// Every selected row moves up by one; a selected top row stays, and when it and the row below it
// are both selected the exchange made for the second row moves it down.
template <typename List>
void MoveSelectedUp(List &list) {
    for (int i = 1; i < list.count(); ++i) {
        if (list.isSelected(i)) {
            list.exchange(i - 1, i);
            list.setSelected(i - 1, true);
            list.setSelected(i, false);
        }
    }
}

// The mirror image of MoveSelectedUp, walking from the second-last row to the top.
template <typename List>
void MoveSelectedDown(List &list) {
    for (int i = list.count() - 2; i >= 0; --i) {
        if (list.isSelected(i)) {
            list.exchange(i, i + 1);
            list.setSelected(i + 1, true);
            list.setSelected(i, false);
        }
    }
}

// The orders below are lists of row numbers: the row that goes first, then the next, and so on;
// each row once.

// The rows' order after a drag drops the rows dragged (in any order, each a row of the count)
// before the row before (count: at the end). The dragged rows keep their order among
// themselves and land together; dropped on or next to themselves they stay where they are.
QList<int> DragOrder(int count, const QList<int> &dragged, int before);

// The rows' order by the names of their files (the name without its folder, then the whole
// path): natural, so "clip 2" comes before "clip 10", letter case aside; equal names keep their
// order.
QList<int> NameOrder(const QStringList &paths);

// The rows' order by when their clips were shot, earliest first; a row without a time goes last,
// and equal times keep their order.
QList<int> ShotOrder(const QList<std::optional<QDateTime>> &shot);

// A row's shot time: what the clip's metadata says, else the file's own time (none when neither
// is known).
std::optional<QDateTime> ShotTime(const std::optional<QDateTime> &metadata,
                                  const QDateTime &fileTime);
