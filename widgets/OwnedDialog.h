#pragma once

#include <QPointer>

class QDialog;
class QWidget;

// A dialog that is a window of its own, not a child of the window it belongs to (its owner), so
// that disabling the owner leaves the dialog usable. While the dialog shows, the owner takes no
// input; the dialog stays above the owner and opens centred on it.
//
// The dialog calls opened() from its show path, once its native window exists (its showEvent),
// and closed() from its close path. The owner may be null or go first: then there is nothing to
// disable, follow or centre on.
class OwnedDialog {
public:
    OwnedDialog(QDialog *dialog, QWidget *owner);

    QWidget *owner() const { return m_owner; }

    // Disables the owner, makes it the transient parent of the dialog's window and centres the
    // dialog on the owner's frame.
    void opened();
    // Enables the owner again.
    void closed();

private:
    QDialog *m_dialog;
    QPointer<QWidget> m_owner;
};
