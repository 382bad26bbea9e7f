// What a screen reader and a keyboard meet in every window of the program: each control that the
// Tab key reaches has a name and shows when it has the focus, and the task list's rows read as
// their file, play time, size and status.
#include "app/Main.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"
#include "about/About.h"
#include "prefs/Settings.h"
#include "profiles/OutputSettings.h"
#include "tasks/AddingProgress.h"
#include "tasks/TrimDialog.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QSet>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The focusable controls under the window whose accessible name is empty, by object name (or
// class where it has none) and role.
QStringList unnamedFocusable(QWidget *window) {
    QStringList unnamed;
    std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *node,
                                                                int depth) {
        if (!node || !node->isValid() || depth > 40)
            return;
        const QAccessible::State state = node->state();
        if (state.focusable && !state.invisible &&
            node->text(QAccessible::Name).trimmed().isEmpty()) {
            const QObject *object = node->object();
            QString what = object ? object->objectName() : QString();
            if (what.isEmpty())
                what = object ? QString::fromLatin1(object->metaObject()->className())
                              : QStringLiteral("(no object)");
            unnamed.append(QStringLiteral("%1 (role %2)").arg(what).arg(int(node->role())));
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(window), 0);
    return unnamed;
}

// The controls that the Tab key reaches in a window, in its order, each named by its object name
// (or class), whose picture is the same with the focus as without it. The focus shows once the
// keyboard has moved it: each control is judged from the second Tab on, so a round of the window
// and one more step judge them all.
QStringList focusUnseen(QWidget *window) {
    // From the window's first control that Tab reaches, as a user who presses it would.
    for (QWidget *w = window->nextInFocusChain(); w != window && !window->focusWidget();
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled())
            w->setFocus(Qt::TabFocusReason);
    }
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != window->focusWidget() || !window->focusWidget())
        return {QStringLiteral("(nothing takes the focus)")};
    QStringList unseen;
    QSet<QWidget *> judged;
    for (int step = 0; step < 80; ++step) {
        QWidget *focused = QApplication::focusWidget();
        if (judged.contains(focused))
            break;
        const bool byKeyboard = window->testAttribute(Qt::WA_KeyboardFocusChange);
        const QImage withFocus = focused->grab().toImage();
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QApplication::focusWidget() == focused)
            break;  // the only control: nothing to tell it from
        if (!byKeyboard)
            continue;
        judged.insert(focused);
        if (focused->grab().toImage() == withFocus) {
            const QString name = focused->objectName();
            unseen.append(name.isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                         : name);
        }
    }
    return unseen;
}

class AccessibilityTest : public ::testing::Test {
protected:
    // The program's windows, shown one at a time by the caller.
    template <typename Check>
    void forEveryWindow(Check check) {
        auto form = std::make_unique<TMainForm>(m_app.path(), QStringList{media::withSound()});
        form->CreateDialogs();
        form->show();
        form->ltvTask->topLevelItem(0)->setSelected(true);
        TrimDialog &trim = form->trimDialog();
        // It comes up by itself, in front: only when its turn comes.
        std::optional<AddingProgress> progress;
        const std::pair<const char *, std::function<QWidget *()>> windows[] = {
            {"main window", [&] { return form.get(); }},
            {"Settings", [&] { return form->SettingForm.get(); }},
            {"output settings", [&] { return form->opSettingForm.get(); }},
            {"About", [&] { return form->AboutForm.get(); }},
            {"trim", [&] { return &trim; }},
            {"adding progress",
             [&] { return &progress.emplace(form.get(), 3, std::chrono::milliseconds(0)); }},
        };
        for (const auto &[name, make] : windows) {
            SCOPED_TRACE(name);
            QWidget *window = make();
            window->show();
            check(window);
            if (window != form.get())
                window->hide();
        }
    }

    fake::Platform m_fakes;
    AppFolder m_app;
};

TEST_F(AccessibilityTest, EveryFocusableControlOfEveryWindowHasAName) {
    forEveryWindow([](QWidget *window) { EXPECT_EQ(unnamedFocusable(window), QStringList()); });
}

// Keyboard users follow the focus by its look: every control on the Tab key's way draws itself
// differently while it has the focus.
TEST_F(AccessibilityTest, EveryControlTheTabKeyReachesShowsItsFocus) {
    // The program's own look, whatever the desktop's.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    forEveryWindow([](QWidget *window) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        EXPECT_EQ(focusUnseen(window), QStringList());
    });
}

TEST_F(AccessibilityTest, ARowReadsAsItsFilePlayTimeSizeAndStatus) {
    auto form = std::make_unique<TMainForm>(m_app.path(),
                                            QStringList{media::withSound(), media::audioOnly()});
    form->show();
    const QTreeWidgetItem *video = form->ltvTask->topLevelItem(0);
    const QString read =
        media::withSound() + ", play time " + video->text(1) + ", size 160x120, OK";
    EXPECT_TRUE(video->text(1).startsWith("00:00:02")) << video->text(1).toStdString();
    EXPECT_EQ(video->data(0, Qt::AccessibleTextRole).toString(), read);
    const QTreeWidgetItem *sound = form->ltvTask->topLevelItem(1);
    EXPECT_EQ(sound->data(0, Qt::AccessibleTextRole).toString(),
              media::audioOnly() + ", play time " + sound->text(1) + ", size no picture, OK");
    // What the reader gets for the row's first cell.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(form->ltvTask);
    ASSERT_TRUE(list);
    bool found = false;
    for (int i = 0; i < list->childCount() && !found; ++i)
        found = list->child(i)->text(QAccessible::Name) == read;
    EXPECT_TRUE(found);
}

}  // namespace
