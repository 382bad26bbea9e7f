#include "tasks/AddVideos.h"

#include "base/RowStatus.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "tasks/AddRules.h"
#include "tasks/ItemData.h"
#include "tasks/Probe.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <QWidget>

VideoAdder::VideoAdder(QTreeWidget *list, QWidget *welcomePanel, QWidget *owner, ErrorBox showError)
    : m_list(list),
      m_welcomePanel(welcomePanel),
      m_owner(owner),
      m_showError(std::move(showError)) {}

QStringList VideoAdder::captions() const {
    QStringList result;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        ltvItemData row;
        GetItemData(m_list, i, fldCaption, row);
        result.append(row.InputFile);
    }
    return result;
}

bool VideoAdder::AddFile(const QString &fileName) {
    m_welcomePanel->hide();
    if (IsAlreadyListed(captions(), fileName)) {
        const auto answer = platform::dialogs().message(
            m_owner, QCoreApplication::translate("VideoAdder", "Already Listed"),
            QCoreApplication::translate("VideoAdder",
                                        "This file has been added to the Task List already. Are "
                                        "you sure to add it again?"),
            platform::Dialogs::Icon::Question, platform::Dialogs::Buttons::YesNo,
            platform::Dialogs::Button::Yes);
        if (answer != platform::Dialogs::Button::Yes)
            return true;
    }

    auto *item = new QTreeWidgetItem(QStringList{fileName, QString(), QString(), QString()});
    m_list->addTopLevelItem(item);
    const Result<ProbedRow> probed = RowFromProbe(ProbeMedia(fileName));
    if (!probed) {
        m_showError(probed.error());
        // No row without its cells: the row of a file that cannot be read goes again.
        delete item;
        return false;
    }
    const ltvItemData data{fileName, probed->lengthText, probed->sizeText, status::OK,
                           0,        probed->facts};
    SetItemData(m_list, m_list->topLevelItemCount() - 1, fldAll, data);
    return true;
}

bool VideoAdder::AddDirectory(const QString &folder, const QString &inputMask) {
    const QString base = platform::IncludeBackslash(folder);
    for (const QString &name : platform::ListFilesByMask(folder, inputMask)) {
        platform::pumpMessages();
        if (!AddFile(base + name))
            return false;
    }
    return true;
}

bool VideoAdder::AddFiles(const QStringList &fileNames) {
    for (const QString &name : fileNames) {
        if (!AddFile(name))
            return false;
    }
    return true;
}
