#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class OwnedDialog;
class QLabel;
class QPushButton;

// Small helpers that the windows share when they lay out their controls.

// A control of type W in parent, with its objectName: the name the window's code and its tests
// find it by.
template <typename W>
W *makeNamed(QWidget *parent, const char *name) {
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The same at its place and size.
template <typename W>
W *makeAt(QWidget *parent, const char *name, const QRect &geometry) {
    W *widget = makeNamed<W>(parent, name);
    widget->setGeometry(geometry);
    return widget;
}

// A control that shows a text of its own (a button, a check or radio box, a group box's title),
// at its place and size.
template <typename W>
W *makeAt(QWidget *parent, const char *name, const QString &text, const QRect &geometry) {
    auto *widget = new W(text, parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// A dialog's push button at its place. Enter presses no button just because it has the focus.
QPushButton *makeButton(QWidget *parent,
                        const char *name,
                        const QString &text,
                        const QRect &geometry);

// A label at its place, sized to its text, with its objectName.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int left, int top);

// The label names control: for the keyboard (its buddy) and for a screen reader (the control's
// accessible name, the label's text without "&" and without the ":" and blanks at its end). An
// editable list's typing field gets the same name.
void nameBy(QLabel *label, QWidget *control);

// Fonts here can be wider than the ones the layout was drawn with: a caption that would run
// into the control after it is moved left to end just before it.
void alignRightOf(QLabel *label, int controlLeft);
void alignRightOf(QLabel *label, const QWidget *control);

// The font a fixed dialog draws with.
enum class DialogFont {
    // The platform's at 8 points, as the main window has it: the platform has no MS Sans Serif.
    EightPoint,
    // The owner's, whatever it is; without an owner the dialog keeps its own.
    Owners,
};

// A dialog drawn at one size: its objectName, title and client size, which the user cannot
// change; a title bar with the close button and no minimise or maximise box; its font. Before its
// controls are made, since labels take their sizes from the font.
void makeFixedDialog(OwnedDialog *dialog,
                     const char *name,
                     const QString &title,
                     const QSize &clientSize,
                     DialogFont font);
