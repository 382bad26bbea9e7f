// The list in an order of the person's making, in the real main window: a drag, the two sorts,
// and taking each edit back with Undo (Ctrl+Z), Backspace's emptied list included.
#include "app/Main.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"
#include "tasks/ItemData.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ListOrderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_media.isValid()); }

    QString copy(const QString &source, const QString &name) {
        const QString target = m_media.filePath(name);
        EXPECT_TRUE(QFile::copy(source, target)) << target.toStdString();
        return target;
    }

    std::unique_ptr<TMainForm> makeForm(const QStringList &files) {
        auto form = std::make_unique<TMainForm>(m_app.path(), files);
        form->show();
        // The window's keys work in the active window.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_EQ(form->ltvTask->topLevelItemCount(), files.size());
        return form;
    }

    static QStringList names(const TMainForm &form) {
        QStringList result;
        for (int i = 0; i < form.ltvTask->topLevelItemCount(); ++i)
            result.append(QFileInfo(form.ltvTask->topLevelItem(i)->text(0)).fileName());
        return result;
    }

    static QStringList selectedNames(const TMainForm &form) {
        QStringList result;
        for (int i = 0; i < form.ltvTask->topLevelItemCount(); ++i) {
            if (form.ltvTask->topLevelItem(i)->isSelected())
                result.append(QFileInfo(form.ltvTask->topLevelItem(i)->text(0)).fileName());
        }
        return result;
    }

    fake::Platform m_fakes;
    AppFolder m_app;
    QTemporaryDir m_media;
};

TEST_F(ListOrderTest, ADragAndBothSortsReorderTheRowsAndUndoTakesEachBack) {
    const QStringList files{
        copy(media::withoutSound(), "clip 10.mp4"),
        copy(media::shotLater(), "clip 2.mp4"),
        copy(media::shotEarlier(), "clip 9.mp4"),
        copy(media::withoutSound(), "clip 1.mp4"),
    };
    // Without a time in the clip, the file's own time counts: before both clips' times.
    QFile old(files[0]);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC),
                                QFileDevice::FileModificationTime));
    old.close();
    auto form = makeForm(files);
    const QStringList added{"clip 10.mp4", "clip 2.mp4", "clip 9.mp4", "clip 1.mp4"};
    ASSERT_EQ(names(*form), added);

    // A drag of the first and third rows to the end: they land together, selected still.
    form->ltvTask->topLevelItem(0)->setSelected(true);
    form->ltvTask->topLevelItem(2)->setSelected(true);
    form->DropRows({0, 2}, 4);
    const QStringList dragged{"clip 2.mp4", "clip 1.mp4", "clip 10.mp4", "clip 9.mp4"};
    EXPECT_EQ(names(*form), dragged);
    EXPECT_EQ(selectedNames(*form), (QStringList{"clip 10.mp4", "clip 9.mp4"}));

    form->SortByName1->trigger();
    const QStringList byName{"clip 1.mp4", "clip 2.mp4", "clip 9.mp4", "clip 10.mp4"};
    EXPECT_EQ(names(*form), byName);
    // Once, not a standing order: a row moved afterwards stays where it was moved.
    form->ltvTask->clearSelection();
    form->ltvTask->topLevelItem(0)->setSelected(true);
    form->tbtnDown->click();
    EXPECT_EQ(names(*form), (QStringList{"clip 2.mp4", "clip 1.mp4", "clip 9.mp4", "clip 10.mp4"}));

    form->SortByShot1->trigger();
    // The file's time of 2020, the clip shot in 2021, the one shot in 2022, the copy made now.
    const QStringList byShot{"clip 10.mp4", "clip 9.mp4", "clip 2.mp4", "clip 1.mp4"};
    EXPECT_EQ(names(*form), byShot);

    // Each edit taken back, the latest first, down to the rows as they were added.
    for (const QStringList &before : {QStringList{"clip 2.mp4", "clip 1.mp4", "clip 9.mp4",
                                                  "clip 10.mp4"},
                                      byName, dragged, added}) {
        ASSERT_TRUE(form->Undo1->isEnabled());
        form->Undo1->trigger();
        EXPECT_EQ(names(*form), before);
    }
    form->Undo1->trigger();
    EXPECT_EQ(names(*form), added);
}

TEST_F(ListOrderTest, BackspaceEmptiesTheListAndCtrlZGivesItBackWhole) {
    const QStringList files{copy(media::withSound(), "a.avi"), copy(media::withoutSound(), "b.mp4"),
                            copy(media::audioOnly(), "c.mp4")};
    auto form = makeForm(files);
    // A cut on the second row goes and comes back with it.
    form->ltvTask->topLevelItem(1)->setSelected(true);
    ltvItemData before;
    GetItemData(form->ltvTask, 1, fldAll, before);

    QTest::keyClick(form->ltvTask, Qt::Key_Backspace);
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    EXPECT_FALSE(form->tbtnStart->isEnabled());

    QTest::keyClick(form->ltvTask, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(names(*form), (QStringList{"a.avi", "b.mp4", "c.mp4"}));
    EXPECT_EQ(selectedNames(*form), QStringList{"b.mp4"});
    ltvItemData after;
    GetItemData(form->ltvTask, 1, fldAll, after);
    EXPECT_EQ(after.InputFile, before.InputFile);
    EXPECT_EQ(after.LengthText, before.LengthText);
    EXPECT_EQ(after.SizeText, before.SizeText);
    EXPECT_EQ(after.Facts, before.Facts);
    EXPECT_TRUE(form->tbtnStart->isEnabled());

    // Delete, then Undo, then a second Undo with nothing left to take back.
    QTest::keyClick(form->ltvTask, Qt::Key_Delete);
    EXPECT_EQ(names(*form), (QStringList{"a.avi", "c.mp4"}));
    QTest::keyClick(form->ltvTask, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(names(*form), (QStringList{"a.avi", "b.mp4", "c.mp4"}));
    QTest::keyClick(form->ltvTask, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(names(*form), (QStringList{"a.avi", "b.mp4", "c.mp4"}));

    // Adding forgets what could be taken back: Undo never drops rows added after an edit.
    QTest::keyClick(form->ltvTask, Qt::Key_Delete);
    m_fakes.dialogs->openAnswers = {{copy(media::withoutSound(), "d.mp4")}};
    form->tbtnAddFile->click();
    QTest::keyClick(form->ltvTask, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(names(*form), (QStringList{"a.avi", "c.mp4", "d.mp4"}));
}

}  // namespace
