// The task list's rows as clips: the part of each that the joining keeps, and its picture, made
// by the encoder beside the window.
#include "app/MainTaskList.h"

#include "tasks/ItemData.h"
#include "tasks/TimeText.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <cmath>
#include <optional>

// --- Trimming ----------------------------------------------------------------------------------

std::optional<int> MainTaskList::rowToTrim() const {
    QTreeWidget *list = m_links.list;
    if (QTreeWidgetItem *current = list->currentItem(); current && current->isSelected())
        return list->indexOfTopLevelItem(current);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->isSelected())
            return row;
    }
    return std::nullopt;
}

std::optional<TrimClip> MainTaskList::trimClip(int row, bool copy) const {
    ltvItemData data;
    GetItemData(m_links.list, row, fldAll, data);
    const std::optional<double> length = data.Trim ? data.Trim->length : data.LengthSeconds;
    if (!length || *length <= 0)
        return std::nullopt;
    TrimClip clip;
    clip.file = data.InputFile;
    clip.length = *length;
    clip.frameRate = data.Facts && data.Facts->frameRate ? *data.Facts->frameRate : 0;
    clip.trim = data.Trim;
    clip.copy = copy;
    return clip;
}

void MainTaskList::setTrim(int row, const std::optional<ClipTrim> &trim) {
    ltvItemData data;
    GetItemData(m_links.list, row, fldAll, data);
    const std::optional<double> length = data.Trim ? data.Trim->length : data.LengthSeconds;
    if (!length)
        return;
    data.Trim = trim;
    data.LengthText = SecondsToTimeText(trim ? trim->span() : *length);
    SetItemData(m_links.list, row, fldLength, data);
    SetItemData(m_links.list, row, fldTrim, data);
    // A copy of the clip starts at the key frame at or before the start: the note names it.
    if (trim && trim->cutsStart() && !trim->keyFrame) {
        PictureRequest request;
        request.kind = PictureRequest::Kind::KeyFrame;
        request.key = QStringLiteral("keyframe:") + data.InputFile;
        request.file = data.InputFile;
        request.seconds = trim->start;
        request.urgent = true;
        m_pictures->request(request);
    }
    UpdateRowNotes();
}

// --- Pictures ----------------------------------------------------------------------------------

void MainTaskList::pausePictures(bool paused) {
    m_pictures->setPaused(paused);
}

bool MainTaskList::picturesIdle() const {
    return m_pictures->idle() && !m_takePosted;
}

void MainTaskList::requestPictures() {
    // A row without a picture was never asked for: one that was bears an empty one meanwhile.
    QTreeWidget *list = m_links.list;
    // Until it comes, an empty picture keeps the captions in line.
    static const QIcon kEmpty = [] {
        QPixmap empty(kRowPicture);
        empty.fill(Qt::transparent);
        return QIcon(empty);
    }();
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        ltvItemData data;
        GetItemData(list, row, fldPicture, data);
        if (!data.Picture.isNull())
            continue;
        data.Picture = kEmpty;
        SetItemData(list, row, fldPicture, data);
        for (const TItemField field : {fldCaption, fldLength, fldFacts, fldTrim})
            GetItemData(list, row, field, data);
        if (data.Facts && data.Facts->lengthFromStamps()) {
            PictureRequest request;
            request.kind = PictureRequest::Kind::Length;
            request.key = QStringLiteral("length:") + data.InputFile;
            request.file = data.InputFile;
            m_pictures->request(request);
        }
        if (!data.Facts || !data.Facts->hasPictures)
            continue;
        const double length = data.Trim ? data.Trim->length : data.LengthSeconds.value_or(0);
        PictureRequest request;
        request.key = data.InputFile;
        request.file = data.InputFile;
        request.seconds = length / 10;
        request.box = kRowPicture;
        m_pictures->request(request);
    }
}

bool MainTaskList::takeLength(const QString &file, double length) {
    // The container's play time came from stamps that jump: the clip plays as long as the
    // encoder will convert it, and the job plans its bars, its time and its space by that.
    QTreeWidget *list = m_links.list;
    bool changed = false;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        ltvItemData data;
        GetItemData(list, row, fldAll, data);
        // A trimmed row keeps the points it was given, within the length it had then.
        if (data.InputFile != file || data.Trim)
            continue;
        data.LengthText = SecondsToTimeText(length);
        SetItemData(list, row, fldLength, data);
        changed = true;
    }
    return changed;
}

void MainTaskList::takePictures() {
    m_takePosted = false;
    QTreeWidget *list = m_links.list;
    bool notes = false;
    for (const MadePicture &made : m_pictures->take()) {
        if (!made.made)
            continue;  // the row keeps its empty picture; its clip says what is wrong at Start
        const PictureRequest &request = made.request;
        if (request.kind == PictureRequest::Kind::KeyFrame) {
            const std::optional<double> keyFrame = KeyFrameFromAnswer(*made.made);
            for (int row = 0; keyFrame && row < list->topLevelItemCount(); ++row) {
                ltvItemData data;
                GetItemData(list, row, fldAll, data);
                if (data.InputFile != request.file || !data.Trim ||
                    std::abs(data.Trim->start - request.seconds) > 0.0005)
                    continue;
                data.Trim->keyFrame = keyFrame;
                SetItemData(list, row, fldTrim, data);
                notes = true;
            }
            continue;
        }
        if (request.kind == PictureRequest::Kind::Length) {
            if (const std::optional<double> length = DamagedStampsLength(*made.made))
                notes |= takeLength(request.file, *length);
            continue;
        }
        QImage image;
        if (!image.loadFromData(*made.made, "PNG"))
            continue;
        // Centred in the box, so that every caption starts at the same place.
        QPixmap picture(kRowPicture);
        picture.fill(Qt::transparent);
        {
            const QImage fitted = image.scaled(kRowPicture, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation);
            QPainter painter(&picture);
            painter.drawImage((kRowPicture.width() - fitted.width()) / 2,
                              (kRowPicture.height() - fitted.height()) / 2, fitted);
        }
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            ltvItemData data;
            GetItemData(list, row, fldCaption, data);
            if (data.InputFile != request.file)
                continue;
            data.Picture = QIcon(picture);
            SetItemData(list, row, fldPicture, data);
        }
    }
    if (notes)
        UpdateRowNotes();
}
