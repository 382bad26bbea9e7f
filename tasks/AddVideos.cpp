#include "tasks/AddVideos.h"

#include "base/RowStatus.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "tasks/AddRules.h"
#include "tasks/AddingProgress.h"
#include "tasks/ItemData.h"
#include "tasks/Probe.h"
#include "tasks/ProbeQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSet>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>

namespace {

// Rows are added for at most this long before the window handles its events again: well below
// what a person notices as a window that does not react.
constexpr qint64 kSliceMs = 20;

// Why a file could not be probed. The user is shown what the row's play time says, as ever; the
// probe's own reason (no such file, a folder, not readable, not a media file) is logged here.
Q_LOGGING_CATEGORY(lcProbe, "splicora.probe")

}  // namespace

VideoAdder::VideoAdder(QTreeWidget *list, QWidget *welcomePanel, QWidget *owner, ErrorBox showError)
    : m_list(list),
      m_welcomePanel(welcomePanel),
      m_owner(owner),
      m_showError(std::move(showError)) {}

QSet<QString> VideoAdder::listedPaths() const {
    QSet<QString> paths;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        ltvItemData row;
        GetItemData(m_list, i, fldCaption, row);
        paths.insert(row.InputFile);
    }
    return paths;
}

VideoAdder::Outcome VideoAdder::addRow(const QString &fileName,
                                       bool listed,
                                       const std::function<Result<ProbeAnswer>()> &probe,
                                       QList<LeftOutFile> &leftOut) {
    if (listed) {
        const auto answer = platform::dialogs().message(
            m_owner, QCoreApplication::translate("VideoAdder", "Already Listed"),
            QCoreApplication::translate("VideoAdder",
                                        "This file has been added to the Task List already. Are "
                                        "you sure to add it again?"),
            platform::Dialogs::Icon::Question, platform::Dialogs::Buttons::YesNo,
            platform::Dialogs::Button::Yes);
        if (answer != platform::Dialogs::Button::Yes)
            return Outcome::Declined;
    }

    auto *item = new QTreeWidgetItem(QStringList{fileName, QString(), QString(), QString()});
    m_list->addTopLevelItem(item);
    const Result<ProbeAnswer> answer = probe();
    if (!answer)
        qCWarning(lcProbe, "%s", qUtf8Printable(answer.error()));
    const Result<ProbedRow> probed = RowFromProbe(answer);
    if (!probed) {
        leftOut.append({fileName, probed.error()});
        // No row without its cells: the row of a file that cannot be read goes again.
        delete item;
        return Outcome::Failed;
    }
    const ltvItemData data{
        fileName, probed->lengthText, probed->sizeText, status::shown(status::OK),
        {},       probed->facts};
    SetItemData(m_list, m_list->topLevelItemCount() - 1, fldAll, data);
    return Outcome::Added;
}

void VideoAdder::reportLeftOut(const QList<LeftOutFile> &leftOut) {
    if (!leftOut.isEmpty())
        m_showError(LeftOutMessage(leftOut));
}

bool VideoAdder::AddFile(const QString &fileName) {
    m_welcomePanel->hide();
    QList<LeftOutFile> leftOut;
    const Outcome outcome = addRow(fileName, IsAlreadyListed(listedPaths(), fileName),
                                   [&] { return ProbeMedia(fileName); }, leftOut);
    reportLeftOut(leftOut);
    return outcome != Outcome::Failed;
}

QStringList VideoAdder::FolderVideos(const QString &folder, const QString &inputMask) {
    const QString base = platform::IncludeBackslash(folder);
    QStringList files;
    for (const QString &name : platform::ListFilesByMask(folder, inputMask))
        files.append(base + name);
    return files;
}

bool VideoAdder::AddDirectory(const QString &folder, const QString &inputMask) {
    return AddFiles(FolderVideos(folder, inputMask));
}

bool VideoAdder::AddFiles(const QStringList &fileNames) {
    if (fileNames.isEmpty())
        return true;
    struct Adding {
        bool &adding;
        explicit Adding(bool &flag) : adding(flag) { adding = true; }
        ~Adding() { adding = false; }
    } adding(m_adding);
    m_cancel = false;

    ProbeQueue probes(fileNames, ProbeQueue::defaultWorkers());
    AddingProgress progress(m_owner, static_cast<int>(fileNames.size()), m_progressDelay);
    // Until the progress shows and keeps the window from taking commands, mouse and keys wait:
    // a click meant for the list must not start another add, or a job, halfway through this one.
    const auto input = [&progress] {
        return progress.shown() ? platform::UserInput::Handle : platform::UserInput::Defer;
    };

    // Only this add changes the list meanwhile, so the listed paths are collected once.
    QSet<QString> listed = listedPaths();
    QList<LeftOutFile> leftOut;
    // The window handles its events once per slice, not once per row: painting the list after
    // each row would take the window's thread more time than adding the rows. Between two slices
    // it adds the rows whose answers are in, and otherwise waits for the next answer.
    // What is waiting is handled before the first row, as between any two slices.
    platform::handleEvents(input());
    QElapsedTimer slice;
    slice.start();
    bool finished = true;
    for (int next = 0; next < fileNames.size();) {
        if (m_cancel || progress.cancelled()) {
            finished = false;
            break;
        }
        const qint64 left = std::max<qint64>(0, kSliceMs - slice.elapsed());
        if (const std::optional<Result<ProbeAnswer>> answer =
                probes.answer(next, std::chrono::milliseconds(left))) {
            const QString &fileName = fileNames.at(next);
            m_welcomePanel->hide();
            const Outcome outcome = addRow(fileName, IsAlreadyListed(listed, fileName),
                                           [&] { return *answer; }, leftOut);
            if (outcome == Outcome::Added)
                listed.insert(fileName);
            ++next;
            progress.setDone(next, fileName);
        }
        if (slice.hasExpired(kSliceMs)) {
            platform::handleEvents(input());
            slice.restart();
        }
    }
    // The files left out so far are named once the progress is gone, also after Cancel; not when
    // the window is closing.
    progress.finish();
    if (!m_cancel)
        reportLeftOut(leftOut);
    return finished;
}
