// The windows in the desktop's language: the real main window and its dialogs with the
// translations loaded as the program loads them at start-up. This program runs twice, under
// LANG=de_DE.UTF-8 and under LANG=C (LanguageMain.cpp); each case holds the English text and the
// German one, and the run expects the one of its language.
#include "LanguageMain.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "about/About.h"
#include "app/Main.h"
#include "platform/Places.h"
#include "platform/Translations.h"
#include "prefs/Settings.h"
#include "profiles/OutputSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

bool germanRun() {
    return TestLanguage().startsWith("de");
}

// The text a run expects: the German one under German, else the English one.
QString expected(const char *english, const char *german) {
    return QString::fromUtf8(germanRun() ? german : english);
}

// The real main window and its dialogs, made after the translations were loaded for the
// desktop's language from the built application folder, as main.cpp does before its window.
class TranslatedWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_main = std::make_unique<TMainForm>(m_app.path(), QStringList{});
        m_main->CreateDialogs();
        ASSERT_NE(m_main->SettingForm, nullptr);
        ASSERT_NE(m_main->opSettingForm, nullptr);
        ASSERT_NE(m_main->AboutForm, nullptr);
    }

    platform::Translations m_translations{
        platform::PortablePlaces(QStringLiteral(SPLICORA_APP_DIR)).translationsFolder,
        QLocale::system()};
    fake::Platform m_fakes;
    AppFolder m_app;
    std::unique_ptr<TMainForm> m_main;
};

TEST_F(TranslatedWindowsTest, TheDesktopsLanguageChoosesTheTranslations) {
    EXPECT_EQ(QLocale::system().name(),
              germanRun() ? QStringLiteral("de_DE") : QStringLiteral("C"));
    EXPECT_EQ(m_translations.files().size(), germanRun() ? 2 : 0);
}

struct Shown {
    const char *what;
    std::function<QString(TMainForm &)> text;
    const char *english;
    const char *german;
};

template <typename T>
T *child(QWidget &window, const char *name) {
    T *found = window.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The captions of the main window and of the three dialogs, texts of the windows' own and of the
// widget-free code that they show, Qt's names of keys included.
TEST_F(TranslatedWindowsTest, WindowsAndDialogsShowTheirTextsInTheLanguage) {
    const Shown cases[] = {
        {"a toolbar button's tip with its key", [](TMainForm &f) { return f.tbtnAddFile->toolTip(); },
         "Add Video Files (Ctrl+O)", "Videodateien hinzufügen (Strg+O)"},
        {"the list's menu", [](TMainForm &f) { return f.SortByName1->text(); }, "Sort by Name",
         "Nach Name sortieren"},
        {"the trim button's tip with its keys", [](TMainForm &f) { return f.tbtnTrim->toolTip(); },
         "Trim (Ctrl+T)", "Kürzen (Strg+T)"},
        {"the trim command's keys as Qt names them",
         [](TMainForm &f) { return f.Trim1->shortcut().toString(QKeySequence::NativeText); },
         "Ctrl+T", "Strg+T"},
        {"a menu command", [](TMainForm &f) { return f.Trim1->text(); }, "Trim...", "Kürzen..."},
        {"a column of the task list", [](TMainForm &f) { return f.ltvTask->headerItem()->text(1); },
         "Length", "Länge"},
        {"a caption of the output area", [](TMainForm &f) { return f.Label2->text(); },
         "Output File:", "Ausgabe:"},
        {"a button with its accelerator", [](TMainForm &f) { return f.bbtnBrowser->text(); },
         "&Browser", "&Durchsuchen"},
        {"a step of the welcome panel", [](TMainForm &f) { return f.labStep3->text(); },
         "Click on the \"Start\" button.", "Auf die Schaltfläche „Starten“ klicken."},
        {"the progress area's title", [](TMainForm &f) { return f.labProcessTitle->text(); },
         "Converting (Prepare):", "Umwandeln (Vorbereitung):"},
        {"the open dialog's first filter, from the file types",
         [](TMainForm &f) { return f.openFilter().constFirst().section(u'(', 0, 0); },
         "All Support Files", "Alle unterstützten Dateien "},

        {"the Settings' title", [](TMainForm &f) { return f.SettingForm->windowTitle(); },
         "Settings", "Einstellungen"},
        {"the Settings' default button",
         [](TMainForm &f) { return f.SettingForm->btnDefault->text(); }, "&Load Default",
         "&Standard laden"},
        {"a check box of the Settings",
         [](TMainForm &f) { return f.SettingForm->chkOnePass->text(); },
         "Join in one pass (faster)", "In einem Durchgang zusammenfügen (schneller)"},
        {"an overwrite choice of the Settings",
         [](TMainForm &f) { return f.SettingForm->rdbRename->text(); },
         "Not overwrite (Rename to <Filename> + Index",
         "Nicht überschreiben (<Dateiname> + Nummer)"},

        {"the output settings' title", [](TMainForm &f) { return f.opSettingForm->windowTitle(); },
         "Output Settings", "Ausgabeeinstellungen"},
        {"a caption of the output settings",
         [](TMainForm &f) { return f.opSettingForm->labAspect->text(); }, "Aspect:", "Bildformat:"},
        {"a group of the output settings",
         [](TMainForm &f) { return f.opSettingForm->gpbOutputSize->title(); }, "Output Size",
         "Ausgabegröße"},
        {"the output settings' Cancel",
         [](TMainForm &f) { return child<QPushButton>(*f.opSettingForm, "btnCancel")->text(); },
         "Cancel", "Abbrechen"},

        {"the About box's title", [](TMainForm &f) { return f.AboutForm->windowTitle(); }, "About",
         "Über"},
        {"the About box's notice, from the program's facts",
         [](TMainForm &f) { return f.AboutForm->labRightsReserved->text(); },
         "All rights reserved.", "Alle Rechte vorbehalten."},
        {"a button of the About box", [](TMainForm &f) { return f.AboutForm->btnTech->text(); },
         "Tech Support", "Support"},
    };
    for (const Shown &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text(*m_main), expected(c.english, c.german));
    }
}

// Start's refusal, decided by the job's widget-free checks, in the window's message.
TEST_F(TranslatedWindowsTest, StartsRefusalSpeaksTheLanguage) {
    m_main->show();
    m_main->tbtnStartClick();
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_fakes.dialogs->messages[0].caption,
              expected("Add More Videos", "Weitere Videos hinzufügen"));
    EXPECT_EQ(m_fakes.dialogs->messages[0].text,
              expected("Please add at least 2 videos to the task for joining.",
                       "Bitte fügen Sie zum Zusammenfügen mindestens 2 Videos hinzu."));
}

// A real message box of the program, Qt's own box: the question of the Settings' default
// button with its caption and text, and Qt's Yes and No in the same language. The box is
// answered No by a click, as a person would.
TEST_F(TranslatedWindowsTest, MessageBoxSpeaksTheLanguageWithQtsOwnButtons) {
    platform::install({platform::realServices().dialogs, m_fakes.shell, m_fakes.power,
                       m_fakes.storage, m_fakes.desktop.inhibitor, m_fakes.desktop.notifier,
                       m_fakes.desktop.taskbar});
    m_main->show();
    m_main->tbtnSetting->click();
    ASSERT_TRUE(m_main->SettingForm->isVisible());

    QString title;
    QString text;
    QStringList buttons;
    bool answered = false;
    const QDeadlineTimer deadline(10000);
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // A box that never shows cannot be waited for; one that shows but is not seen as a
            // message box is closed, so that the test ends.
            if (deadline.hasExpired() && QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        buttons.sort();
        answered = true;
        box->button(QMessageBox::No)->click();
    });
    watch.start();
    m_main->SettingForm->btnDefault->click();
    watch.stop();

    ASSERT_TRUE(answered) << "no message box showed";
    EXPECT_EQ(title, expected("Load Default", "Standard laden"));
    EXPECT_EQ(text, expected("Are you sure to load the default preferences?",
                             "Möchten Sie die Standardeinstellungen wirklich laden?"));
    const QStringList qtsButtons =
        germanRun() ? QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}
                    : QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")};
    EXPECT_EQ(buttons, qtsButtons);
    m_main->SettingForm->close();
}

}  // namespace
