#pragma once

#include "tasks/RowNote.h"
#include "tasks/Trim.h"

#include <QIcon>
#include <QString>

#include <optional>

class QTreeWidget;

// The transfer record of one task list row. The rows of the list are the only storage of the
// inputs; this record is a copy, read and written with GetItemData and SetItemData.
struct ltvItemData {
    QString InputFile;   // the row caption: the input's full path exactly as it was added
    QString LengthText;  // play time as a time text
    QString SizeText;    // "720x480"; just "x" for a file without video
    QString Status;
    // Derived from LengthText on every read; none when that is not a time text.
    std::optional<double> LengthSeconds{};
    // What probing found, for the row's note; none for a row that was not probed.
    std::optional<InputFacts> Facts{};
    // The part of the clip that the joining keeps; none for a clip joined whole. LengthText then
    // shows the kept part's play time, and the length cell bears a mark.
    std::optional<ClipTrim> Trim{};
    // The picture of the clip at the left of its caption; null until it is made.
    QIcon Picture{};
};

// Which parts of a row GetItemData and SetItemData copy.
enum TItemField {
    fldAll = -2,
    fldCaption = -1,
    fldLength = 0,
    fldSize = 1,
    fldStatus = 2,
    fldFacts = 3,  // no cell: kept with the caption
    fldTrim = 4,   // no cell: kept with the caption; its mark is on the length cell
    fldPicture = 5,  // the caption's picture
};

// Both need an existing row, index counted from 0 at the top. Fields that field does not name
// keep what data held before.
void GetItemData(const QTreeWidget *list, int index, TItemField field, ltvItemData &data);
void SetItemData(QTreeWidget *list, int index, TItemField field, const ltvItemData &data);
