/*
 * Moves one task-list row's parts to and from an ltvItemData record. The texts sit in columns 0 to
 * 3, the probe's facts and the trim ride as data roles on the caption cell, and the trim mark and
 * the clip's picture are icons. GetItemData and SetItemData take the same field selector and copy
 * either the named part or all of them. SetItemData then rebuilds the caption cell's accessible
 * text from what the row holds.
 */
#include "tasks/ItemData.h"

#include "tasks/TimeText.h"

#include <QCoreApplication>
#include <QIcon>
#include <QTreeWidget>

namespace {

// Column 0 shows the caption; cells 0..2 are columns 1..3.
constexpr int kCaptionColumn = 0;
// The probe's facts ride with the caption.
constexpr int kFactsRole = Qt::UserRole;
// The role right after the facts, also on the caption cell.
constexpr int kTrimRole = Qt::UserRole + 1;
// fldLength 0 maps to column 1 and fldStatus 2 to column 3; fldFacts, fldTrim and fldPicture have
// no cell of their own.
int columnOfCell(int cell) {
    return cell + 1;
}

}  // namespace

// A field outside the selector leaves its member of data untouched.
void GetItemData(const QTreeWidget *list, int index, TItemField field, ltvItemData &data) {
    const QTreeWidgetItem *row = list->topLevelItem(index);
    Q_ASSERT(row);
    if (field == fldAll || field == fldCaption)
        data.InputFile = row->text(kCaptionColumn);
    if (field == fldAll || field == fldLength) {
        data.LengthText = row->text(columnOfCell(fldLength));
        // The seconds are derived again on every read; a length text that is not a time text gives
        // none.
        const Result<double> seconds = TimeTextToSeconds(data.LengthText);
        data.LengthSeconds = seconds ? std::optional(*seconds) : std::nullopt;
    }
    if (field == fldAll || field == fldSize)
        data.SizeText = row->text(columnOfCell(fldSize));
    if (field == fldAll || field == fldStatus)
        data.Status = row->text(columnOfCell(fldStatus));
    if (field == fldAll || field == fldFacts) {
        // SetItemData stores an empty QVariant for none, which this reads back as none.
        const QVariant facts = row->data(kCaptionColumn, kFactsRole);
        data.Facts = facts.canConvert<InputFacts>() ? std::optional(facts.value<InputFacts>())
                                                    : std::nullopt;
    }
    if (field == fldAll || field == fldTrim) {
        const QVariant trim = row->data(kCaptionColumn, kTrimRole);
        data.Trim =
            trim.canConvert<ClipTrim>() ? std::optional(trim.value<ClipTrim>()) : std::nullopt;
    }
    if (field == fldAll || field == fldPicture)
        data.Picture = row->icon(kCaptionColumn);
}

void SetItemData(QTreeWidget *list, int index, TItemField field, const ltvItemData &data) {
    QTreeWidgetItem *row = list->topLevelItem(index);
    Q_ASSERT(row);
    if (field == fldAll || field == fldCaption)
        row->setText(kCaptionColumn, data.InputFile);
    if (field == fldAll || field == fldLength)
        row->setText(columnOfCell(fldLength), data.LengthText);
    if (field == fldAll || field == fldSize)
        row->setText(columnOfCell(fldSize), data.SizeText);
    if (field == fldAll || field == fldStatus)
        row->setText(columnOfCell(fldStatus), data.Status);
    if (field == fldAll || field == fldFacts)
        row->setData(kCaptionColumn, kFactsRole,
                     data.Facts ? QVariant::fromValue(*data.Facts) : QVariant());
    if (field == fldAll || field == fldTrim) {
        row->setData(kCaptionColumn, kTrimRole,
                     data.Trim ? QVariant::fromValue(*data.Trim) : QVariant());
        // Small beside the time, whatever size the list gives the clips' pictures: an icon of
        // one small picture is never drawn larger than it is.
        static const QIcon kMark(QIcon(QStringLiteral(":/pictures/trim.svg")).pixmap(16, 16));
        // The trim mark goes on the length cell, not the caption, and it is removed when the trim
        // is cleared.
        row->setIcon(columnOfCell(fldLength), data.Trim ? kMark : QIcon());
    }
    if (field == fldAll || field == fldPicture)
        row->setIcon(kCaptionColumn, data.Picture);
    // A screen reader reads the row's first cell as the whole row: its file, play time, size and
    // status.
    const QString size = row->text(columnOfCell(fldSize));
    row->setData(kCaptionColumn, Qt::AccessibleTextRole,
                 QCoreApplication::translate("ltvItemData", "%1, play time %2, size %3, %4")
                     .arg(row->text(kCaptionColumn), row->text(columnOfCell(fldLength)),
                          size == QLatin1String("x")
                              ? QCoreApplication::translate("ltvItemData", "no picture")
                              : size,
                          row->text(columnOfCell(fldStatus))));
}
