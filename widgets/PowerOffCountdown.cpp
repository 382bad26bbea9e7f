/*
 * Counts down on a timer that starts when the dialog shows, and accepts the dialog when the count
 * reaches zero; closing it sooner rejects it. The constructor builds the controls and shows the
 * starting count, showEvent starts the timer, tick steps the count, and showRemaining updates the
 * label and the bar.
 */
#include "widgets/PowerOffCountdown.h"

#include "widgets/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

PowerOffCountdown::PowerOffCountdown(QWidget *owner, int seconds, std::chrono::milliseconds second)
    : QDialog(owner), m_timer(new QTimer(this)), m_remaining(std::max(0, seconds)) {
    setObjectName(QStringLiteral("PowerOffCountdown"));
    setWindowTitle(tr("Turn Off"));
    setModal(true);

    labCountdown = makeNamed<QLabel>(this, "labCountdown");
    labCountdown->setWordWrap(true);
    pgbCountdown = makeNamed<QProgressBar>(this, "pgbCountdown");
    // At least 0..1: a 0..0 range would make QProgressBar show a busy indicator instead of an
    // empty bar.
    pgbCountdown->setRange(0, std::max(1, m_remaining));
    pgbCountdown->setTextVisible(false);
    btnCancel = makeNamed<QPushButton>(this, "btnCancel");
    btnCancel->setText(tr("Cancel"));
    // Enter, too, keeps the computer on: a key pressed by habit must not turn it off.
    btnCancel->setDefault(true);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labCountdown);
    layout->addWidget(pgbCountdown);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    m_timer->setObjectName(QStringLiteral("timerCountdown"));
    m_timer->setInterval(second);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PowerOffCountdown::tick);
    showRemaining();
}

QString PowerOffCountdown::text(int seconds) {
    return seconds == 1 ? tr("The joining is complete. The computer will turn off in 1 second.")
                        : tr("The joining is complete. The computer will turn off in %1 seconds.")
                              .arg(seconds);
}

void PowerOffCountdown::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    btnCancel->setFocus();
    // Accepting is queued rather than done inside the show event, so the dialog finishes showing
    // before it closes.
    if (m_remaining == 0)
        QTimer::singleShot(0, this, &QDialog::accept);
    else if (!m_timer->isActive())
        m_timer->start();
}

void PowerOffCountdown::tick() {
    m_remaining = std::max(0, m_remaining - 1);
    showRemaining();
    if (m_remaining == 0) {
        m_timer->stop();
        accept();
    }
}

void PowerOffCountdown::showRemaining() {
    // The label changes before the bar, so a valueChanged handler already reads the new text.
    labCountdown->setText(text(m_remaining));
    pgbCountdown->setValue(m_remaining);
}
