// Trimming a row: the trim dialog over the window, for the selected row, with its pictures.
#include "app/Main.h"

#include "app/MainTaskList.h"
#include "platform/Platform.h"
#include "profiles/OutputSettings.h"
#include "tasks/PictureQueue.h"
#include "tasks/TrimDialog.h"

#include <QImage>
#include <QToolButton>
#include <QTreeWidget>

TrimDialog &TMainForm::trimDialog() {
    if (!TrimForm) {
        // Two runs, one for each point: both pictures come at once when the dialog opens, and
        // each point's slider keeps to its own run, which has the clip open where it left it.
        m_trimPictures = std::make_unique<PictureQueue>(
            EncoderMakers(FEncoderPath),
            2,
            [this] {
                QMetaObject::invokeMethod(this, &TMainForm::takeTrimPictures,
                                          Qt::QueuedConnection);
            });
        TrimDialog::Links links;
        links.dialogs = &platform::dialogs();
        links.requestPicture = [this](const QString &key, const QString &file, double seconds,
                                      QSize box) {
            PictureRequest request;
            request.key = key;
            request.file = file;
            request.seconds = seconds;
            request.box = box;
            request.urgent = true;
            return m_trimPictures->request(request);
        };
        TrimForm = std::make_unique<TrimDialog>(this, std::move(links));
        connect(TrimForm.get(), &QDialog::accepted, this, [this] {
            if (m_trimRow && *m_trimRow < ltvTask->topLevelItemCount())
                m_tasks->setTrim(*m_trimRow, TrimForm->trim());
            m_trimRow.reset();
        });
        connect(TrimForm.get(), &QDialog::rejected, this, [this] { m_trimRow.reset(); });
    }
    return *TrimForm;
}

bool TMainForm::picturesIdle() const {
    return m_tasks->picturesIdle();
}

void TMainForm::takeTrimPictures() {
    if (!m_trimPictures)
        return;
    for (const MadePicture &made : m_trimPictures->take()) {
        QImage picture;
        if (made.made && picture.loadFromData(*made.made, "PNG") && TrimForm)
            TrimForm->showPicture(made.id, picture);
    }
}

void TMainForm::tbtnTrimClick() {
    // Ctrl+T comes here while the button is off too: during a job, or without rows.
    if (!tbtnTrim->isEnabled() || (TrimForm && TrimForm->isVisible()))
        return;
    const std::optional<int> row = m_tasks->rowToTrim();
    if (!row)
        return;
    const std::optional<TrimClip> clip = m_tasks->trimClip(*row, outputSettings().copying());
    if (!clip) {
        showError(tr("The play time of %1 is not known, so it cannot be trimmed.")
                      .arg(ltvTask->topLevelItem(*row)->text(0)));
        return;
    }
    m_trimRow = row;
    TrimDialog &dialog = trimDialog();
    dialog.setClip(*clip);
    dialog.show();
}
