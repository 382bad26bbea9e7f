#pragma once

#include <QString>

class QLabel;
class QWidget;

// Small helpers that the windows share when they lay out their controls.

// A label at its place, sized to its text, with its objectName.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int left, int top);

// Fonts here can be wider than the ones the layout was drawn with: a caption that would run
// into the control after it is moved left to end just before it.
void alignRightOf(QLabel *label, int controlLeft);
void alignRightOf(QLabel *label, const QWidget *control);
