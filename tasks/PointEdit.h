#pragma once

#include <QAbstractSpinBox>

#include <functional>

// A point in a clip as "hh:mm:ss.mmm": typed, or stepped a frame at a time by the arrows and the
// arrow keys (ten frames by Page Up and Page Down). A typed point counts once it is complete
// and within the clip.
class PointEdit final : public QAbstractSpinBox {
public:
    explicit PointEdit(QWidget *parent = nullptr);

    void setLength(double seconds);
    void setFrameDuration(double seconds) { m_frame = seconds; }
    double value() const { return m_value; }
    // Shows seconds, brought into the clip; tells nobody.
    void showPoint(double seconds);

    // The person moved the point, to seconds.
    std::function<void(double seconds)> moved;

    void stepBy(int steps) override;
    // Room for "00:00:00.000" and the arrows, however wide the font draws it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    // A typed point that is complete and within the clip takes effect.
    void takeTyped();

    double m_length = 0;
    double m_frame = 1.0 / 30;
    double m_value = 0;
};
