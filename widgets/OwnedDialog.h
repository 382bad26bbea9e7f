#pragma once

#include <QDialog>
#include <QPointer>

class QHideEvent;
class QShowEvent;
class QWidget;

// A dialog that is a window of its own, not a child of the window it belongs to (its owner), so
// that disabling the owner leaves the dialog usable. While the dialog shows, the owner takes no
// input; the dialog stays above the owner and opens centred on it, each time it shows.
//
// A dialog derives from it and keeps to what it does itself in FormShow and FormClose. The owner
// may be null or go first: then there is nothing to disable, follow or centre on.
class OwnedDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OwnedDialog)

public:
    ~OwnedDialog() override;

    QWidget *owner() const { return m_owner; }

protected:
    explicit OwnedDialog(QWidget *owner);

    // Each showing, once the owner is disabled and the dialog placed over it.
    virtual void FormShow() {}
    // Each closing, whichever way (OK, Cancel, Escape, the title bar, hide()), before the owner is
    // enabled again.
    virtual void FormClose() {}

    // Only the program's own showing and hiding count: the window system's (minimising, a
    // desktop switch) is no opening or closing.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Disables the owner, makes it the transient parent of the dialog's window (which exists by
    // the show event) and centres the dialog on the owner's frame.
    void opened();
    void closed();

    QPointer<QWidget> m_owner;
};
