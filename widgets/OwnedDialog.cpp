/*
 * Treats only the dialog's own showing and hiding as opening and closing. The owner is disabled
 * and the dialog is centred on it before FormShow, and FormClose runs before the owner is enabled
 * again.
 */
#include "widgets/OwnedDialog.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QWindow>

// No parent: a child would be disabled together with the owner.
OwnedDialog::OwnedDialog(QWidget *owner) : QDialog(nullptr), m_owner(owner) {}

OwnedDialog::~OwnedDialog() = default;

void OwnedDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    opened();
    FormShow();
}

void OwnedDialog::hideEvent(QHideEvent *event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    FormClose();
    closed();
}

void OwnedDialog::opened() {
    if (!m_owner)
        return;
    m_owner->setEnabled(false);
    if (windowHandle() && m_owner->windowHandle())
        windowHandle()->setTransientParent(m_owner->windowHandle());
    // Matches the centres: a 300 by 200 dialog over an owner frame centred at 500,350 moves to
    // 351,251.
    move(m_owner->frameGeometry().center() - rect().center());
}

void OwnedDialog::closed() {
    if (m_owner)
        m_owner->setEnabled(true);
}
