/*
 * Tests the main window's About box through a real TMainForm, with faked platform services and an
 * application folder made for the test. make builds the main form and its dialogs and checks that
 * the About box exists. Each test then reads labels by object name and checks their texts and
 * pixel positions, clicks links and buttons and reads what the fake shell was asked to open, or
 * checks that showing the box disables the main window until the box closes.
 */
#include "about/About.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "app/Main.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// m_fakes is declared first, so it is built before the folder and the main form and destroyed
// after them.
class AboutFormTest : public ::testing::Test {
protected:
    // A failed ASSERT in a void helper only returns from the helper, so callers wrap make in
    // ASSERT_NO_FATAL_FAILURE to end the test.
    void make() {
        m_main = std::make_unique<TMainForm>(m_app->path(), QStringList{});
        m_main->CreateDialogs();
        ASSERT_NE(m_main->AboutForm, nullptr);
    }
    // Valid only after make has passed its check that AboutForm is not null.
    TAboutForm &about() { return *m_main->AboutForm; }

    fake::Platform m_fakes;
    std::unique_ptr<AppFolder> m_app = std::make_unique<AppFolder>();
    std::unique_ptr<TMainForm> m_main;
};

QString text(const TAboutForm &form, const char *name) {
    const auto *label = form.findChild<QLabel *>(QLatin1String(name));
    // EXPECT rather than ASSERT: a missing label is reported and yields an empty text, and the
    // test goes on.
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

TEST_F(AboutFormTest, ShowsNameVersionNoticeAndSite) {
    ASSERT_NO_FATAL_FAILURE(make());
    EXPECT_EQ(about().windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about().size(), QSize(503, 290));
    EXPECT_EQ(text(about(), "labProgramName"), QStringLiteral("Splicora"));
    EXPECT_EQ(text(about(), "labVersion"), QStringLiteral("Version 2.0"));
    EXPECT_EQ(text(about(), "labCopyright"),
              QStringLiteral("Copyright (C) Splicora Workshop 2024-2026"));
    EXPECT_EQ(text(about(), "labRightsReserved"), QStringLiteral("All rights reserved."));
    EXPECT_EQ(text(about(), "labVisitWebsite"), QStringLiteral("Visit our website"));
    EXPECT_EQ(text(about(), "labWebsite"), QStringLiteral("https://splicora.example.com/"));
    EXPECT_EQ(text(about(), "Label7"), QStringLiteral("More video converting softwares"));
    EXPECT_EQ(text(about(), "labMore"), QStringLiteral("(More)"));
    EXPECT_EQ(text(about(), "Label8"), QStringLiteral("Splicora Trimmer"));
    EXPECT_EQ(text(about(), "Label9"), QStringLiteral("Splicora Converter"));
    EXPECT_EQ(text(about(), "Label10"), QStringLiteral("Splicora Frame Grabber"));
    EXPECT_EQ(about().btnTech->text(), QStringLiteral("Tech Support"));
    EXPECT_EQ(about().btnSales->text(), QStringLiteral("Sales Support"));
    EXPECT_EQ(about().btnOK->text(), QStringLiteral("&OK"));
    // All six labels of the text column must share the left edge x = 136.
    for (const char *name : {"labProgramName", "labVersion", "labCopyright", "labRightsReserved",
                             "labVisitWebsite", "labWebsite"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(about().findChild<QLabel *>(QLatin1String(name))->x(), 136);
    }
    EXPECT_EQ(about().labWebsite->y(), 139);
    EXPECT_GE(about().labMore->x(), 184);
    // labMore must begin right of Label7's right edge, so the two never overlap however wide
    // Label7's text is drawn.
    EXPECT_GT(about().labMore->x(), about().Label7->geometry().right());
    EXPECT_EQ(about().btnOK->geometry(), QRect(408, 88, 75, 25));
}

TEST_F(AboutFormTest, VersionComesFromThePreferences) {
    // Written before make, so the preference file already holds the version when the form is
    // built.
    m_app->writePreferences("[Main]\nVersion=2.5\n");
    ASSERT_NO_FATAL_FAILURE(make());
    EXPECT_EQ(about().labVersion->text(), QStringLiteral("Version 2.5"));
}

// Every link, clicked with the mouse, opens its address with the shell, and the site link opens
// exactly the text it shows.
TEST_F(AboutFormTest, LinksAndSupportButtonsOpenTheirAddresses) {
    ASSERT_NO_FATAL_FAILURE(make());
    about().show();
    const struct {
        const char *control;
        const char *opened;
    } cases[] = {
        {"labWebsite", "https://splicora.example.com/"},
        {"labMore", "https://splicora.example.com/"},
        {"Label8", "https://splicora.example.com/trimmer/"},
        {"Label9", "https://splicora.example.com/converter/"},
        {"Label10", "https://splicora.example.com/frame-grabber/"},
        {"btnTech", "mailto:support@splicora.example.com"},
        {"btnSales", "mailto:sales@splicora.example.com"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        // Cleared for each case, so each click must open exactly one address.
        m_fakes.shell->opened.clear();
        auto *widget = about().findChild<QWidget *>(QLatin1String(c.control));
        ASSERT_NE(widget, nullptr);
        // A real mouse click, so each label has to answer mouse presses, not only a direct call.
        QTest::mouseClick(widget, Qt::LeftButton);
        EXPECT_EQ(m_fakes.shell->opened, QStringList{QLatin1String(c.opened)});
    }
    m_fakes.shell->opened.clear();
    // Changing the text and calling the handler directly checks that it opens the label's current
    // text rather than a fixed address.
    about().labWebsite->setText(QStringLiteral("https://other.example.com/"));
    about().labWebsiteClick();
    EXPECT_EQ(m_fakes.shell->opened, QStringList{QStringLiteral("https://other.example.com/")});
}

TEST_F(AboutFormTest, ToolbarShowsItAndClosingEnablesTheMainWindowAgain) {
    ASSERT_NO_FATAL_FAILURE(make());
    m_main->show();
    // While the box shows, the main window is disabled; both OK and closing the box enable it
    // again.
    m_main->tbtnAbout->click();
    EXPECT_TRUE(about().isVisible());
    EXPECT_FALSE(m_main->isEnabled());
    about().btnOK->click();
    EXPECT_FALSE(about().isVisible());
    EXPECT_TRUE(m_main->isEnabled());

    // The second showing reuses the same box, which must disable the main window again.
    m_main->tbtnAbout->click();
    EXPECT_FALSE(m_main->isEnabled());
    about().close();  // the title bar's close button
    EXPECT_FALSE(about().isVisible());
    EXPECT_TRUE(m_main->isEnabled());
}

TEST_F(AboutFormTest, AboutCommandCreatesTheBoxWhenThereIsNone) {
    // Built without CreateDialogs, so AboutForm starts null and the toolbar handler must create
    // it.
    m_main = std::make_unique<TMainForm>(m_app->path(), QStringList{});
    ASSERT_EQ(m_main->AboutForm, nullptr);
    m_main->tbtnAboutClick();
    ASSERT_NE(m_main->AboutForm, nullptr);
    EXPECT_TRUE(m_main->AboutForm->isVisible());
    m_main->AboutForm->hide();
}

}  // namespace
