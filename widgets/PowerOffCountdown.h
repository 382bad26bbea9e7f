#pragma once

#include <QDialog>
#include <QString>

#include <chrono>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The last chance to keep the computer on after a job: counts down, then closes as accepted.
// Cancel, Escape and the title bar's close button close it as rejected.
class PowerOffCountdown final : public QDialog {
    Q_OBJECT

public:
    // One count every second; a test passes a shorter second.
    PowerOffCountdown(QWidget *owner,
                      int seconds,
                      std::chrono::milliseconds second = std::chrono::seconds(1));

    // What the dialog says with seconds left.
    static QString text(int seconds);

    int remaining() const { return m_remaining; }

    QLabel *labCountdown = nullptr;
    QProgressBar *pgbCountdown = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tick();
    void showRemaining();

    QTimer *m_timer;
    int m_remaining;
};
