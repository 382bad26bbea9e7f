// What a screen reader meets in every window of the program: each control it can reach with the
// keyboard has a name, and the task list's rows read as their file, play time, size and status.
#include "app/Main.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/TestMedia.h"
#include "about/About.h"
#include "prefs/Settings.h"
#include "profiles/OutputSettings.h"
#include "tasks/AddingProgress.h"
#include "tasks/TrimDialog.h"

#include <QAccessible>
#include <QDialog>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
        if (state.focusable && !state.invisible && node->text(QAccessible::Name).trimmed().isEmpty()) {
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

class AccessibilityTest : public ::testing::Test {
protected:
    fake::Platform m_fakes;
    AppFolder m_app;
};

TEST_F(AccessibilityTest, EveryFocusableControlOfEveryWindowHasAName) {
    auto form = std::make_unique<TMainForm>(m_app.path(), QStringList{media::withSound()});
    form->CreateDialogs();
    form->show();
    form->ltvTask->topLevelItem(0)->setSelected(true);
    TrimDialog &trim = form->trimDialog();
    AddingProgress progress(form.get(), 3, std::chrono::milliseconds(0));
    const std::pair<const char *, QWidget *> windows[] = {
        {"main window", form.get()},
        {"Settings", form->SettingForm.get()},
        {"output settings", form->opSettingForm.get()},
        {"About", form->AboutForm.get()},
        {"trim", &trim},
        {"adding progress", &progress},
    };
    for (const auto &[name, window] : windows) {
        SCOPED_TRACE(name);
        window->show();
        EXPECT_EQ(unnamedFocusable(window), QStringList());
        if (window != form.get())
            window->hide();
    }
}

TEST_F(AccessibilityTest, ARowReadsAsItsFilePlayTimeSizeAndStatus) {
    auto form = std::make_unique<TMainForm>(m_app.path(),
                                            QStringList{media::withSound(), media::audioOnly()});
    form->show();
    const QTreeWidgetItem *video = form->ltvTask->topLevelItem(0);
    const QString read = media::withSound() + ", play time " + video->text(1) + ", size 160x120, OK";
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
