// The help pages that F1 opens, English and German, tell the truth about the program as it is:
// each names every input type the program accepts, every profile it ships, and every check box of
// the Settings dialog as the window of its language shows it.
#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "platform/Places.h"
#include "platform/Translations.h"
#include "prefs/Settings.h"
#include "tasks/FileTypes.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QString kAppDir = QStringLiteral(SPLICORA_APP_DIR);

// The page's words as a reader sees them: tags gone, entities read, blanks made one.
QString pageText(const QString &file) {
    QFile page(file);
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text =
        QTextDocumentFragment::fromHtml(QString::fromUtf8(page.readAll())).toPlainText();
    return text.simplified();
}

// What a check box says, as the page would write it.
QString caption(const QAbstractButton *box) {
    return box->text().remove(u'&').simplified();
}

struct PageCase {
    const char *name;
    QLocale locale;  // the desktop's: it chooses the window's texts and the page
    const char *page;
};
std::ostream &operator<<(std::ostream &os, const PageCase &c) {
    return os << c.name;
}

class HelpPageTest : public ::testing::TestWithParam<PageCase> {};

// Each page names them as the window of its language does.
TEST_P(HelpPageTest, NamesEveryInputTypeProfileAndSettingsCheckBox) {
    const PageCase &c = GetParam();
    fake::Platform fakes;
    AppFolder app;
    const platform::Places places = platform::PortablePlaces(kAppDir);
    const platform::Translations translations(places.translationsFolder, c.locale);
    const QString page = platform::TranslatedHelpFile(places.helpFile, translations.language());
    ASSERT_EQ(page, kAppDir + '/' + c.page);
    const QString text = pageText(page);
    ASSERT_FALSE(text.isEmpty());

    for (const QString &ext : InputExtensions())
        EXPECT_TRUE(text.contains(QRegularExpression(QRegularExpression::escape(ext) + "\\b")))
            << ext.toStdString();
    const QStringList profiles = QDir(kAppDir + "/Profiles").entryList({"*.bpf"}, QDir::Files);
    ASSERT_FALSE(profiles.isEmpty());
    for (QString profile : profiles)
        EXPECT_TRUE(text.contains(profile.chopped(4))) << profile.toStdString();

    TSettingForm::Links links;
    links.preferencesFile = app.preferences();
    QWidget owner;
    TSettingForm settings(&owner, links);
    const QList<QCheckBox *> boxes = settings.findChildren<QCheckBox *>();
    ASSERT_GE(boxes.size(), 6);
    for (const QCheckBox *box : boxes)
        EXPECT_TRUE(text.contains(caption(box))) << caption(box).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         HelpPageTest,
                         ::testing::Values(PageCase{"English", QLocale::c(), "Splicora.html"},
                                           PageCase{"German",
                                                    QLocale(QLocale::German, QLocale::Germany),
                                                    "Splicora_de.html"}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
