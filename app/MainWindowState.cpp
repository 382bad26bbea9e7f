// The window's place, size and list columns: where a start puts them, from what the last
// closing kept or from the defaults, and what a closing keeps of them.
#include "app/Main.h"

#include "app/MainTaskList.h"
#include "prefs/Preferences.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTreeWidget>

void TMainForm::placeWindow(const prefs::WindowState &state) {
    QList<QRect> screens;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    setGeometry(prefs::PlaceOnScreens(state.place, QSize(798, 542), screens));
    // The list takes its new width now, spread over its columns as a resize would; the widths
    // kept then go over those, and showing the window changes nothing.
    if (QLayout *layout = this->layout())
        layout->activate();
    centralWidget()->layout()->activate();
    panMain->layout()->activate();
    m_tasks->ltvTaskResize(ltvTask->width());
    setColumnWidths(state.columns);
    if (state.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TMainForm::loadWindowDefaults() {
    const prefs::WindowState defaults =
        prefs::ReadWindow(m_places.preferencesFile, prefs::kDefaultSection);
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // Without widths of its own the list starts as it does at a first start.
    prefs::WindowState state = defaults;
    if (state.columns.isEmpty())
        state.columns = {350, 90, 80, 150};
    placeWindow(state);
    m_window = defaults;
}

void TMainForm::setColumnWidths(const QList<int> &widths) {
    for (int column = 0; column < widths.size() && column < ltvTask->columnCount(); ++column)
        ltvTask->setColumnWidth(column, widths.at(column));
}

void TMainForm::rememberWindow() {
    m_window.place = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    m_window.maximized = isMaximized();
    m_window.columns.clear();
    for (int column = 0; column < ltvTask->columnCount(); ++column)
        m_window.columns.append(ltvTask->columnWidth(column));
}
