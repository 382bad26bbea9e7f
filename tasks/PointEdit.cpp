/*
 * Edits a point in seconds, shown with PointText and read back with PointFromText. Every change of
 * m_value goes through showPoint, which keeps it within 0 to m_length; this covers setLength,
 * arrow steps and typed input. Each arrow step moves the point by m_frame and reports it through
 * moved. Typed text is checked by validate while the person types and applied by takeTyped when
 * editing finishes, which reports only a real change.
 */
#include "tasks/PointEdit.h"

#include "tasks/Trim.h"

#include <QLineEdit>

#include <algorithm>

PointEdit::PointEdit(QWidget *parent) : QAbstractSpinBox(parent) {
    setAccelerated(true);
    // On text that is left invalid, the box goes back to the last value, and fixup writes that
    // value's text.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    lineEdit()->setText(PointText(0));
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { takeTyped(); });
}

QSize PointEdit::sizeHint() const {
    QSize hint = QAbstractSpinBox::sizeHint();
    // The text, the frame's and the text's margins, and the arrows' column.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("00:00:00.000 "));
    hint.setWidth(std::max(hint.width(), text + 2 * hint.height() + 8));
    return hint;
}

QSize PointEdit::minimumSizeHint() const {
    return sizeHint();
}

void PointEdit::setLength(double seconds) {
    // A shorter length pulls the present point inside it straight away.
    m_length = std::max(0.0, seconds);
    showPoint(m_value);
}

void PointEdit::showPoint(double seconds) {
    m_value = std::clamp(seconds, 0.0, m_length);
    lineEdit()->setText(PointText(m_value));
}

void PointEdit::stepBy(int steps) {
    showPoint(m_value + steps * m_frame);
    if (moved)
        moved(m_value);
}

QValidator::State PointEdit::validate(QString &input, int &) const {
    const Result<double> point = PointFromText(input);
    // Half a millisecond of slack lets a point that reads the same as the length in milliseconds
    // count as within the clip.
    if (point && *point <= m_length + 0.0005)
        return QValidator::Acceptable;
    // Digits, colons and a point may still become one.
    for (const QChar c : input) {
        // Any character outside digits, colons, points and spaces is refused as it is typed.
        if (!c.isDigit() && c != u':' && c != u'.' && c != u' ')
            return QValidator::Invalid;
    }
    return QValidator::Intermediate;
}

void PointEdit::fixup(QString &input) const {
    input = PointText(m_value);
}

QAbstractSpinBox::StepEnabled PointEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (m_value > 0)
        enabled |= StepDownEnabled;
    if (m_value < m_length)
        enabled |= StepUpEnabled;
    return enabled;
}

void PointEdit::takeTyped() {
    const Result<double> point = PointFromText(lineEdit()->text());
    // Text that does not parse, or that lies beyond the clip, is replaced by the present point's
    // text.
    if (!point || *point > m_length + 0.0005) {
        showPoint(m_value);
        return;
    }
    const double before = m_value;
    showPoint(*point);
    if (m_value != before && moved)
        moved(m_value);
}
