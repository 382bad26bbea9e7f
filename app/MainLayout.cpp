/*
 * Builds the main window entirely in code. It holds a toolbar of picture buttons, a task list with
 * a welcome panel laid over it, and a bottom band. In that band the output area and the progress
 * area share one slot beside a logo. It also adds the list's popup menu and the window-wide keys.
 * buildWindow calls the builders in a fixed order. The central widget comes first, because the
 * task area and bottom band are parented to it. buildKeys runs last, because it extends tooltips
 * that buildToolbar set and reads widgets from the bottom band. Most controls sit at fixed pixel
 * rectangles, and their signals go to TMainForm's handler slots.
 */
#include "app/Main.h"
#include "widgets/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The main window's controls, their captions, places and sizes, and the signals they send.

void TMainForm::buildWindow() {
    setObjectName(QStringLiteral("MainForm"));
    resize(798, 542);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QFont font = this->font();
    // Children inherit this 8-point font unless they set their own, as the welcome labels do.
    font.setPointSize(8);
    setFont(font);
    // The window itself takes drops, both files from elsewhere and rows dragged within the task
    // list.
    setAcceptDrops(true);

    buildToolbar();
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The central widget must be set before the builders below, as they parent their panels to
    // centralWidget().
    setCentralWidget(central);
    buildTaskArea();
    buildBottomBand();
    // Only panMain gets stretch, so any extra height goes to the task list. The bottom band keeps
    // its fixed 77 pixels.
    layout->addWidget(panMain, 1);
    layout->addWidget(panBottom);
    buildPopupMenu();
    // buildKeys appends key names to the toolbar tooltips and sets the tab order across
    // bottom-band controls, so it must follow the builders of both.
    buildKeys();

    // Lay the window out at its start-up size now, so that the task list has its real width
    // before its columns get their start-up widths; showing the window then changes nothing.
    this->layout()->activate();
    layout->activate();
    panMain->layout()->activate();

    timerTime = new QTimer(this);
    timerTime->setObjectName(QStringLiteral("timerTime"));
    // The timer gets a one-second interval but is not started here.
    timerTime->setInterval(1000);
}

void TMainForm::buildToolbar() {
    Toolbar1 = makeNamed<QToolBar>(this, "Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(48, 48));
    Toolbar1->setFixedHeight(75);
    Toolbar1->setContentsMargins(5, 5, 5, 5);
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    // Each button takes its picture from the resource file ":/pictures/<picture>.svg" and has a
    // fixed 56x54 size inside the 75-pixel-high toolbar.
    auto button = [this](const char *name, const QString &hint, const char *picture, bool enabled) {
        auto *b = makeNamed<QToolButton>(Toolbar1, name);
        b->setToolTip(hint);
        // The tooltip gains the button's key later; the name a screen reader says stays short.
        b->setAccessibleName(hint);
        b->setIcon(QIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(picture))));
        b->setIconSize(QSize(48, 48));
        b->setFixedSize(56, 54);
        b->setAutoRaise(true);
        b->setEnabled(enabled);
        Toolbar1->addWidget(b);
        return b;
    };
    // An empty fixed-width widget, used as a visual gap between button groups.
    auto gap = [this](int width) {
        auto *spacer = new QWidget(Toolbar1);
        spacer->setFixedWidth(width);
        Toolbar1->addWidget(spacer);
    };

    tbtnAddFile = button("tbtnAddFile", tr("Add Video Files"), "add-file", true);
    tbtnAddDir = button("tbtnAddDir", tr("Add Directory"), "add-dir", true);
    gap(8);
    // Up, Down, Remove, Clear, Trim, Start and Stop begin disabled. Add, Settings, About and Help
    // begin enabled.
    tbtnUp = button("tbtnUp", tr("Move Up"), "up", false);
    tbtnDown = button("tbtnDown", tr("Move Down"), "down", false);
    tbtnRemove = button("tbtnRemove", tr("Remove"), "remove", false);
    tbtnClear = button("tbtnClear", tr("Clear"), "clear", false);
    // This tooltip carries its key in its text. buildKeys adds no key for this button, because the
    // Trim1 menu action holds the Ctrl+T shortcut.
    tbtnTrim = button("tbtnTrim", tr("Trim (Ctrl+T)"), "trim", false);
    gap(8);
    tbtnStart = button("tbtnStart", tr("Start"), "start", false);
    tbtnStop = button("tbtnStop", tr("Stop"), "stop", false);
    gap(12);
    tbtnSetting = button("tbtnSetting", tr("General Settings"), "settings", true);
    gap(8);
    tbtnAbout = button("tbtnAbout", tr("About"), "about", true);
    tbtnHelp = button("tbtnHelp", tr("Help"), "help", true);

    connect(tbtnAddFile, &QToolButton::clicked, this, &TMainForm::tbtnAddFileClick);
    connect(tbtnAddDir, &QToolButton::clicked, this, &TMainForm::tbtnAddDirClick);
    connect(tbtnUp, &QToolButton::clicked, this, &TMainForm::tbtnUpClick);
    connect(tbtnDown, &QToolButton::clicked, this, &TMainForm::tbtnDownClick);
    connect(tbtnRemove, &QToolButton::clicked, this, &TMainForm::tbtnRemoveClick);
    connect(tbtnClear, &QToolButton::clicked, this, &TMainForm::tbtnClearClick);
    connect(tbtnTrim, &QToolButton::clicked, this, &TMainForm::tbtnTrimClick);
    connect(tbtnStart, &QToolButton::clicked, this, &TMainForm::tbtnStartClick);
    connect(tbtnStop, &QToolButton::clicked, this, &TMainForm::tbtnStopClick);
    connect(tbtnSetting, &QToolButton::clicked, this, &TMainForm::tbtnSettingClick);
    connect(tbtnAbout, &QToolButton::clicked, this, &TMainForm::tbtnAboutClick);
    connect(tbtnHelp, &QToolButton::clicked, this, &TMainForm::tbtnHelpClick);
}

void TMainForm::buildTaskArea() {
    panMain = makeNamed<QWidget>(centralWidget(), "panMain");
    auto *row = new QHBoxLayout(panMain);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    panLeft = makeNamed<QWidget>(panMain, "panLeft");
    // Ten-pixel pads on both sides of the list. The welcome panel's left edge is derived from this
    // width.
    panLeft->setFixedWidth(10);
    panRight = makeNamed<QWidget>(panMain, "panRight");
    panRight->setFixedWidth(10);

    ltvTask = makeNamed<QTreeWidget>(panMain, "ltvTask");
    ltvTask->setColumnCount(4);
    ltvTask->setHeaderLabels({tr("Input File"), tr("Length"), tr("Size"), tr("Status")});
    ltvTask->setRootIsDecorated(false);
    ltvTask->setItemsExpandable(false);
    ltvTask->setUniformRowHeights(true);
    ltvTask->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ltvTask->setSelectionBehavior(QAbstractItemView::SelectRows);
    ltvTask->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With sorting off, rows stay in the order they were added or moved. The menu's sort commands
    // reorder them.
    ltvTask->setSortingEnabled(false);
    ltvTask->setAllColumnsShowFocus(true);
    ltvTask->header()->setStretchLastSection(false);
    ltvTask->header()->setSectionsClickable(false);
    ltvTask->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(243, 243, 243); }"));
    // A custom policy makes the list emit customContextMenuRequested, which buildPopupMenu
    // connects to the popup.
    ltvTask->setContextMenuPolicy(Qt::CustomContextMenu);
    ltvTask->setAccessibleName(tr("Task List"));
    ltvTask->setAccessibleDescription(
        tr("The videos to join, in their order: file, play time, size and status"));
    // Rows are dragged into a new order; the window takes the drop (dropEvent), as it takes
    // files dropped from elsewhere.
    ltvTask->setDragEnabled(true);
    ltvTask->setDragDropMode(QAbstractItemView::DragOnly);
    // Moving, not copying, is the drag's default, since rows are reordered and not duplicated.
    ltvTask->setDefaultDropAction(Qt::MoveAction);

    row->addWidget(panLeft);
    row->addWidget(ltvTask, 1);
    row->addWidget(panRight);

    // Memo1 is a child of panMain but is not in its layout, and stays hidden. setLatestChunk still
    // writes text into it.
    Memo1 = makeNamed<QPlainTextEdit>(panMain, "Memo1");
    Memo1->hide();

    buildWelcomePanel();
}

void TMainForm::buildWelcomePanel() {
    panltvTask = makeNamed<QFrame>(panMain, "panltvTask");
    // Laid over the list, one pixel in from its top-left corner; its place and size stay put
    // when the window is resized.
    panltvTask->setGeometry(panLeft->width() + 1, 1, 768, 354);
    panltvTask->setAutoFillBackground(true);
    QPalette white = panltvTask->palette();
    white.setColor(QPalette::Window, Qt::white);
    panltvTask->setPalette(white);

    // The welcome picture fills the whole 768x354 panel, with the SVG rendered at exactly that
    // size.
    Image2 = makeAt<QLabel>(panltvTask, "Image2", {0, 0, 768, 354});
    Image2->setPixmap(QIcon(QStringLiteral(":/pictures/welcome.svg")).pixmap(QSize(768, 354)));

    // Each welcome label gets its own font family, pixel size, weight and text colour, so it does
    // not follow the window's 8-point font.
    auto styled = [this](const char *name, const QString &text, int left, int top,
                         const QString &family, int pixels, QFont::Weight weight,
                         const QColor &colour) {
        QLabel *label = makeLabel(panltvTask, name, text, left, top);
        QFont font(family);
        font.setPixelSize(pixels);
        font.setWeight(weight);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        // A translucent background lets the welcome picture show around the text. adjustSize then
        // fits the label to its text in the new font.
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->adjustSize();
        return label;
    };
    const QString title = QStringLiteral("Arial Black");
    const QString body = QStringLiteral("MS Reference Sans Serif");
    const QString tips = QStringLiteral("MS Sans Serif");
    const QColor steps(13, 148, 221);
    const QColor grey(128, 128, 128);

    // The shadow sits 2 pixels right of and below the name and is created first. Later siblings
    // are stacked above earlier ones, so the name is painted over its shadow. Both labels start
    // with empty text.
    labProgramNameShadow =
        styled("labProgramNameShadow", QString(), 18, 20, title, 36, QFont::Black, {202, 202, 202});
    labProgramName = styled("labProgramName", QString(), 16, 18, title, 36, QFont::Black,
                            palette().color(QPalette::WindowText));
    labDecription =
        styled("labDecription", tr("- Merge multiple videos of different formats by 3 steps!"), 78,
               71, body, 17, QFont::Normal, {164, 164, 164});
    labStep1 = styled("labStep1", tr("Add unlimited videos to the list."), 73, 143, body, 17,
                      QFont::Normal, steps);
    labStep2 = styled("labStep2", tr("Specify the output profile and filename."), 73, 174, body, 17,
                      QFont::Normal, steps);
    labStep3 = styled("labStep3", tr("Click on the \"Start\" button."), 73, 206, body, 17,
                      QFont::Normal, steps);
    labTip1 = styled("labTip1",
                     tr("Tips: 1. You can specify the size of output videos by clicking on the "
                        "\"Setting\" button."),
                     40, 297, tips, 13, QFont::Bold, grey);
    labTip2 = styled("labTip2", tr("2. Please ensure the \"Temp Folder\" has enough free space."),
                     84, 320, tips, 13, QFont::Bold, grey);
    // Keeps the welcome panel above its siblings in panMain, the task list among them.
    panltvTask->raise();
}

void TMainForm::buildBottomBand() {
    panBottom = makeNamed<QWidget>(centralWidget(), "panBottom");
    panBottom->setFixedHeight(77);
    auto *fill = new QHBoxLayout(panBottom);
    fill->setContentsMargins(0, 0, 0, 0);
    panBottomRight = makeNamed<QWidget>(panBottom, "panBottomRight");
    fill->addWidget(panBottomRight);
    auto *row = new QHBoxLayout(panBottomRight);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Output area.
    panBottomCenter = makeNamed<QWidget>(panBottomRight, "panBottomCenter");
    Label1 = makeLabel(panBottomCenter, "Label1", tr("Profile:"), 40, 16);
    alignRightOf(Label1, 74);
    // Combo box at x 74, y 13, 439 wide and 21 high. It is not editable, so only the listed
    // profiles can be chosen.
    cmbProfile = makeAt<QComboBox>(panBottomCenter, "cmbProfile", {74, 13, 439, 21});
    cmbProfile->setEditable(false);
    bbtnSetting =
        makeAt<QPushButton>(panBottomCenter, "bbtnSetting", tr("&Setting"), {528, 10, 75, 25});
    Label2 = makeLabel(panBottomCenter, "Label2", tr("Output File:"), 18, 48);
    alignRightOf(Label2, 75);
    edtOutputFile = makeAt<QLineEdit>(panBottomCenter, "edtOutputFile", {75, 43, 350, 21});
    bbtnBrowser =
        makeAt<QPushButton>(panBottomCenter, "bbtnBrowser", tr("&Browser"), {440, 41, 75, 25});
    bbtnOpen = makeAt<QPushButton>(panBottomCenter, "bbtnOpen", tr("&Open"), {528, 40, 75, 25});
    nameBy(Label1, cmbProfile);
    nameBy(Label2, edtOutputFile);
    bbtnSetting->setAccessibleDescription(tr("The output settings of the selected profile"));
    bbtnBrowser->setAccessibleDescription(tr("Choose the output file"));
    bbtnOpen->setAccessibleDescription(tr("Open the output file, or its folder"));
    connect(bbtnSetting, &QPushButton::clicked, this, &TMainForm::bbtnSettingClick);
    // Like the user's choice only: start-up selects the remembered profile and loads it itself.
    connect(cmbProfile, &QComboBox::activated, this, &TMainForm::cmbProfileChange);
    connect(bbtnBrowser, &QPushButton::clicked, this, &TMainForm::bbtnBrowserClick);
    connect(bbtnOpen, &QPushButton::clicked, this, &TMainForm::bbtnOpenClick);

    // Progress area, shown instead of the output area while a job runs.
    panBottomLeft = makeNamed<QWidget>(panBottomRight, "panBottomLeft");
    // The title starts at x 11 and the file name at x 113 with width 176. These are the same 11,
    // 113 and 113+176 that placeProcessTitle uses to reposition them.
    labProcessTitle =
        makeLabel(panBottomLeft, "labProcessTitle", tr("Converting (Prepare):"), 11, 8);
    labConvertingFile = makeLabel(panBottomLeft, "labConvertingFile", tr("No File"), 113, 8);
    labConvertingFile->setFixedWidth(176);
    label5 = makeLabel(panBottomLeft, "label5", tr("Time Elapsed:"), 298, 8);
    labElapsed = makeLabel(panBottomLeft, "labElapsed", QStringLiteral("00:00:00"), 367, 8);
    label6 = makeLabel(panBottomLeft, "label6", tr("Time Remaining:"), 441, 8);
    labRemaining = makeLabel(panBottomLeft, "labRemaining", QStringLiteral("00:00:00"), 523, 8);
    alignRightOf(labProcessTitle, 113);
    alignRightOf(label5, 367);
    alignRightOf(label6, 523);
    label7 = makeLabel(panBottomLeft, "label7", tr("Current Progress:"), 28, 29);
    pgbCurrent = makeAt<QProgressBar>(panBottomLeft, "pgbCurrent", {115, 29, 442, 17});
    // The range is 0 to 100, so positions are percentages. Qt leaves the bar unchanged when given
    // a value outside the range.
    pgbCurrent->setRange(0, 100);
    pgbCurrent->setValue(0);
    // The bar draws no text of its own; the label to its right shows the percentage instead.
    pgbCurrent->setTextVisible(false);
    labCurProgress = makeLabel(panBottomLeft, "labCurProgress", QStringLiteral("0%"), 565, 31);
    alignRightOf(label7, 115);
    label8 = makeLabel(panBottomLeft, "label8", tr("Total Progress:"), 38, 53);
    pgbTotal = makeAt<QProgressBar>(panBottomLeft, "pgbTotal", {115, 52, 442, 17});
    pgbTotal->setRange(0, 100);
    pgbTotal->setValue(0);
    pgbTotal->setTextVisible(false);
    labTotalProgress = makeLabel(panBottomLeft, "labTotalProgress", QStringLiteral("0%"), 565, 54);
    alignRightOf(label8, 115);

    // Logo.
    panLogo = makeNamed<QWidget>(panBottomRight, "panLogo");
    panLogo->setFixedWidth(178);
    Image1 = makeAt<QLabel>(panLogo, "Image1", {16, 8, 137, 63});
    Image1->setPixmap(QIcon(QStringLiteral(":/pictures/logo.svg")).pixmap(QSize(137, 63)));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    // The form's event filter receives the logo's events, and the pointing-hand cursor marks the
    // logo as clickable.
    Image1->installEventFilter(this);

    // Both areas sit in the same row slot, and showProgressArea shows one of them at a time. The
    // stretch pushes the logo to the right edge.
    row->addWidget(panBottomCenter);
    row->addWidget(panBottomLeft);
    row->addStretch(1);
    row->addWidget(panLogo);
}

void TMainForm::buildPopupMenu() {
    ppmTask = makeNamed<QMenu>(this, "ppmTask");
    // Each item gets an object name so it can be found by name.
    auto item = [this](const char *name, const QString &caption) {
        QAction *action = ppmTask->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    Open1 = item("Open1", tr("Open"));
    ppmTask->addSeparator()->setObjectName(QStringLiteral("N1"));
    AddFiles1 = item("AddFiles1", tr("Add Files..."));
    AddDirectorys1 = item("AddDirectorys1", tr("Add Directorys..."));
    ppmTask->addSeparator()->setObjectName(QStringLiteral("N2"));
    Remove1 = item("Remove1", tr("Remove"));
    Clear1 = item("Clear1", tr("Clear"));
    ppmTask->addSeparator()->setObjectName(QStringLiteral("N3"));
    Trim1 = item("Trim1", tr("Trim..."));
    Trim1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // The shortcut works in the whole window, not only while the menu shows.
    addAction(Trim1);
    ppmTask->addSeparator()->setObjectName(QStringLiteral("N4"));
    SortByName1 = item("SortByName1", tr("Sort by Name"));
    SortByShot1 = item("SortByShot1", tr("Sort by Date Shot"));
    ppmTask->addSeparator()->setObjectName(QStringLiteral("N5"));
    Undo1 = item("Undo1", tr("Undo"));
    Undo1->setShortcut(QKeySequence::Undo);
    addAction(Undo1);
    // In the menu for what they do there; the window's own keys do the same (buildKeys).
    AddFiles1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddDirectorys1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    Remove1->setShortcut(QKeySequence(Qt::Key_Delete));
    Clear1->setShortcut(QKeySequence(Qt::Key_Backspace));

    // Open in the menu does the same as a double click on a row.
    connect(Open1, &QAction::triggered, this, &TMainForm::ltvTaskDblClick);
    connect(AddFiles1, &QAction::triggered, this, &TMainForm::tbtnAddFileClick);
    connect(AddDirectorys1, &QAction::triggered, this, &TMainForm::tbtnAddDirClick);
    connect(Remove1, &QAction::triggered, this, &TMainForm::tbtnRemoveClick);
    connect(Clear1, &QAction::triggered, this, &TMainForm::tbtnClearClick);
    connect(Trim1, &QAction::triggered, this, &TMainForm::tbtnTrimClick);
    connect(SortByName1, &QAction::triggered, this, &TMainForm::SortByName1Click);
    connect(SortByShot1, &QAction::triggered, this, &TMainForm::SortByShot1Click);
    connect(Undo1, &QAction::triggered, this, &TMainForm::Undo1Click);
    connect(ppmTask, &QMenu::aboutToShow, this, &TMainForm::ppmTaskPopup);
    // Their shortcuts outlive the menu: the handlers decide whether there is something to do.
    connect(ppmTask, &QMenu::aboutToHide, this, [this] {
        Trim1->setEnabled(true);
        Undo1->setEnabled(true);
    });
    // The request position is in the list viewport's coordinates, so it is mapped to the screen
    // before the menu pops up.
    connect(ltvTask, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppmTask->popup(ltvTask->viewport()->mapToGlobal(pos)); });
}

void TMainForm::buildKeys() {
    // Each key clicks its button, so that it does what the button does, and nothing while the
    // button is off; the button's tooltip names the key.
    auto key = [this](QToolButton *button, const char *name, const QList<QKeySequence> &keys) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        addAction(action);
        // The button is the connection's context, so the connection ends if the button is
        // destroyed.
        connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        // Only the first sequence is named. Start's tooltip shows the Ctrl+Return form, not
        // Ctrl+Enter, in the platform's own key notation.
        button->setToolTip(tr("%1 (%2)").arg(button->toolTip(),
                                             keys.first().toString(QKeySequence::NativeText)));
        return action;
    };
    keyAddFile = key(tbtnAddFile, "keyAddFile", {QKeySequence(Qt::CTRL | Qt::Key_O)});
    keyAddDir = key(tbtnAddDir, "keyAddDir", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)});
    keyUp = key(tbtnUp, "keyUp", {QKeySequence(Qt::ALT | Qt::Key_Up)});
    keyDown = key(tbtnDown, "keyDown", {QKeySequence(Qt::ALT | Qt::Key_Down)});
    // Return and the keypad's Enter are separate keys, so both are bound.
    keyStart = key(tbtnStart, "keyStart",
                   {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    keySetting = key(tbtnSetting, "keySetting", {QKeySequence(Qt::CTRL | Qt::Key_Comma)});
    keyHelp = key(tbtnHelp, "keyHelp", {QKeySequence(Qt::Key_F1)});
    // The list's own keys, handled by the list (MainTaskList).
    tbtnRemove->setToolTip(tr("%1 (%2)").arg(tbtnRemove->toolTip(),
                                             QKeySequence(Qt::Key_Delete).toString(
                                                 QKeySequence::NativeText)));
    tbtnClear->setToolTip(tr("%1 (%2)").arg(tbtnClear->toolTip(),
                                            QKeySequence(Qt::Key_Backspace).toString(
                                                QKeySequence::NativeText)));
    // Escape stops a job only once the person says so: a long job is easy to lose.
    keyStop = new QAction(this);
    keyStop->setObjectName(QStringLiteral("keyStop"));
    keyStop->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(keyStop);
    // Escape does not click Stop but goes to keyStopPress, so the enabled check in the key lambda
    // does not apply to it.
    connect(keyStop, &QAction::triggered, this, &TMainForm::keyStopPress);
    tbtnStop->setToolTip(tr("%1 (%2)").arg(tbtnStop->toolTip(),
                                           keyStop->shortcut().toString(QKeySequence::NativeText)));

    // From the list to the profile to the output file to Start.
    tbtnStart->setFocusPolicy(Qt::TabFocus);
    QWidget *order[] = {ltvTask, cmbProfile, bbtnSetting, edtOutputFile,
                        bbtnBrowser, bbtnOpen, tbtnStart};
    // Chains neighbouring pairs. For the seven widgets this makes six calls: ltvTask→cmbProfile,
    // then through to bbtnOpen→tbtnStart.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}
