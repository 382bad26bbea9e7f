/*
 * Drives the real main window, built over a fresh application folder with its dialogs and shell
 * replaced by fakes, through start-up, adding, list editing, simple commands and what is saved on
 * close. Each test builds a TMainForm from the folder path and its arguments, then acts through
 * buttons, actions, key and mouse events or public handlers. It then reads back the list rows, the
 * enabled state of the buttons and what the fakes recorded. Fake dialogs answer from queues the
 * test fills beforehand. Media is copied from generated clips into a temporary folder, so names
 * and places can be chosen freely.
 */
#include "app/Main.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"
#include "about/About.h"
#include "base/RowStatus.h"
#include "platform/Ini.h"
#include "prefs/Settings.h"
#include "profiles/OutputSettings.h"
#include "tasks/ItemData.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using Button = platform::Dialogs::Button;
using Icon = platform::Dialogs::Icon;

// A fresh application folder per test, with the preferences file as installed.
class MainFormTest : public ::testing::Test {
protected:
    // Every test copies files into the temporary folder, so a folder that could not be made stops
    // the test here.
    void SetUp() override { ASSERT_TRUE(m_media.isValid()); }

    // The form reads its arguments while it is built, so rows and messages that come from them
    // exist as soon as this returns.
    std::unique_ptr<TMainForm> makeForm(const QStringList &arguments = {}) {
        return std::make_unique<TMainForm>(m_app, arguments);
    }

    // A file in the test's own media folder, copied from a generated one.
    QString mediaCopy(const QString &source, const QString &relativeName) {
        const QString target = m_media.filePath(relativeName);
        // Subfolders in the name are made first, since QFile::copy does not create them.
        QDir().mkpath(QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFile::copy(source, target)) << target.toStdString();
        return target;
    }

    // Writes raw bytes, so a test controls line ends and encoding exactly; the file is closed when
    // it goes out of scope.
    QString writeFile(const QString &relativeName, const QByteArray &bytes) {
        const QString target = m_media.filePath(relativeName);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return target;
    }

    // Returns the first column of every top-level row, which holds the input path, or the plain
    // names 1 to 5 of fillFiveRows.
    static QStringList captions(const TMainForm &form) {
        QStringList result;
        for (int i = 0; i < form.ltvTask->topLevelItemCount(); ++i)
            result.append(form.ltvTask->topLevelItem(i)->text(0));
        return result;
    }

    static QList<int> selectedRows(const TMainForm &form) {
        QList<int> result;
        for (int i = 0; i < form.ltvTask->topLevelItemCount(); ++i) {
            if (form.ltvTask->topLevelItem(i)->isSelected())
                result.append(i + 1);  // counted from 1, as the cases read
        }
        return result;
    }

    // The five list buttons are switched together. Any button that differs from Up fails the test,
    // and the shared state is returned.
    static bool listButtonsEnabled(const TMainForm &form) {
        const bool up = form.tbtnUp->isEnabled();
        EXPECT_EQ(form.tbtnDown->isEnabled(), up);
        EXPECT_EQ(form.tbtnRemove->isEnabled(), up);
        EXPECT_EQ(form.tbtnClear->isEnabled(), up);
        EXPECT_EQ(form.tbtnStart->isEnabled(), up);
        return up;
    }

    // Five rows named 1..5 with play times, without probing anything.
    static void fillFiveRows(TMainForm &form) {
        // Each item is created before SetItemData writes row i-1. The play time is built from the
        // row's name (row 3 gets 00:00:03), so a later check can tell whether a row's fields moved
        // with it.
        for (int i = 1; i <= 5; ++i) {
            auto *item = new QTreeWidgetItem(form.ltvTask);
            SetItemData(form.ltvTask, i - 1, fldAll,
                        {QString::number(i), QStringLiteral("00:00:0%1").arg(i),
                         QStringLiteral("320x240"), status::OK, 0});
            (void)item;
        }
        // These rows do not come through an add, so the buttons are switched on by hand.
        form.EnableListButtons(true);
    }

    static void select(TMainForm &form, std::initializer_list<int> rows) {
        // The old selection is cleared first, so only the listed rows, counted from 1, end up
        // selected.
        form.ltvTask->clearSelection();
        for (int row : rows)
            form.ltvTask->topLevelItem(row - 1)->setSelected(true);
    }

    // Constructed before the folder and any window, so each window a test builds uses the fakes,
    // which record messages and answer queued questions.
    fake::Platform m_fakes;
    AppFolder m_appFolder;
    QTemporaryDir m_media;
    // Declared after m_appFolder, so the folder already exists when its path is taken. Tests
    // append file names straight to this path, so it ends in a separator.
    QString m_app = m_appFolder.path();
};

// --- Start-up ----------------------------------------------------------------------------------

TEST_F(MainFormTest, StartsEmptyWithWelcomePanelAndListButtonsOff) {
    auto form = makeForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Splicora V2.0"));
    // The encoder and the help file are both looked for directly in the application folder.
    EXPECT_EQ(form->FEncoderPath, m_app + "asapi.dll");
    EXPECT_EQ(form->helpFile(), m_app + "Splicora.html");
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    EXPECT_FALSE(form->panltvTask->isHidden());
    EXPECT_FALSE(listButtonsEnabled(*form));
    EXPECT_TRUE(form->tbtnAddFile->isEnabled());
    EXPECT_TRUE(form->tbtnAddDir->isEnabled());
    EXPECT_FALSE(form->tbtnStop->isEnabled());
    EXPECT_TRUE(form->tbtnSetting->isEnabled());
    EXPECT_TRUE(form->tbtnAbout->isEnabled());
    EXPECT_TRUE(form->tbtnHelp->isEnabled());
    EXPECT_TRUE(form->panBottomLeft->isHidden());
    EXPECT_FALSE(form->panBottomCenter->isHidden());
    // These start sizes are fixed values, so any change to the layout's widths shows up here.
    EXPECT_EQ(form->panBottomCenter->width(), 607);
    EXPECT_EQ(form->ltvTask->columnWidth(0), 350);
    EXPECT_EQ(form->ltvTask->columnWidth(1), 90);
    EXPECT_EQ(form->ltvTask->columnWidth(2), 80);
    EXPECT_EQ(form->ltvTask->columnWidth(3), 150);
    EXPECT_EQ(form->labProgramName->text(), QStringLiteral("Splicora"));
    EXPECT_EQ(form->labProgramNameShadow->text(), QStringLiteral("Splicora"));
    EXPECT_TRUE(form->acceptDrops());
    EXPECT_TRUE(m_fakes.dialogs->messages.empty());
}

TEST_F(MainFormTest, ControlsCarryTheirNamesAndHints) {
    auto form = makeForm();
    // Each tool button must be found by its object name, carry a hint that includes its shortcut,
    // and have a 48-pixel icon.
    const std::pair<const char *, const char *> hints[] = {
        {"tbtnAddFile", "Add Video Files (Ctrl+O)"},
        {"tbtnAddDir", "Add Directory (Ctrl+Shift+O)"},
        {"tbtnUp", "Move Up (Alt+Up)"},
        {"tbtnDown", "Move Down (Alt+Down)"},
        {"tbtnRemove", "Remove (Del)"},
        {"tbtnClear", "Clear (Backspace)"},
        {"tbtnStart", "Start (Ctrl+Return)"},
        {"tbtnStop", "Stop (Esc)"},
        {"tbtnSetting", "General Settings (Ctrl+,)"},
        {"tbtnAbout", "About"},
        {"tbtnHelp", "Help (F1)"},
    };
    for (const auto &[name, hint] : hints) {
        SCOPED_TRACE(name);
        auto *button = form->findChild<QToolButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QLatin1String(hint));
        EXPECT_EQ(button->iconSize(), QSize(48, 48));
        EXPECT_FALSE(button->icon().isNull());
    }
    // The tests look these objects up by name with findChild, so renaming any of them breaks the
    // lookups.
    for (const char *name : {"ltvTask", "panltvTask", "cmbProfile", "edtOutputFile", "bbtnSetting",
                             "bbtnBrowser", "bbtnOpen", "pgbCurrent", "pgbTotal", "Image1",
                             "labProcessTitle", "Memo1", "timerTime", "ppmTask"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(form->findChild<QObject *>(QLatin1String(name)), nullptr);
    }
    EXPECT_EQ(form->ltvTask->headerItem()->text(0), QStringLiteral("Input File"));
    EXPECT_EQ(form->ltvTask->headerItem()->text(3), QStringLiteral("Status"));
}

struct VersionCase {
    const char *name;
    QByteArray preferences;
    const char *title;
};
std::ostream &operator<<(std::ostream &os, const VersionCase &c) {
    return os << c.name;
}

class MainFormVersionTest : public MainFormTest,
                            public ::testing::WithParamInterface<VersionCase> {};

TEST_P(MainFormVersionTest, TitleShowsTheVersionText) {
    // The installed preferences file is removed first, so each case starts from its own content or
    // from none.
    QFile::remove(m_app + "Preferences.ini");
    if (!GetParam().preferences.isNull()) {
        QFile file(m_app + "Preferences.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().preferences);
    }
    auto form = makeForm();
    EXPECT_EQ(form->windowTitle(), QLatin1String(GetParam().title));
}

// The title takes Version from section Main. Section and key match in any letter case, blanks
// around '=' are dropped and quotes are taken off. Without the file or the key the title falls
// back to 2.0.
const VersionCase kVersionCases[] = {
    {"NoFile", QByteArray(), "Splicora V2.0"},
    {"NoKey", "[Main]\nProfile=0\n", "Splicora V2.0"},
    {"OwnVersion", "[Main]\nVersion=2.5\n", "Splicora V2.5"},
    {"QuotedAnyCase", "[MAIN]\nversion = \"3.1 beta\"\n", "Splicora V3.1 beta"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainFormVersionTest,
                         ::testing::ValuesIn(kVersionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Only supported extensions go in, whatever their letter case (c.MP4). The .txt is skipped with no
// message, while the missing .avi is tried and then named in the single message at the end; the
// order of the arguments is kept.
TEST_F(MainFormTest, PlainArgumentsAddSupportedFilesSkipOthersAndNameTheMissing) {
    const QString video = mediaCopy(media::withSound(), "a.avi");
    const QString flv = mediaCopy(media::withSound(), "b.flv");
    const QString other = mediaCopy(media::withSound(), "b.avi.txt");
    const QString silent = mediaCopy(media::withoutSound(), "c.MP4");
    const QString missing = m_media.filePath("missing.avi");
    auto form = makeForm({video, flv, other, missing, silent});

    EXPECT_EQ(captions(*form), (QStringList{video, flv, silent}));
    ltvItemData row;
    GetItemData(form->ltvTask, 0, fldAll, row);
    ASSERT_TRUE(row.LengthSeconds);
    // The 2.5-second clip is checked to within 0.2 seconds, while the silent clip's time is shown
    // to tenths.
    EXPECT_NEAR(*row.LengthSeconds, 2.5, 0.2);
    EXPECT_EQ(row.SizeText, QStringLiteral("160x120"));
    EXPECT_EQ(row.Status, QStringLiteral("OK"));
    GetItemData(form->ltvTask, 2, fldAll, row);
    EXPECT_EQ(row.LengthText, QStringLiteral("00:00:01.2"));
    EXPECT_EQ(row.SizeText, QStringLiteral("176x144"));
    EXPECT_TRUE(listButtonsEnabled(*form));
    EXPECT_TRUE(form->panltvTask->isHidden());
    // What names no file was asked for all the same: the add's message names it.
    EXPECT_EQ(m_fakes.dialogs->messageTexts(),
              QStringList{"'' is not a valid floating point value\n"
                          "These files cannot be read and were left out:\n" +
                          missing});
}

TEST_F(MainFormTest, ListFileNamesOneEntryPerLine) {
    const QString a = mediaCopy(media::withSound(), "a.avi");
    const QString gone = mediaCopy(media::withSound(), "gone.avi");
    const QString folder = m_media.filePath("folder");
    const QString inFolder = mediaCopy(media::withoutSound(), "folder/x.mpg");
    QFile::remove(gone);
    // The list mixes CRLF, an empty line, LF and a lone CR. In that order it names a, a deleted
    // file, a folder and a again.
    const QString list =
        writeFile("LIST.TMP", (a + "\r\n\r\n" + gone + "\n" + folder + "\r" + a).toUtf8());
    const QString ignored = mediaCopy(media::withoutSound(), "ignored.avi");

    // Because the first argument is a list file, ignored.avi is never added. The Yes is queued
    // only after the window is built and has already asked its question, so it answers nothing
    // here. The empty line gives neither a row nor a message.
    auto form = makeForm({list, ignored});
    m_fakes.dialogs->answers.push_back(Button::Yes);
    EXPECT_EQ(captions(*form), (QStringList{a, inFolder}));
    // The repeated last line asked whether to add it again and got No; the line of a file that
    // is gone is named at the end.
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 2u);
    EXPECT_EQ(m_fakes.dialogs->messages[0].caption, QStringLiteral("Already Listed"));
    EXPECT_TRUE(m_fakes.dialogs->messages[1].text.endsWith(
        "These files cannot be read and were left out:\n" + gone))
        << m_fakes.dialogs->messages[1].text.toStdString();
}

// A list file that cannot be read stops the whole command line: the later a.avi is not added, and
// one message names the list file.
TEST_F(MainFormTest, UnreadableListFileIsReportedAndAddsNothing) {
    const QString a = mediaCopy(media::withSound(), "a.avi");
    auto form = makeForm({m_media.filePath("none.tmp"), a});
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    EXPECT_TRUE(m_fakes.dialogs->messages[0].text.contains(m_media.filePath("none.tmp")));
    EXPECT_FALSE(listButtonsEnabled(*form));
}

// Only plain files ending in .bpf, in any letter case, are profiles, shown without the extension
// in name order. The .txt, the hidden file and the folder named like a profile are left out.
// Before the window shows, nothing is chosen.
TEST_F(MainFormTest, ProfilesAreListedByNameWithoutSelection) {
    writeFile("unused", "");
    for (const char *name : {"Web.bpf", "DVD.BPF", "notes.txt", ".Hidden.bpf"}) {
        QFile file(m_app + "Profiles/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir().mkdir(m_app + "Profiles/Folder.bpf");
    auto form = makeForm();
    ASSERT_EQ(form->cmbProfile->count(), 2);
    EXPECT_EQ(form->cmbProfile->itemText(0), QStringLiteral("DVD"));
    EXPECT_EQ(form->cmbProfile->itemText(1), QStringLiteral("Web"));
    EXPECT_EQ(form->cmbProfile->currentIndex(), -1);
}

// A missing Profiles folder leaves the box empty and gives one critical message naming the folder.
TEST_F(MainFormTest, MissingProfilesFolderIsReported) {
    QDir(m_app + "Profiles").removeRecursively();
    auto form = makeForm();
    EXPECT_EQ(form->cmbProfile->count(), 0);
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_fakes.dialogs->messages[0].icon, Icon::Critical);
    EXPECT_TRUE(m_fakes.dialogs->messages[0].text.contains(m_app + "Profiles"));
}

struct ShowCloseCase {
    const char *name;
    const char *storedProfile;  // nullptr: no key
    // selected is the index expected once the window shows, and written is the value Profile holds
    // after close.
    int selected;
    const char *written;
};
std::ostream &operator<<(std::ostream &os, const ShowCloseCase &c) {
    return os << c.name;
}

class MainFormShowCloseTest : public MainFormTest,
                              public ::testing::WithParamInterface<ShowCloseCase> {};

TEST_P(MainFormShowCloseTest, RestoresAndSavesProfileAndOutputFile) {
    // Five profiles give the indexes 0 to 4.
    for (const char *name : {"A.bpf", "B.bpf", "C.bpf", "D.bpf", "E.bpf"}) {
        QFile file(m_app + "Profiles/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString prefs = m_app + "Preferences.ini";
    if (GetParam().storedProfile) {
        ASSERT_TRUE(platform::ini::writeString(prefs, "Main", "Profile", GetParam().storedProfile));
    }
    ASSERT_TRUE(platform::ini::writeString(prefs, "Main", "Output File", "/out/movie.avi"));

    auto form = makeForm();
    // The stored index is applied when the window shows. It is written back together with the
    // output file and the version when the window closes.
    form->show();
    EXPECT_EQ(form->cmbProfile->currentIndex(), GetParam().selected);
    EXPECT_EQ(form->edtOutputFile->text(), QStringLiteral("/out/movie.avi"));

    form->edtOutputFile->setText("/elsewhere/joined.mp4");
    form->close();
    EXPECT_EQ(platform::ini::readString(prefs, "Main", "Profile", "none"),
              QLatin1String(GetParam().written));
    EXPECT_EQ(platform::ini::readString(prefs, "Main", "Output File", ""),
              QStringLiteral("/elsewhere/joined.mp4"));
    EXPECT_EQ(platform::ini::readString(prefs, "Main", "Version", ""), QStringLiteral("2.0"));
}

// A missing key or text that is not a number gives the first profile. An index past the list or
// below zero gives no selection, and -1 is written back; 0x2 is read as hexadecimal 2.
const ShowCloseCase kShowCloseCases[] = {
    {"NoKeyGivesFirst", nullptr, 0, "0"}, {"StoredIndex", "3", 3, "3"},
    {"BeyondTheList", "7", -1, "-1"},     {"Negative", "-1", -1, "-1"},
    {"Hexadecimal", "0x2", 2, "2"},       {"NotANumber", "two", 0, "0"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainFormShowCloseTest,
                         ::testing::ValuesIn(kShowCloseCases),
                         [](const auto &info) { return std::string(info.param.name); });

// With no profiles the box has no current item, so -1 is written even though no key was stored.
TEST_F(MainFormTest, CloseWithoutProfilesWritesNoSelection) {
    auto form = makeForm();
    form->show();
    ASSERT_EQ(form->cmbProfile->count(), 0);
    form->close();
    EXPECT_EQ(platform::ini::readString(m_app + "Preferences.ini", "Main", "Profile", "none"),
              QStringLiteral("-1"));
}

// Both refusals meet root too: a folder where the file should be, and an application folder
// that is a plain file.
TEST_F(MainFormTest, CloseReportsPreferencesThatCannotBeWrittenAndStillCloses) {
    QFile::remove(m_app + "Preferences.ini");
    // A folder stands where Preferences.ini would be. The second application folder is a plain
    // file with a separator appended. So the write fails in both cases.
    ASSERT_TRUE(QDir().mkdir(m_app + "Preferences.ini"));
    const QString plainFile = writeFile("plain", "not a folder") + u'/';
    for (const QString &app : {m_app, plainFile}) {
        SCOPED_TRACE(app.toStdString());
        m_fakes.dialogs->messages.clear();
        auto form = std::make_unique<TMainForm>(app, QStringList{});
        form->CreateDialogs();
        form->show();
        m_fakes.dialogs->messages.clear();  // the missing Profiles folder of the plain file
        // close still returns true and hides the window; the one message names the full path that
        // could not be written.
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(form->isVisible());
        ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
        EXPECT_EQ(m_fakes.dialogs->messages[0].text,
                  QStringLiteral("Unable to write to ") + app + "Preferences.ini");
    }
}

// --- Adding videos -----------------------------------------------------------------------------

TEST_F(MainFormTest, DuplicateIsAddedOnlyAfterYes) {
    const QString a = mediaCopy(media::withSound(), "a.avi");
    auto form = makeForm({a});
    ASSERT_EQ(form->ltvTask->topLevelItemCount(), 1);

    // No keeps the copy out, yet AddFile still returns true: a duplicate that is turned down is
    // not a failure.
    m_fakes.dialogs->answers.push_back(Button::No);
    EXPECT_TRUE(form->AddFile(a));
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 1);
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    const fake::Message &question = m_fakes.dialogs->messages[0];
    EXPECT_EQ(question.caption, QStringLiteral("Already Listed"));
    EXPECT_EQ(question.text, QStringLiteral("This file has been added to the Task List already. "
                                            "Are you sure to add it again?"));
    // The fake records the question's wording, icon, buttons and default, so each of them is fixed
    // here.
    EXPECT_EQ(question.icon, Icon::Question);
    EXPECT_EQ(question.buttons, platform::Dialogs::Buttons::YesNo);
    EXPECT_EQ(question.defaultButton, Button::Yes);

    m_fakes.dialogs->answers.push_back(Button::Yes);
    EXPECT_TRUE(form->AddFile(a));
    EXPECT_EQ(captions(*form), (QStringList{a, a}));

    // Asked once, at the first equal row, even with two equal rows listed.
    m_fakes.dialogs->answers.push_back(Button::Yes);
    EXPECT_TRUE(form->AddFile(a));
    EXPECT_EQ(m_fakes.dialogs->messages.size(), 3u);
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 3);
}

// Paths are compared with letter case, so these two are different files and no question comes.
TEST_F(MainFormTest, PathsThatDifferInLetterCaseAreNoDuplicates) {
    const QString lower = mediaCopy(media::withSound(), "clips/a.avi");
    const QString upper = mediaCopy(media::withSound(), "clips/A.AVI");
    auto form = makeForm({lower, upper});
    EXPECT_EQ(captions(*form), (QStringList{lower, upper}));
    EXPECT_TRUE(m_fakes.dialogs->messages.empty());
}

// The picked files are added from the second to the last, then the first, so picking one, two and
// three gives two, three, one.
TEST_F(MainFormTest, OpenDialogAddsSecondToLastThenFirst) {
    const QString one = mediaCopy(media::withSound(), "one.avi");
    const QString two = mediaCopy(media::withSound(), "two.avi");
    const QString three = mediaCopy(media::withSound(), "three.flv");
    auto form = makeForm();
    m_fakes.dialogs->openAnswers.push_back({one, two, three});
    form->tbtnAddFile->click();

    // Files picked through "All Files" are added whatever their extension.
    EXPECT_EQ(captions(*form), (QStringList{two, three, one}));
    EXPECT_TRUE(listButtonsEnabled(*form));
    // Exactly one open request is made, with several files allowed, the first filter chosen, and
    // the filters the window itself offers.
    ASSERT_EQ(m_fakes.dialogs->openRequests.size(), 1u);
    const auto &request = m_fakes.dialogs->openRequests[0];
    EXPECT_TRUE(request.multiple);
    EXPECT_EQ(request.selectedFilter, 0);
    EXPECT_EQ(request.filters, form->openFilter());
    EXPECT_TRUE(request.filters.at(0).startsWith(QStringLiteral("All Support Files(")));
}

TEST_F(MainFormTest, CancelledOpenDialogAddsNothing) {
    auto form = makeForm();
    // Nothing is queued, so the fake open dialog returns no files, as a cancel would.
    form->tbtnAddFile->click();
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    EXPECT_FALSE(listButtonsEnabled(*form));
    // The welcome panel goes only when something is added or dropped.
    EXPECT_FALSE(form->panltvTask->isHidden());
}

// Only the folder's own video files go in: the .txt, the hidden file and the file in the subfolder
// are left out. Names sort without regard to letter case, so a.avi comes before b.MPG.
TEST_F(MainFormTest, FolderAddsItsVideosSortedWithoutRegardToCase) {
    mediaCopy(media::withSound(), "dir/b.MPG");
    mediaCopy(media::withSound(), "dir/a.avi");
    writeFile("dir/notes.txt", "notes");
    mediaCopy(media::withSound(), "dir/.hidden.avi");
    mediaCopy(media::withSound(), "dir/sub/c.avi");
    const QString dir = m_media.filePath("dir");

    auto form = makeForm();
    // The folder answer is queued before the click, which then takes it.
    m_fakes.dialogs->folderAnswers.push_back(dir);
    form->show();
    form->tbtnAddDir->click();

    EXPECT_EQ(captions(*form), (QStringList{dir + "/a.avi", dir + "/b.MPG"}));
    ASSERT_EQ(m_fakes.dialogs->folderTitles.size(), 1u);
    EXPECT_EQ(m_fakes.dialogs->folderTitles[0], QStringLiteral("Add a directory to the Task List"));
    // The window's focus, which the list has once the window is active: on a loaded machine the
    // window system may not have made it active yet.
    EXPECT_EQ(form->focusWidget(), form->ltvTask);
    EXPECT_TRUE(listButtonsEnabled(*form));
}

TEST_F(MainFormTest, FolderAddsTodaysVideoTypesToo) {
    const char *names[] = {"a.MKV", "b.webm", "c.m4v", "d.3gp", "e.MTS",    "f.m2ts",
                           "g.ts",  "h.mp4",  "i.flv", "j.tsx", "k.mkv.txt"};
    for (const char *name : names)
        mediaCopy(media::withSound(), QStringLiteral("dir/") + QLatin1String(name));
    const QString dir = m_media.filePath("dir");

    auto form = makeForm();
    ASSERT_TRUE(form->AddDirectory(dir));
    QStringList expected;
    for (const char *name :
         {"a.MKV", "b.webm", "c.m4v", "d.3gp", "e.MTS", "f.m2ts", "g.ts", "h.mp4", "i.flv"})
        expected.append(dir + u'/' + QLatin1String(name));
    EXPECT_EQ(captions(*form), expected);
    EXPECT_TRUE(m_fakes.dialogs->messages.empty());
}

// A folder with no video adds nothing and shows no message: it is not treated as an error.
TEST_F(MainFormTest, FolderWithoutVideosAddsNothingSilently) {
    writeFile("dir/notes.txt", "notes");
    auto form = makeForm();
    m_fakes.dialogs->folderAnswers.push_back(m_media.filePath("dir"));
    form->tbtnAddDir->click();
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    EXPECT_TRUE(m_fakes.dialogs->messages.empty());
    EXPECT_FALSE(listButtonsEnabled(*form));
}

// The corrupt file is probed, left out and named, while a and c go in with every column filled;
// one bad file does not stop the rest of the add.
TEST_F(MainFormTest, AnUnreadableFileInAFolderIsNamedAndLeftOutWhileTheOthersGoIn) {
    const QString a = mediaCopy(media::withSound(), "dir/a.avi");
    const QString b = mediaCopy(media::corrupt(), "dir/b.avi");
    const QString c = mediaCopy(media::withSound(), "dir/c.avi");
    auto form = makeForm({m_media.filePath("dir")});

    EXPECT_EQ(captions(*form), QStringList({a, c}));
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_fakes.dialogs->messages[0].text,
              "'' is not a valid floating point value\n"
              "These files cannot be read and were left out:\n" +
                  b);
    EXPECT_EQ(m_fakes.dialogs->messages[0].icon, Icon::Critical);
    for (int column = 1; column < 4; ++column)
        EXPECT_FALSE(form->ltvTask->topLevelItem(0)->text(column).isEmpty());
    EXPECT_TRUE(listButtonsEnabled(*form));
}

// A file with sound only has no picture width or height, yet it is still added, with its length
// read from the sound.
TEST_F(MainFormTest, AudioOnlyFileShowsJustAnX) {
    const QString sound = mediaCopy(media::audioOnly(), "sound.mp4");
    auto form = makeForm({sound});
    ltvItemData row;
    GetItemData(form->ltvTask, 0, fldAll, row);
    EXPECT_EQ(row.SizeText, QStringLiteral("x"));
    ASSERT_TRUE(row.LengthSeconds);
    EXPECT_NEAR(*row.LengthSeconds, 2.0, 0.1);
}

// For each bad file, including a folder named like a video, AddFile returns false, adds no row and
// gives one message whose last line is the file's path.
TEST_F(MainFormTest, BadFilesAreReportedAndNeverCrash) {
    const QString files[] = {
        mediaCopy(media::empty(), "empty.avi"),
        mediaCopy(media::corrupt(), "corrupt.mpg"),
        mediaCopy(media::textAsVideo(), "text.mov"),
        m_media.filePath("folder-named.avi"),
    };
    QDir().mkdir(files[3]);
    auto form = makeForm();
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        // Messages are cleared on each pass, so each file is checked against its own single
        // message.
        m_fakes.dialogs->messages.clear();
        EXPECT_FALSE(form->AddFile(file));
        ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
        EXPECT_TRUE(m_fakes.dialogs->messages[0].text.endsWith(u'\n' + file));
        EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    }
}

// Blanks, both kinds of quote mark and non-ASCII letters in names and folders reach the probe
// whole, so each row gets its real picture size.
TEST_F(MainFormTest, NamesWithBlanksQuotesAndAccentsAreAdded) {
    const QString names[] = {
        mediaCopy(media::withSound(), "with blanks/my clip.avi"),
        mediaCopy(media::withSound(), "quote\"d 'clip'.avi"),
        mediaCopy(media::withSound(), "été/Ünïcødé 映像.avi"),
    };
    auto form = makeForm({names[0], names[1], names[2]});
    EXPECT_EQ(captions(*form), (QStringList{names[0], names[1], names[2]}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form->ltvTask->topLevelItem(i)->text(2), QStringLiteral("160x120"));
}

TEST_F(MainFormTest, DropAddsFolderVideosAndSupportedFilesOnly) {
    mediaCopy(media::withSound(), "drop/a.avi");
    mediaCopy(media::withSound(), "drop/b.wmv");
    const QString text = writeFile("notes.txt", "notes");
    const QString flv = mediaCopy(media::withSound(), "clip.flv");
    const QString mov = mediaCopy(media::withoutSound(), "clip.mov");
    auto form = makeForm();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_media.filePath("drop")), QUrl::fromLocalFile(text),
                  QUrl::fromLocalFile(flv), QUrl::fromLocalFile(mov)});
    // As the window system delivers a drop: an enter that the window accepts, then the drop.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);

    const QString folder = m_media.filePath("drop");
    EXPECT_EQ(captions(*form), (QStringList{folder + "/a.avi", folder + "/b.wmv", flv, mov}));
    EXPECT_TRUE(listButtonsEnabled(*form));
    EXPECT_TRUE(form->panltvTask->isHidden());
}

// A disabled list refuses the drop: nothing is added and the buttons stay off, though the welcome
// panel is hidden all the same.
TEST_F(MainFormTest, DropWhileTheListIsDisabledAddsNothing) {
    const QString a = mediaCopy(media::withSound(), "a.avi");
    auto form = makeForm();
    form->ltvTask->setEnabled(false);
    form->DropFiles({a});
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    EXPECT_TRUE(form->panltvTask->isHidden());
    EXPECT_FALSE(listButtonsEnabled(*form));
}

TEST_F(MainFormTest, DroppedPathIsTakenWhole) {
    // A path longer than 253 characters must add its own file, not one named by a prefix of it.
    QString folder = QStringLiteral("long");
    // Each step adds 27 characters to the 4 of "long", so the loop stops after ten steps at 274
    // characters, before the clip's own name is added.
    while (folder.size() < 260)
        folder += QStringLiteral("/abcdefghijklmnopqrstuvwxyz");
    const QString video = mediaCopy(media::withSound(), folder + "/clip.avi");
    ASSERT_GT(video.size(), 253);
    auto form = makeForm();
    form->DropFiles({video});
    EXPECT_EQ(captions(*form), QStringList{video});
}

// --- Editing the list --------------------------------------------------------------------------

struct EditCase {
    // command is one of the window's handlers, called directly. selected lists rows counted from
    // 1, orderAfter the names in order afterwards, and selectedAfter the rows still selected.
    const char *name;
    void (TMainForm::*command)();
    std::initializer_list<int> selected;
    QStringList orderAfter;
    QList<int> selectedAfter;
};
std::ostream &operator<<(std::ostream &os, const EditCase &c) {
    return os << c.name;
}

class MainFormEditTest : public MainFormTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(MainFormEditTest, ChangesRowsAndSelection) {
    auto form = makeForm();
    fillFiveRows(*form);
    // Statuses move with their rows.
    ltvItemData complete;
    complete.Status = status::Complete;
    // Only row 1 is marked Complete, so the check below can follow that one status wherever row 1
    // ends up.
    SetItemData(form->ltvTask, 0, fldStatus, complete);
    select(*form, GetParam().selected);

    (form.get()->*GetParam().command)();

    EXPECT_EQ(captions(*form), GetParam().orderAfter);
    EXPECT_EQ(selectedRows(*form), GetParam().selectedAfter);
    // Each row's play time was built from its name, so a time that no longer matches its row shows
    // a field that was left behind by a move.
    for (int i = 0; i < form->ltvTask->topLevelItemCount(); ++i) {
        ltvItemData row;
        GetItemData(form->ltvTask, i, fldAll, row);
        EXPECT_EQ(row.LengthText, QStringLiteral("00:00:0") + row.InputFile);
        EXPECT_EQ(row.Status, row.InputFile == "1" ? status::Complete : status::OK);
    }
    EXPECT_TRUE(listButtonsEnabled(*form));
}

// Rows 2 and 3 moved up pass row 1 together and stay selected as rows 1 and 2. Remove leaves
// nothing selected. With nothing selected, no command changes the order.
const EditCase kEditCases[] = {
    {"UpNothingSelected", &TMainForm::tbtnUpClick, {}, {"1", "2", "3", "4", "5"}, {}},
    {"UpTopRow", &TMainForm::tbtnUpClick, {1}, {"1", "2", "3", "4", "5"}, {1}},
    {"UpRows2And3", &TMainForm::tbtnUpClick, {2, 3}, {"2", "3", "1", "4", "5"}, {1, 2}},
    {"UpRows1And2", &TMainForm::tbtnUpClick, {1, 2}, {"2", "1", "3", "4", "5"}, {1}},
    {"DownNothingSelected", &TMainForm::tbtnDownClick, {}, {"1", "2", "3", "4", "5"}, {}},
    {"DownRows4And5", &TMainForm::tbtnDownClick, {4, 5}, {"1", "2", "3", "5", "4"}, {5}},
    {"DownRow1", &TMainForm::tbtnDownClick, {1}, {"2", "1", "3", "4", "5"}, {2}},
    {"RemoveRows1_3_4", &TMainForm::tbtnRemoveClick, {1, 3, 4}, {"2", "5"}, {}},
    {"RemoveNothingSelected", &TMainForm::tbtnRemoveClick, {}, {"1", "2", "3", "4", "5"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainFormEditTest,
                         ::testing::ValuesIn(kEditCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Removing every row turns the list buttons off again.
TEST_F(MainFormTest, RemovingTheLastRowsDisablesTheListButtons) {
    auto form = makeForm();
    fillFiveRows(*form);
    select(*form, {1, 2, 3, 4, 5});
    form->tbtnRemove->click();
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    EXPECT_FALSE(listButtonsEnabled(*form));
}

// Clear empties the list but does not bring back the welcome panel, which went away when a was
// added.
TEST_F(MainFormTest, ClearEmptiesTheListAndKeepsTheWelcomePanelHidden) {
    const QString a = mediaCopy(media::withSound(), "a.avi");
    auto form = makeForm({a});
    form->tbtnClear->click();
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    EXPECT_FALSE(listButtonsEnabled(*form));
    EXPECT_TRUE(form->panltvTask->isHidden());
}

// The modifiers do not change what the keys do: Shift+Delete removes the selected rows 2 and 4,
// and Ctrl+Backspace then clears the rest without asking.
TEST_F(MainFormTest, BackspaceClearsAndDeleteRemovesWhateverTheModifiers) {
    auto form = makeForm();
    form->show();
    fillFiveRows(*form);
    select(*form, {2, 4});
    QTest::keyClick(form->ltvTask, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(captions(*form), (QStringList{"1", "3", "5"}));
    QTest::keyClick(form->ltvTask, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
    EXPECT_FALSE(listButtonsEnabled(*form));
    EXPECT_TRUE(m_fakes.dialogs->messages.empty());
}

// With nothing selected, nothing opens. The shell is given the row's first column, which here is
// the plain name "2".
TEST_F(MainFormTest, DoubleClickOpensTheTopSelectedRow) {
    auto form = makeForm();
    form->show();
    fillFiveRows(*form);
    form->ltvTaskDblClick();
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());

    select(*form, {2, 4});
    // Below the rows: the selection stays and its top row opens.
    const QPoint below(20, form->ltvTask->viewport()->height() - 5);
    QTest::mouseDClick(form->ltvTask->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    ASSERT_FALSE(m_fakes.shell->opened.isEmpty());
    EXPECT_EQ(m_fakes.shell->opened.constLast(), QStringLiteral("2"));

    // Open in the context menu opens the same top selected row.
    select(*form, {2, 4});
    form->Open1->trigger();
    EXPECT_EQ(m_fakes.shell->opened.constLast(), QStringLiteral("2"));
}

// With an empty list only the add commands are on. With rows but no selection, Clear joins them.
// One selected row turns on Open, Remove and Trim.
TEST_F(MainFormTest, ContextMenuEnablesByListState) {
    auto form = makeForm();
    form->ppmTaskPopup();
    EXPECT_FALSE(form->Open1->isEnabled());
    EXPECT_FALSE(form->Remove1->isEnabled());
    EXPECT_FALSE(form->Clear1->isEnabled());
    EXPECT_TRUE(form->AddFiles1->isEnabled());
    EXPECT_TRUE(form->AddDirectorys1->isEnabled());

    fillFiveRows(*form);
    form->ppmTaskPopup();
    EXPECT_FALSE(form->Open1->isEnabled());
    EXPECT_FALSE(form->Remove1->isEnabled());
    EXPECT_TRUE(form->Clear1->isEnabled());
    EXPECT_FALSE(form->Trim1->isEnabled());

    select(*form, {3});
    // The menu brings its items up to date when it is about to show, so emitting the signal stands
    // in for opening it.
    emit form->ppmTask->aboutToShow();
    EXPECT_TRUE(form->Open1->isEnabled());
    EXPECT_TRUE(form->Remove1->isEnabled());
    EXPECT_TRUE(form->Trim1->isEnabled());

    QStringList captionsInOrder;
    for (QAction *action : form->ppmTask->actions())
        captionsInOrder.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captionsInOrder,
              (QStringList{"Open", "-", "Add Files...", "Add Directorys...", "-", "Remove", "Clear",
                           "-", "Trim...", "-", "Sort by Name", "Sort by Date Shot", "-", "Undo"}));

    // Remove acts on the selected row 3; Clear then drops the four rows that are left.
    form->Remove1->trigger();
    EXPECT_EQ(captions(*form), (QStringList{"1", "2", "4", "5"}));
    form->Clear1->trigger();
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 0);
}

TEST_F(MainFormTest, NarrowerListSpreadsTheChangeOverTheColumns) {
    auto form = makeForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const int widths[] = {350, 90, 80, 150};
    for (int column = 0; column < 4; ++column)
        form->ltvTask->setColumnWidth(column, widths[column]);
    // Before resizing, the window's record of the list width must equal the real width, so the
    // change is measured from a known start.
    ASSERT_EQ(form->listWidth(), form->ltvTask->width());

    // The window becomes 10 pixels narrower, and the columns give up 5, 2, 2 and 2 pixels, the
    // widest column the most.
    form->resize(form->width() - 10, form->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->ltvTask->columnWidth(0), 345);
    EXPECT_EQ(form->ltvTask->columnWidth(1), 88);
    EXPECT_EQ(form->ltvTask->columnWidth(2), 78);
    EXPECT_EQ(form->ltvTask->columnWidth(3), 148);
    // The welcome panel keeps its place and size.
    EXPECT_EQ(form->panltvTask->size(), QSize(768, 354));
}

// --- Simple commands ---------------------------------------------------------------------------

TEST_F(MainFormTest, OpenButtonOpensTheFileOrElseItsFolder) {
    const QString video = mediaCopy(media::withSound(), "out/movie.avi");
    const QString folder = m_media.filePath("out");
    auto form = makeForm();
    struct Case {
        QString text;
        QStringList opened;
    };
    // An existing file opens itself, and a missing file in an existing folder opens that folder. A
    // folder path with a trailing separator opens the folder without the separator. A bare name,
    // an empty field or a file in a missing folder opens nothing.
    const Case cases[] = {
        {video, {video}},
        {folder + "/missing.avi", {folder}},
        {folder + "/", {folder}},
        {QStringLiteral("/"), {QStringLiteral("/")}},  // the root keeps its separator
        {QStringLiteral("movie.avi"), {}},
        {QString(), {}},
        {m_media.filePath("nowhere/missing.avi"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        m_fakes.shell->opened.clear();
        form->edtOutputFile->setText(c.text);
        form->bbtnOpen->click();
        EXPECT_EQ(m_fakes.shell->opened, c.opened);
    }
}

TEST_F(MainFormTest, BrowserPutsTheChosenFileIntoTheField) {
    auto form = makeForm();
    form->edtOutputFile->setText("/old/name.avi");
    // With no answer queued, the fake save dialog returns nothing, so the field keeps its text.
    form->bbtnBrowser->click();  // cancelled
    EXPECT_EQ(form->edtOutputFile->text(), QStringLiteral("/old/name.avi"));

    m_fakes.dialogs->saveAnswers.push_back(QStringLiteral("/new/joined.mp4"));
    form->bbtnBrowser->click();
    EXPECT_EQ(form->edtOutputFile->text(), QStringLiteral("/new/joined.mp4"));
    // Both clicks are recorded as requests, each using the window's own save filters.
    ASSERT_EQ(m_fakes.dialogs->saveRequests.size(), 2u);
    EXPECT_EQ(m_fakes.dialogs->saveRequests[0].filters, form->saveFilter());
    EXPECT_EQ(form->saveFilter().constLast(), QStringLiteral("All Files (*.*)"));
}

// The three dialogs the window opens each belong to it: the window takes no input while one
// shows, the dialog stays above it and opens centred on it, and closing gives the window back.
TEST_F(MainFormTest, DialogsOpenOverTheWindowAndGiveItBack) {
    // dialog reads the window's member once the click has shown it, and closeButton is looked up
    // by name inside that dialog.
    const struct {
        const char *command;
        QDialog *(*dialog)(TMainForm &);
        const char *closeButton;
    } cases[] = {
        {"tbtnSetting", [](TMainForm &f) -> QDialog * { return f.SettingForm.get(); }, "btnCancel"},
        {"tbtnAbout", [](TMainForm &f) -> QDialog * { return f.AboutForm.get(); }, "btnOK"},
        {"bbtnSetting", [](TMainForm &f) -> QDialog * { return f.opSettingForm.get(); },
         "btnCancel"},
    };
    auto form = makeForm();
    form->CreateDialogs();
    form->show();
    form->move(120, 60);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        auto *command = form->findChild<QAbstractButton *>(QLatin1String(c.command));
        ASSERT_NE(command, nullptr);
        command->click();
        QDialog *dialog = c.dialog(*form);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_FALSE(form->isEnabled());
        EXPECT_TRUE(dialog->isEnabled());
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), form->windowHandle());
        // Within the width of a window frame.
        EXPECT_LE((dialog->geometry().center() - form->geometry().center()).manhattanLength(), 8);

        dialog->findChild<QPushButton *>(QLatin1String(c.closeButton))->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(form->isEnabled());
    }
}

// Help opens the help page in the application folder and the logo opens the program's web page;
// the fake shell records both in that order.
TEST_F(MainFormTest, HelpAndLogoOpenWithTheShell) {
    auto form = makeForm();
    form->tbtnHelp->click();
    form->Image1Click();
    EXPECT_EQ(
        m_fakes.shell->opened,
        (QStringList{m_app + "Splicora.html", QStringLiteral("https://splicora.example.com/")}));
}

// Closed and started again, the window stands where it was left, at its size, its list's columns
// as they were, and each file dialog starts in the folder it showed last.
TEST_F(MainFormTest, TheWindowComesBackAsItWasLeftAndItsDialogsWhereTheyWere) {
    const QString clip = mediaCopy(media::withoutSound(), "in/a.mp4");
    const QString output = m_media.filePath("out/joined.mp4");
    const QList<int> columns{300, 70, 60, 120};
    {
        // The first window is closed inside this block, so its settings are written before the
        // second window is made.
        auto form = makeForm();
        form->show();
        // On the test's screen of 800x600, no smaller than the window can be.
        form->setGeometry(10, 20, 790, 540);
        // The window system applies the geometry later, so the test polls until it has arrived
        // instead of reading it at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->geometry() == QRect(10, 20, 790, 540); }));
        QCoreApplication::processEvents();
        for (int column = 0; column < 4; ++column)
            form->ltvTask->setColumnWidth(column, columns[column]);
        // Each dialog is used once so the window remembers where it was: the open and folder
        // dialogs in "in", and the save dialog at the output in "out".
        m_fakes.dialogs->openAnswers = {{clip}};
        form->tbtnAddFile->click();
        m_fakes.dialogs->folderAnswers = {m_media.filePath("in")};
        form->tbtnAddDir->click();
        m_fakes.dialogs->saveAnswers = {output};
        form->bbtnBrowser->click();
        form->close();
    }
    // The four column widths are stored as one comma-separated value.
    EXPECT_EQ(platform::ini::readString(m_appFolder.preferences(), "Main", "Column Widths", {}),
              "300,70,60,120");

    auto form = makeForm();
    form->show();
    EXPECT_EQ(form->geometry(), QRect(10, 20, 790, 540));
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(form->ltvTask->columnWidth(column), columns[column]) << column;
    // No answers are queued now, so each dialog is only recorded, together with the folder it
    // starts in.
    form->tbtnAddFile->click();
    ASSERT_FALSE(m_fakes.dialogs->openRequests.empty());
    EXPECT_EQ(m_fakes.dialogs->openRequests.back().initialFolder, m_media.filePath("in"));
    form->tbtnAddDir->click();
    EXPECT_EQ(m_fakes.dialogs->folderStarts.back(), m_media.filePath("in"));
    // With no output named, the save dialog starts where the output was chosen last.
    form->edtOutputFile->clear();
    form->bbtnBrowser->click();
    ASSERT_FALSE(m_fakes.dialogs->saveRequests.empty());
    EXPECT_EQ(m_fakes.dialogs->saveRequests.back().initialPath, m_media.filePath("out"));
}

}  // namespace
