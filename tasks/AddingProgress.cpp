#include "tasks/AddingProgress.h"

#include "platform/Paths.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The label and the bar change at most this often: a thousand texts a second are not read.
constexpr qint64 kRefreshMs = 50;

}  // namespace

AddingProgress::AddingProgress(QWidget *owner, int files, std::chrono::milliseconds delay)
    : QDialog(owner), m_files(files) {
    setObjectName(QStringLiteral("AddingProgress"));
    setWindowTitle(tr("Adding Videos"));
    setWindowModality(Qt::WindowModal);

    labAdding = makeNamed<QLabel>(this, "labAdding");
    pgbAdding = makeNamed<QProgressBar>(this, "pgbAdding");
    pgbAdding->setRange(0, std::max(1, files));
    btnCancelAdding = makeNamed<QPushButton>(this, "btnCancelAdding");
    btnCancelAdding->setText(tr("Cancel"));
    connect(btnCancelAdding, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { m_cancelled = true; });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancelAdding);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labAdding);
    layout->addWidget(pgbAdding);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    showDone();

    QTimer::singleShot(delay, this, &AddingProgress::showUp);
}

void AddingProgress::setDone(int done, const QString &file) {
    m_done = done;
    m_file = file;
    if (m_shown && (done == m_files || m_sinceShown.hasExpired(kRefreshMs))) {
        showDone();
        m_sinceShown.restart();
    }
}

void AddingProgress::finish() {
    m_over = true;
    hide();
}

void AddingProgress::showUp() {
    if (m_cancelled || m_over)
        return;
    m_due = true;
    // A message in front of the window (a question about a listed file, say) keeps its clicks
    // and keys: shown over it, this window-modal progress would block it until cancelled. The
    // progress comes once the message is answered.
    if (const QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        QTimer::singleShot(kRefreshMs, this, &AddingProgress::showUp);
        return;
    }
    m_shown = true;
    m_sinceShown.start();
    showDone();
    show();
}

void AddingProgress::showDone() {
    labAdding->setText(m_file.isEmpty() ? tr("Adding %1 videos...").arg(m_files)
                                        : tr("Adding %1 of %2: %3")
                                              .arg(m_done)
                                              .arg(m_files)
                                              .arg(platform::ExtractFileName(m_file)));
    pgbAdding->setValue(m_done);
}
