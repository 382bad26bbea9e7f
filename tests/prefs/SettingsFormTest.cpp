/*
 * Tests the Settings dialog, both inside the real main window and alone with only its links. The
 * fixture writes a fresh application folder with the given preferences, builds the main form and
 * its dialogs, and shows the main window. Tests then drive controls with clicks and key presses
 * and compare three things: the dialog's preferences(), the main window's output field and the
 * exact bytes of the preferences file. Fake platform dialogs record every message, save request
 * and folder request and replay queued answers, so each answer must be queued before the click
 * that asks for it. Two parameter tables cover reading at start-up and Load Default.
 */
#include "PreferencesPrinter.h"
#include "prefs/Settings.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "app/Main.h"
#include "platform/Ini.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using Button = platform::Dialogs::Button;
using Icon = platform::Dialogs::Icon;
using prefs::Preferences;

// The real main window and its real Settings dialog on a fresh application folder.
class SettingsFormTest : public ::testing::Test {
protected:
    // Each call replaces the folder and the main form, so a test can call it again for a clean
    // start. The ASSERT only returns from this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void make(const QByteArray &preferences = AppFolder::kInstalledPreferences) {
        m_app = std::make_unique<AppFolder>(preferences);
        m_main = std::make_unique<TMainForm>(m_app->path(), QStringList{});
        // SettingForm exists only after CreateDialogs. form() dereferences it unchecked, so the
        // ASSERT below must pass first.
        m_main->CreateDialogs();
        ASSERT_NE(m_main->SettingForm, nullptr);
        m_main->show();
    }
    // Valid only after make() has succeeded.
    TSettingForm &form() { return *m_main->SettingForm; }

    // Changes every control away from the installed values.
    void editEverything() {
        // Text fields are set directly. Boxes and radio buttons are clicked so that their click
        // handlers run. Each click toggles an installed unchecked box to checked, and choosing
        // rdbRename unselects rdbAsk in the same group.
        form().edtOutputFile->setText("/edited/out.mp4");
        form().edtTempDir->setText("/edited/temp/");
        form().chkOpenDir->setChecked(false);
        form().chkExit->setChecked(true);
        form().chkTurnoff->setChecked(true);
        QTest::mouseClick(form().rdbRename, Qt::LeftButton);
        QTest::mouseClick(form().chkOnePass, Qt::LeftButton);
        QTest::mouseClick(form().chkEvenLoudness, Qt::LeftButton);
        QTest::mouseClick(form().chkFadeJoints, Qt::LeftButton);
    }

    // Declared first, so it is destroyed last, after the main form and the folder that use the
    // fakes.
    fake::Platform m_fakes;
    std::unique_ptr<AppFolder> m_app;
    std::unique_ptr<TMainForm> m_main;
};

TEST_F(SettingsFormTest, ControlsHaveTheirTextsPlacesAndTabOrder) {
    ASSERT_NO_FATAL_FAILURE(make());
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Settings"));
    // A fixed size from the designed layout. The rectangles below are in each widget's parent
    // coordinates.
    EXPECT_EQ(form().size(), QSize(391, 468));
    const struct {
        const char *name;
        const char *text;
        QRect geometry;
    } controls[] = {
        {"edtOutputFile", nullptr, {112, 16, 225, 21}},
        {"SpeedButton1", nullptr, {344, 16, 23, 22}},
        {"edtTempDir", nullptr, {112, 48, 225, 21}},
        {"SpeedButton2", nullptr, {344, 48, 23, 22}},
        {"Bevel2", nullptr, {8, 72, 369, 17}},
        {"chkOpenDir",
         "Open the output directory when the task is completed. ",
         {24, 104, 281, 17}},
        {"chkExit", "Exit the program when the task is completed.", {24, 136, 233, 17}},
        {"chkTurnoff", "Turn off the computer when the task is completed.", {24, 168, 257, 17}},
        {"gpbOverWrite", "Output File Overwrite", {16, 204, 353, 105}},
        {"rdbAsk", "Ask me.", {24, 24, 65, 17}},
        {"rdbOverWrite", "Overwrite", {24, 50, 305, 17}},
        {"rdbRename", "Not overwrite (Rename to <Filename> + Index", {24, 75, 305, 17}},
        {"chkOnePass", "Join in one pass (faster)", {24, 323, 233, 17}},
        {"chkEvenLoudness", "Even out loudness across clips", {24, 347, 233, 17}},
        {"chkFadeJoints", "Fade through black at each joint", {24, 381, 233, 17}},
        {"btnDefault", "&Load Default", {16, 419, 89, 25}},
        {"btnOK", "&OK", {208, 419, 75, 25}},
        {"btnCancel", "&Cancel", {296, 419, 75, 25}},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = form().findChild<QWidget *>(QLatin1String(c.name));
        ASSERT_NE(widget, nullptr);
        // Check boxes and radio buttons may be wider than designed so that their captions fit. For
        // example, a design width of 233 with a sizeHint of 250 passes at any width from 233 to
        // 250.
        if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)) {
            // Boxes keep their place and grow only as far as their caption needs.
            EXPECT_EQ(widget->pos(), c.geometry.topLeft());
            EXPECT_EQ(widget->height(), c.geometry.height());
            EXPECT_GE(widget->width(), c.geometry.width());
            EXPECT_LE(widget->width(), std::max(c.geometry.width(), widget->sizeHint().width()));
        } else {
            EXPECT_EQ(widget->geometry(), c.geometry);
        }
        // A null text means the control's caption is not checked, only its place.
        if (!c.text)
            continue;
        QString text;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            text = group->title();
        EXPECT_EQ(text, QLatin1String(c.text));
    }
    // rdbAsk and its siblings sit inside the group box, so their {24, 24}-style positions are
    // relative to gpbOverWrite.
    EXPECT_EQ(form().rdbAsk->parentWidget(), form().gpbOverWrite);
    EXPECT_EQ(form().labOutputFile->text(), QStringLiteral("Default Output File:"));
    EXPECT_EQ(form().labTempDir->text(), QStringLiteral("Temp Folder:"));
    // The label must end at or before x = 112, where both edit fields begin.
    EXPECT_LE(form().labOutputFile->geometry().right(), 112);
    // The browse buttons take no focus, so they are absent from the expected tab order.
    EXPECT_EQ(form().SpeedButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form().SpeedButton2->focusPolicy(), Qt::NoFocus);

    const QStringList expected{"btnOK",      "btnCancel", "btnDefault", "edtOutputFile",
                               "chkOpenDir", "chkExit",   "chkTurnoff", "rdbOverWrite",
                               "rdbRename",  "rdbAsk",    "chkOnePass", "chkEvenLoudness",
                               "chkFadeJoints", "edtTempDir"};
    QStringList order;
    // Walks the focus chain once round from btnOK and keeps only widgets that accept Tab focus,
    // which leaves out labels and the browse buttons. The 40-entry cap ends the loop if the chain
    // never returns to btnOK.
    QWidget *w = form().btnOK;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != form().btnOK && order.size() < 40);
    EXPECT_EQ(order, expected);
}

struct ReadCase {
    const char *name;
    // A null array makes the fixture create no file, which is different from an empty file.
    QByteArray preferences;  // null: no file
    // Fields run: output file, temp folder, open dir, exit, turn off, policy {ask, overwrite,
    // rename}, one pass, even loudness, then later fields.
    Preferences shown;  // the temp folder relative to the application folder when it starts "@"
};
// Lets gtest print a failing parameter by its name instead of its bytes.
std::ostream &operator<<(std::ostream &os, const ReadCase &c) {
    return os << c.name;
}

class SettingsReadTest : public SettingsFormTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ShowsWhatTheFileSaysAtStartUp) {
    ASSERT_NO_FATAL_FAILURE(make(GetParam().preferences));
    Preferences expected = GetParam().shown;
    // mid(1) drops the '@', so "@temp/" becomes the application folder's path followed by "temp/".
    if (expected.tempDir.startsWith(u'@'))
        expected.tempDir = m_app->path() + expected.tempDir.mid(1);
    EXPECT_EQ(form().preferences(), expected);
    // Nothing is written by reading: without a file there is still none.
    EXPECT_EQ(QFile::exists(m_app->preferences()), !GetParam().preferences.isNull());
}

// In "Saved", Auto Exit=0x10 reads as checked while Auto Turn Off=yes reads as unchecked. An empty
// Temp Dir stays empty instead of falling back to the default folder. With both Ask and Rename
// set, only Rename shows, and all-zero policy keys select no button.
const ReadCase kReadCases[] = {
    {"NoFile", QByteArray(), {"", "@temp/", true, false, false, {true, false, false}}},
    {"Installed",
     AppFolder::kInstalledPreferences,
     {"", "@temp/", true, false, false, {true, false, false}}},
    {"PolicyAllZeroSelectsNone",
     "[Main]\nAsk=0\nOverwrite=0\nRename=0\n",
     {"", "@temp/", true, false, false, {false, false, false}}},
    {"AskAndRenameShowRename",
     "[Main]\nAsk=1\nRename=1\n",
     {"", "@temp/", true, false, false, {false, false, true}}},
    {"Saved",
     "[Main]\nOutput File=/v/o.avi\nTemp Dir=\nAuto Open Dir=0\nAuto Exit=0x10\nAuto Turn "
     "Off=yes\nOverwrite=1\nOne Pass=1\n",
     {"/v/o.avi", "", false, true, false, {false, true, false}, true}},
    {"EvenLoudnessSaved",
     "[Main]\nEven Loudness=1\n",
     {"", "@temp/", true, false, false, {true, false, false}, false, true}},
};
// Uses each case name as the test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Table,
                         SettingsReadTest,
                         ::testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsFormTest, ToolbarShowsItWithTheMainWindowsOutputFile) {
    // The saved output file is shown at start-up. The toolbar opening below replaces it with the
    // main window's current text.
    ASSERT_NO_FATAL_FAILURE(make("[Main]\nOutput File=/saved/out.avi\n"));
    EXPECT_EQ(form().edtOutputFile->text(), QStringLiteral("/saved/out.avi"));
    m_main->edtOutputFile->setText("/typed/in/main.wmv");
    m_main->tbtnSetting->click();
    EXPECT_TRUE(form().isVisible());
    // The main window stays disabled while the dialog is open and is enabled again by any way out.
    EXPECT_FALSE(m_main->isEnabled());
    EXPECT_EQ(form().edtOutputFile->text(), QStringLiteral("/typed/in/main.wmv"));
    // FOldOutputFile keeps the text taken at opening.
    EXPECT_EQ(form().FOldOutputFile, QStringLiteral("/typed/in/main.wmv"));
    form().btnCancel->click();
    EXPECT_TRUE(m_main->isEnabled());
    EXPECT_EQ(form().edtOutputFile->text(), QStringLiteral("/typed/in/main.wmv"));
}

TEST_F(SettingsFormTest, OkAppliesWritesAndCloses) {
    ASSERT_NO_FATAL_FAILURE(make());
    m_main->edtOutputFile->setText("/old.avi");
    form().show();
    editEverything();
    form().btnOK->click();
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(m_main->isEnabled());
    EXPECT_EQ(m_main->edtOutputFile->text(), QStringLiteral("/edited/out.mp4"));
    // OK rewrites every [Main] key, Version included, and keeps the [Default] section from the
    // installed file unchanged.
    EXPECT_EQ(m_app->readPreferences(),
              QByteArray(
                  "[Main]\nVersion=2.0\nOutput File=/edited/out.mp4\nTemp Dir=/edited/temp/\n"
                  "Auto Open Dir=0\nAuto Exit=1\nAuto Turn Off=1\nAsk=0\nOverwrite=0\n"
                  "Rename=1\nOne Pass=1\nEven Loudness=1\nFade Joints=1\n\n[Default]\nOutput File=\n"
                  "Auto Open Dir=1\nAuto Exit=0\nAuto Turn Off=0\nAsk=1\nOverwrite=0\nRename=0\n"));
    // No message may appear on a successful write.
    EXPECT_TRUE(m_fakes.dialogs->messages.empty());
}

TEST_F(SettingsFormTest, OkWithAnEmptyOutputFileEmptiesTheMainWindowsField) {
    ASSERT_NO_FATAL_FAILURE(make("[Main]\nOutput File=/saved.avi\n"));
    m_main->edtOutputFile->setText("/main.avi");
    form().show();
    form().edtOutputFile->clear();
    form().btnOK->click();
    EXPECT_EQ(m_main->edtOutputFile->text(), QString());
    // The "missing" fallback tells an absent key from an empty one: the key must be written with
    // an empty value.
    EXPECT_EQ(platform::ini::readString(m_app->preferences(), "Main", "Output File", "missing"),
              QString());
}

// The three ways out, after the same edits: OK keeps and writes, Cancel puts the snapshot back,
// the title bar keeps the edits without writing.
TEST_F(SettingsFormTest, CancelRestoresAndTitleBarCloseKeepsTheEdits) {
    // Captureless lambdas convert to plain function pointers, so each case carries its own way of
    // closing.
    const struct {
        const char *name;
        void (*close)(TSettingForm &);
        bool keepsEdits;
        bool writes;
    } cases[] = {
        {"OK", [](TSettingForm &f) { f.btnOK->click(); }, true, true},
        {"Cancel", [](TSettingForm &f) { f.btnCancel->click(); }, false, false},
        {"Escape", [](TSettingForm &f) { QTest::keyClick(&f, Qt::Key_Escape); }, false, false},
        {"TitleBar", [](TSettingForm &f) { f.close(); }, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and main window for each case, so every case starts from the same file
        // and an unedited dialog.
        ASSERT_NO_FATAL_FAILURE(
            make("[Main]\nOutput File=/start.avi\nTemp Dir=/start/\nOverwrite=1\n"));
        const QByteArray fileBefore = m_app->readPreferences();
        form().show();
        const Preferences before = form().preferences();
        editEverything();
        const Preferences edited = form().preferences();
        c.close(form());
        EXPECT_FALSE(form().isVisible());
        EXPECT_TRUE(m_main->isEnabled());
        EXPECT_EQ(form().preferences(), c.keepsEdits ? edited : before);
        // Compares only whether the file changed, not its new bytes.
        EXPECT_EQ(m_app->readPreferences() != fileBefore, c.writes);

        // The next opening takes what the controls hold into its snapshot.
        form().show();
        // Cancel restores the snapshot taken at this showing, which is whatever the previous close
        // left. After TitleBar that is the edited temp folder; after Cancel or Escape it is the
        // original.
        form().btnCancel->click();
        EXPECT_EQ(form().preferences().tempDir, (c.keepsEdits ? edited : before).tempDir);
    }
}

TEST_F(SettingsFormTest, CancelRestoresNoPolicyButtonWhenNoneWasSelected) {
    // Ask=0 alone leaves no policy button selected, because Overwrite and Rename read as unset.
    ASSERT_NO_FATAL_FAILURE(make("[Main]\nAsk=0\n"));
    form().show();
    form().rdbOverWrite->click();
    EXPECT_TRUE(form().rdbOverWrite->isChecked());
    form().rdbAsk->click();
    EXPECT_TRUE(form().rdbAsk->isChecked());
    EXPECT_FALSE(form().rdbOverWrite->isChecked());
    // Clicking an already selected radio button does not clear it, so clicks alone can never
    // return the group to none selected.
    form().rdbAsk->click();  // a selected button stays selected
    EXPECT_TRUE(form().rdbAsk->isChecked());
    form().btnCancel->click();
    // Cancel must still bring back the state in which no button was checked.
    EXPECT_EQ(form().preferences().policy, (prefs::OverwritePolicy{false, false, false}));
}

struct DefaultCase {
    const char *name;
    QByteArray preferences;
    // Queued as the reply to the confirmation question.
    Button answer;
    Preferences afterLoad;  // "=" for the temp folder: unchanged
};
std::ostream &operator<<(std::ostream &os, const DefaultCase &c) {
    return os << c.name;
}

class SettingsDefaultTest : public SettingsFormTest,
                            public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(SettingsDefaultTest, LoadDefaultAsksThenLoadsAndCancelUndoesIt) {
    const DefaultCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(make(c.preferences));
    form().show();
    editEverything();
    const Preferences edited = form().preferences();
    const QByteArray fileBefore = m_app->readPreferences();
    // Must be queued before the click, because the fake answers questions in queue order.
    m_fakes.dialogs->answers.push_back(c.answer);

    form().btnDefault->click();
    // Exactly one question: Load Default asks once and shows nothing else.
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    const fake::Message &question = m_fakes.dialogs->messages.front();
    EXPECT_EQ(question.caption, QStringLiteral("Load Default"));
    EXPECT_EQ(question.text, QStringLiteral("Are you sure to load the default preferences?"));
    EXPECT_EQ(question.icon, Icon::Question);
    EXPECT_EQ(question.buttons, platform::Dialogs::Buttons::YesNo);

    // On No the edits must be untouched. Load Default never changes the temp folder, so that field
    // is always the edited one.
    Preferences expected = c.answer == Button::Yes ? c.afterLoad : edited;
    expected.tempDir = edited.tempDir;
    EXPECT_EQ(form().preferences(), expected);
    EXPECT_TRUE(form().isVisible());
    // Loading defaults only fills the controls; nothing is written until OK.
    EXPECT_EQ(m_app->readPreferences(), fileBefore);

    form().btnCancel->click();
    // Cancel returns to the values read at start-up, which in every case equal these.
    EXPECT_EQ(form().preferences(),
              (Preferences{"", m_app->path() + "temp/", true, false, false, {true, false, false}}));
}

// Without a [Default] section, Open Dir loads unchecked while Ask is still selected. With its own
// defaults, One Pass and Even Loudness come from [Default] too. The No case leaves afterLoad empty
// because the expected values are the edits.
const DefaultCase kDefaultCases[] = {
    {"YesWithTheInstalledFile",
     AppFolder::kInstalledPreferences,
     Button::Yes,
     {"", "=", true, false, false, {true, false, false}}},
    {"YesWithoutDefaultSection",
     "[Main]\nVersion=2.0\n",
     Button::Yes,
     {"", "=", false, false, false, {true, false, false}}},
    {"YesWithOwnDefaults",
     "[Default]\nOutput File=/d.mov\nAuto Open Dir=0\nAuto Exit=1\nAsk=0\nOverwrite=1\n"
     "One Pass=1\nEven Loudness=1\n",
     Button::Yes,
     {"/d.mov", "=", false, true, false, {false, true, false}, true, true}},
    {"No", AppFolder::kInstalledPreferences, Button::No, {}},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         SettingsDefaultTest,
                         ::testing::ValuesIn(kDefaultCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Nothing is cached: a hand edit made while the program runs is what Load Default finds.
TEST_F(SettingsFormTest, LoadDefaultReadsTheFileAsItIsNow) {
    ASSERT_NO_FATAL_FAILURE(make());
    // Written after the dialog already exists, so the dialog can only find this text by reading
    // the file at click time.
    m_app->writePreferences("[Default]\nOutput File=/edited/by/hand.avi\nAuto Exit=1\n");
    form().show();
    m_fakes.dialogs->answers.push_back(Button::Yes);
    form().btnDefault->click();
    EXPECT_EQ(form().edtOutputFile->text(), QStringLiteral("/edited/by/hand.avi"));
    EXPECT_TRUE(form().chkExit->isChecked());
}

TEST_F(SettingsFormTest, OutputFileButtonUsesTheMainWindowsOutputDialog) {
    ASSERT_NO_FATAL_FAILURE(make());
    form().show();
    form().edtOutputFile->setText("/before.avi");
    // Replayed in order: the empty string stands for a cancelled save dialog, which must leave the
    // field as it was.
    m_fakes.dialogs->saveAnswers = {QString(), QStringLiteral("/chosen/film.mpg")};
    form().SpeedButton1->click();  // cancelled
    EXPECT_EQ(form().edtOutputFile->text(), QStringLiteral("/before.avi"));
    form().SpeedButton1->click();
    EXPECT_EQ(form().edtOutputFile->text(), QStringLiteral("/chosen/film.mpg"));
    ASSERT_EQ(m_fakes.dialogs->saveRequests.size(), 2u);
    const auto &request = m_fakes.dialogs->saveRequests.back();
    // The request uses the main window's own suffix and filters, so both windows offer the same
    // choices.
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("avi"));
    EXPECT_EQ(request.filters, m_main->saveFilter());
    EXPECT_EQ(m_main->edtOutputFile->text(), QString());  // only OK copies it over
}

TEST_F(SettingsFormTest, ChosenTempFolderGainsItsSeparator) {
    ASSERT_NO_FATAL_FAILURE(make());
    form().show();
    const struct {
        const char *chosen;  // nullptr: cancelled
        const char *shown;
    } cases[] = {
        {"/work/temp", "/work/temp/"},
        {"/work/temp/", "/work/temp/"},
        {"/", "/"},
        {nullptr, "/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen ? c.chosen : "cancelled");
        // An empty answer stands for cancelling the folder dialog, which keeps the previous text.
        // Here that is the "/" from the case before.
        m_fakes.dialogs->folderAnswers = {c.chosen ? QString::fromUtf8(c.chosen) : QString()};
        form().SpeedButton2->click();
        // The separator is added only when missing, so "/work/temp" and "/work/temp/" both show
        // "/work/temp/", and "/" stays "/".
        EXPECT_EQ(form().edtTempDir->text(), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(m_fakes.dialogs->folderTitles.back(), QStringLiteral("Select the output directory."));
    // Typed by hand, the text stays as it is.
    QTest::keyClicks(form().edtTempDir, "x");
    // Typing appends at the cursor after "/" and adds no separator: the result is "/x".
    EXPECT_EQ(form().preferences().tempDir, QStringLiteral("/x"));
}

TEST_F(SettingsFormTest, UnwritablePreferencesAreReportedAndTheDialogStaysOpen) {
    ASSERT_NO_FATAL_FAILURE(make());
    form().show();
    // A folder in the file's place: refused to root too.
    QFile::remove(m_app->preferences());
    // A directory at the file's path makes the write fail even with full rights.
    ASSERT_TRUE(QDir().mkdir(m_app->preferences()));
    form().edtOutputFile->setText("/new.avi");
    form().btnOK->click();
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_fakes.dialogs->messages[0].text,
              QStringLiteral("Unable to write to ") + m_app->preferences());
    EXPECT_EQ(m_fakes.dialogs->messages[0].icon, Icon::Critical);
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(m_main->isEnabled());
    // The main window's field already holds the new text, so applying to the main window happens
    // before the write fails.
    EXPECT_EQ(m_main->edtOutputFile->text(), QStringLiteral("/new.avi"));
    form().btnCancel->click();
    // Cancel still works after a failed OK and enables the main window again.
    EXPECT_TRUE(m_main->isEnabled());
}

// While the selected profile copies the videos, neither even loudness nor the fades apply: each
// box is off limits at each showing and a line under it says why; the boxes keep their values
// for the profiles that encode.
TEST(SettingsFormLinksTest, LoudnessAndFadesDoNotApplyWhileCopying) {
    // A bare owner widget stands in for the main window; only the links reach outside.
    fake::Platform fakes;
    AppFolder app("[Main]\nEven Loudness=1\nFade Joints=1\n");
    QWidget owner;
    owner.show();
    bool copying = false;
    TSettingForm::Links links;
    links.preferencesFile = app.preferences();
    links.defaultTempFolder = app.path() + "temp/";
    links.outputFile = [] { return QString(); };
    links.setOutputFile = [](const QString &) {};
    links.chooseOutputFile = [](QWidget *, const QString &) { return std::optional<QString>(); };
    // Read through the reference at each showing, so changing copying between showings is enough
    // to switch mode.
    links.videosKeptAsTheyAre = [&] { return copying; };
    TSettingForm form(&owner, links);

    struct Box {
        QCheckBox *box;
        QLabel *why;
        const char *text;
        // Used to check that the explanation line fits between its box and the control beneath it.
        QWidget *below;  // the next control down
    };
    const Box boxes[] = {
        {form.chkEvenLoudness, form.labEvenLoudness,
         "Does not apply while the videos are kept as they are.", form.chkFadeJoints},
        {form.chkFadeJoints, form.labFadeJoints, "A copy cannot change its pictures or its sound.",
         form.btnOK},
    };
    // Encoding, copying and then encoding again shows that each showing sets the state afresh
    // instead of keeping the last one.
    for (const bool copy : {false, true, false}) {
        SCOPED_TRACE(copy ? "copying" : "encoding");
        copying = copy;
        form.show();
        for (const Box &b : boxes) {
            SCOPED_TRACE(b.box->objectName().toStdString());
            EXPECT_EQ(b.box->isEnabled(), !copy);
            EXPECT_EQ(b.why->isVisible(), copy);
            // Both boxes stay checked, and preferences() still reports them, even while they are
            // disabled.
            EXPECT_TRUE(b.box->isChecked());
        }
        EXPECT_TRUE(form.preferences().evenLoudness);
        EXPECT_TRUE(form.preferences().fadeJoints);
        // Closes without writing, so every showing reads the same values.
        form.btnCancel->click();
    }
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        EXPECT_EQ(b.why->text(), b.text);
        // The line stays within the dialog, under its box and above the next control.
        EXPECT_LE(b.why->geometry().right(), form.width());
        EXPECT_GE(b.why->y(), b.box->geometry().bottom());
        EXPECT_LE(b.why->geometry().bottom(), b.below->y());
    }
}

// Without a main window: the dialog reads and changes the outside only through its links.
TEST(SettingsFormLinksTest, UsesItsLinksAndOwner) {
    fake::Platform fakes;
    AppFolder app("[Main]\nOutput File=/saved.avi\n");
    QWidget owner;
    owner.show();
    // Stands for the output file outside the dialog; the links read it and write it back.
    QString outside = QStringLiteral("/outside.avi");
    int sets = 0;
    std::vector<std::pair<QWidget *, QString>> chooserCalls;
    TSettingForm::Links links;
    links.preferencesFile = app.preferences();
    links.defaultTempFolder = app.path() + "temp/";
    links.outputFile = [&] { return outside; };
    links.setOutputFile = [&](const QString &file) {
        outside = file;
        ++sets;
    };
    links.chooseOutputFile = [&](QWidget *parent, const QString &current) {
        chooserCalls.emplace_back(parent, current);
        return std::optional<QString>(QStringLiteral("/chosen.mkv"));
    };
    TSettingForm form(&owner, links);
    // The constructor reads the file, and the temp folder falls back to the default folder from
    // the links.
    EXPECT_EQ(form.preferences().outputFile, QStringLiteral("/saved.avi"));
    EXPECT_EQ(form.preferences().tempDir, app.path() + "temp/");

    form.show();
    EXPECT_FALSE(owner.isEnabled());
    // Showing takes the output file from the links, not from the file.
    EXPECT_EQ(form.edtOutputFile->text(), QStringLiteral("/outside.avi"));
    form.SpeedButton1->click();
    ASSERT_EQ(chooserCalls.size(), 1u);
    // The chooser gets the dialog itself as parent and the text currently in the field.
    EXPECT_EQ(chooserCalls[0].first, &form);
    EXPECT_EQ(chooserCalls[0].second, QStringLiteral("/outside.avi"));
    EXPECT_EQ(form.edtOutputFile->text(), QStringLiteral("/chosen.mkv"));
    form.btnCancel->click();
    EXPECT_TRUE(owner.isEnabled());
    // Cancel never calls setOutputFile, even after a file was chosen.
    EXPECT_EQ(sets, 0);

    form.show();
    form.edtOutputFile->setText("/kept.mp4");
    form.btnOK->click();
    EXPECT_TRUE(owner.isEnabled());
    // OK calls setOutputFile exactly once and writes the same value to the file.
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(outside, QStringLiteral("/kept.mp4"));
    EXPECT_EQ(platform::ini::readString(app.preferences(), "Main", "Output File", ""),
              QStringLiteral("/kept.mp4"));
}

}  // namespace
