#include "widgets/OwnedDialog.h"

#include <QDialog>
#include <QWindow>

OwnedDialog::OwnedDialog(QDialog *dialog, QWidget *owner) : m_dialog(dialog), m_owner(owner) {}

void OwnedDialog::opened() {
    if (!m_owner)
        return;
    m_owner->setEnabled(false);
    if (m_dialog->windowHandle() && m_owner->windowHandle())
        m_dialog->windowHandle()->setTransientParent(m_owner->windowHandle());
    m_dialog->move(m_owner->frameGeometry().center() - m_dialog->rect().center());
}

void OwnedDialog::closed() {
    if (m_owner)
        m_owner->setEnabled(true);
}
