// Trimming a row: the trim dialog over the window, for the selected row, with its pictures.
#include "app/Main.h"

#include "app/MainTaskList.h"
#include "platform/Platform.h"
#include "profiles/OutputSettings.h"
#include "tasks/TrimDialog.h"

#include <QToolButton>
#include <QTreeWidget>

TrimDialog &TMainForm::trimDialog() {
    if (!TrimForm) {
        TrimDialog::Links links;
        links.dialogs = &platform::dialogs();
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
