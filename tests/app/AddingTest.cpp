// Adding many videos in the real main window: the files are probed while the window goes on, the
// rows come in the order and by the rules of adding one file at a time, and Cancel (or closing
// the window) keeps the rows added so far.
#include "app/Main.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"
#include "../common/Watcher.h"
#include "base/RowStatus.h"
#include "tasks/AddRules.h"
#include "tasks/AddingProgress.h"
#include "tasks/ItemData.h"
#include "tasks/Probe.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

using Button = platform::Dialogs::Button;

class AddingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_media.isValid()); }

    // count names in a fresh folder, each a link to one short clip, in name order.
    QStringList folderOfClips(const QString &folder, int count) {
        QDir().mkpath(m_media.filePath(folder));
        QStringList files;
        for (int i = 1; i <= count; ++i) {
            const QString file = m_media.filePath(
                QStringLiteral("%1/clip%2.mp4").arg(folder).arg(i, 4, 10, QChar('0')));
            EXPECT_EQ(::link(QFile::encodeName(media::withoutSound()).constData(),
                             QFile::encodeName(file).constData()),
                      0)
                << file.toStdString();
            files.append(file);
        }
        return files;
    }

    static QStringList captions(const TMainForm &form) {
        QStringList result;
        for (int i = 0; i < form.ltvTask->topLevelItemCount(); ++i)
            result.append(form.ltvTask->topLevelItem(i)->text(0));
        return result;
    }

    fake::Platform m_fakes;
    AppFolder m_appFolder;
    QTemporaryDir m_media;
};

struct CancelCase {
    const char *name;
    std::function<void(TMainForm &, AddingProgress &)> cancel;
    bool windowStays;
};

std::ostream &operator<<(std::ostream &os, const CancelCase &c) {
    return os << c.name;
}

class AddingCancelTest : public AddingTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(AddingCancelTest, KeepsTheRowsAddedSoFarInOrder) {
    const CancelCase &c = GetParam();
    constexpr int kFiles = 1000;
    const QStringList files = folderOfClips("many", kFiles);
    auto form = std::make_unique<TMainForm>(m_appFolder.path(), QStringList());
    form->show();
    form->setAddingProgressDelay(std::chrono::milliseconds(0));

    int rowsAtCancel = -1;
    QString label;
    bool windowBlocked = false;
    Watcher canceller([&] {
        auto *progress = form->findChild<AddingProgress *>();
        // Once its bar has moved: the label names a file by then.
        if (!progress || !progress->isVisible() || progress->pgbAdding->value() < 10)
            return false;
        label = progress->labAdding->text();
        // While it shows, the window takes no other command.
        windowBlocked = progress->isModal() && form->windowHandle() &&
                        QGuiApplication::modalWindow() == progress->windowHandle();
        EXPECT_EQ(progress->pgbAdding->maximum(), kFiles);
        rowsAtCancel = form->ltvTask->topLevelItemCount();
        c.cancel(*form, *progress);
        return true;
    });
    EXPECT_FALSE(form->AddDirectory(m_media.filePath("many")));
    ASSERT_TRUE(canceller.fired()) << "adding was over before it could be cancelled";

    EXPECT_TRUE(
        QRegularExpression("^Adding \\d+ of 1000: clip\\d{4}\\.mp4$").match(label).hasMatch())
        << label.toStdString();
    EXPECT_TRUE(windowBlocked);
    // Not one row after the cancel, and every row before it whole and in the folder's order.
    const QStringList rows = captions(*form);
    EXPECT_EQ(rows.size(), rowsAtCancel);
    EXPECT_LT(rows.size(), kFiles);
    EXPECT_EQ(rows, files.mid(0, rows.size()));
    const Result<ProbedRow> alone = RowFromProbe(ProbeMedia(files[0]));
    ASSERT_TRUE(alone);
    for (int i = 0; i < form->ltvTask->topLevelItemCount(); ++i) {
        ltvItemData row;
        GetItemData(form->ltvTask, i, fldAll, row);
        ASSERT_EQ(row.LengthText, alone->lengthText) << i;
        ASSERT_EQ(row.SizeText, "176x144") << i;
        ASSERT_EQ(row.Status, status::OK) << i;
    }
    EXPECT_TRUE(m_fakes.dialogs->messages.empty());
    EXPECT_EQ(form->findChild<AddingProgress *>(), nullptr) << "the progress goes with the add";
    EXPECT_EQ(form->isVisible(), c.windowStays);
}

const CancelCase kCancels[] = {
    {"CancelButton",
     [](TMainForm &, AddingProgress &p) { QTest::mouseClick(p.btnCancelAdding, Qt::LeftButton); },
     true},
    {"Escape", [](TMainForm &, AddingProgress &p) { QTest::keyClick(&p, Qt::Key_Escape); }, true},
    {"WindowClosed", [](TMainForm &form, AddingProgress &) { form.close(); }, false},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         AddingCancelTest,
                         testing::ValuesIn(kCancels),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AddingTest, AFolderAsksAboutListedFilesInItsOrder) {
    const QStringList files = folderOfClips("dir", 4);
    auto form = std::make_unique<TMainForm>(m_appFolder.path(), QStringList{files[2], files[0]});
    ASSERT_EQ(captions(*form), QStringList({files[2], files[0]}));
    // The first listed file met is the first of the folder: No; then the third: Yes.
    m_fakes.dialogs->answers = {Button::No, Button::Yes};
    EXPECT_TRUE(form->AddDirectory(m_media.filePath("dir")));
    EXPECT_EQ(captions(*form), QStringList({files[2], files[0], files[1], files[2], files[3]}));
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 2u);
    EXPECT_EQ(m_fakes.dialogs->messages[0].caption, "Already Listed");
    EXPECT_TRUE(m_fakes.dialogs->answers.empty());
}

TEST_F(AddingTest, ADroppedFolderAndFilesGoInOneAddThatGoesOnPastAnUnreadableFile) {
    const QStringList folder = folderOfClips("dir", 3);
    const QString loose = m_media.filePath("loose.mp4");
    ASSERT_TRUE(QFile::copy(media::withoutSound(), loose));
    const QString broken = m_media.filePath("broken.avi");
    ASSERT_TRUE(QFile::copy(media::corrupt(), broken));
    auto form = std::make_unique<TMainForm>(m_appFolder.path(), QStringList());
    const QString last = m_media.filePath("last.mp4");
    ASSERT_TRUE(QFile::copy(media::withoutSound(), last));
    form->DropFiles({loose, m_media.filePath("dir"), broken, last, broken});
    EXPECT_EQ(captions(*form), QStringList({loose, folder[0], folder[1], folder[2], last}));
    // One message once the add is over, naming the file each time it was left out.
    EXPECT_EQ(m_fakes.dialogs->messageTexts(),
              QStringList{"'' is not a valid floating point value\n"
                          "These files cannot be read and were left out:\n" +
                          broken + u'\n' + broken});
    EXPECT_TRUE(form->tbtnStart->isEnabled());
}

// A question that comes up before the progress (a listed file first in a long add) takes the first
// click or key that answers it: the progress, due while the question is up, waits until it is
// answered instead of blocking it. The click and the key go through the window system, where a
// window blocked by another modal one gets neither.
struct AnswerCase {
    const char *name;
    std::function<void(QMessageBox &)> answer;
};

std::ostream &operator<<(std::ostream &os, const AnswerCase &c) {
    return os << c.name;
}

class AddingAnswerTest : public AddingTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AddingAnswerTest, AQuestionDuringALongAddTakesTheFirstAnswer) {
    const QStringList files = folderOfClips("long", 200);
    auto form = std::make_unique<TMainForm>(m_appFolder.path(), QStringList{files[0]});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Long enough for the question to come first, as it does in a real add.
    form->setAddingProgressDelay(std::chrono::milliseconds(150));

    bool answeredAtOnce = false;
    bool progressWasDue = false;
    m_fakes.dialogs->onMessage = [&](const fake::Message &message) {
        QMessageBox box(QMessageBox::Question, message.caption, message.text,
                        QMessageBox::Yes | QMessageBox::No, form.get());
        box.setDefaultButton(QMessageBox::Yes);
        Watcher answerer([&] {
            auto *progress = form->findChild<AddingProgress *>();
            if (!box.isVisible() || !box.windowHandle()->isExposed() || !progress ||
                !progress->due())
                return false;
            progressWasDue = true;
            GetParam().answer(box);
            answeredAtOnce = !box.isVisible();
            // A blocked question is let go, so that the test ends.
            if (!answeredAtOnce)
                box.done(QMessageBox::No);
            return true;
        });
        box.exec();
    };
    m_fakes.dialogs->answers = {Button::No};
    EXPECT_TRUE(form->AddDirectory(m_media.filePath("long")));
    EXPECT_TRUE(progressWasDue);
    EXPECT_TRUE(answeredAtOnce);
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 200);
}

const AnswerCase kAnswers[] = {
    {"Click",
     [](QMessageBox &box) {
         QAbstractButton *yes = box.button(QMessageBox::Yes);
         QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {},
                           yes->mapTo(&box, yes->rect().center()));
     }},
    {"Key", [](QMessageBox &box) { QTest::keyClick(box.windowHandle(), Qt::Key_Return); }},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         AddingAnswerTest,
                         testing::ValuesIn(kAnswers),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
