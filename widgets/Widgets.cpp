/*
 * Builds named controls at fixed places and gives a fixed dialog its flags, size and font; nameBy
 * and alignRightOf fit a label to the control it captions.
 */
#include "widgets/Widgets.h"

#include "widgets/OwnedDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QPushButton *makeButton(QWidget *parent,
                        const char *name,
                        const QString &text,
                        const QRect &geometry) {
    auto *button = makeAt<QPushButton>(parent, name, text, geometry);
    // Without this, a button that gets the focus would become the default button that Enter
    // presses.
    button->setAutoDefault(false);
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int left, int top) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    // Sizes the label to its text in its current font.
    label->adjustSize();
    return label;
}

void nameBy(QLabel *label, QWidget *control) {
    label->setBuddy(control);
    QString name = label->text();
    name.remove(u'&');
    // "&Name: " becomes "Name": the mnemonic sign goes first, then the trailing colons and blanks
    // one by one.
    while (name.endsWith(u':') || name.endsWith(u' '))
        name.chop(1);
    control->setAccessibleName(name);
    if (auto *list = qobject_cast<QComboBox *>(control); list && list->lineEdit())
        list->lineEdit()->setAccessibleName(name);
}

void alignRightOf(QLabel *label, int controlLeft) {
    const int right = controlLeft - 4;
    // Only a label that overlaps is moved, and never to the right; one 40 wide ending at x 105,
    // before a control at 100, moves to x 56.
    if (label->geometry().right() > right)
        label->move(right - label->width(), label->y());
}

void alignRightOf(QLabel *label, const QWidget *control) {
    alignRightOf(label, control->x());
}

void makeFixedDialog(OwnedDialog *dialog,
                     const char *name,
                     const QString &title,
                     const QSize &clientSize,
                     DialogFont font) {
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setFixedSize(clientSize);
    switch (font) {
        case DialogFont::EightPoint: {
            QFont eightPoint = dialog->font();
            eightPoint.setPointSize(8);
            dialog->setFont(eightPoint);
            break;
        }
        case DialogFont::Owners:
            // If the owner is null or already gone, Owners leaves the dialog's font unchanged.
            if (const QWidget *owner = dialog->owner())
                dialog->setFont(owner->font());
            break;
    }
}
