// The program's translations as it loads them at start-up: the built .qm files of the
// application folder and Qt's own, chosen by the locale.
#include "platform/Translations.h"

#include "../common/QtPrinters.h"
#include "base/RowStatus.h"
#include "platform/Places.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// The application folder's translations, where the build puts them.
QString builtFolder() {
    return platform::PortablePlaces(QStringLiteral(SPLICORA_APP_DIR)).translationsFolder;
}

QString qtFile(const char *name) {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u'/' + QLatin1String(name);
}

struct LoadCase {
    const char *name;
    QLocale locale;
    bool emptyFolder;  // a folder without the program's translations
    bool german;       // whether the program's and Qt's German files are loaded
};
std::ostream &operator<<(std::ostream &os, const LoadCase &c) {
    return os << c.name;
}

class TranslationsLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TranslationsLoadTest, LoadsTheLanguagesFilesOrLeavesEnglish) {
    const LoadCase &c = GetParam();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QString folder = c.emptyFolder ? empty.path() + u'/' : builtFolder();
    {
        const platform::Translations translations(folder, c.locale);
        const QStringList expected =
            c.german ? QStringList{folder + "splicora_de.qm", qtFile("qtbase_de.qm")}
                     : QStringList{};
        EXPECT_EQ(translations.files(), expected);
        EXPECT_EQ(translations.language(), c.german ? QStringLiteral("de_DE") : QString());
        // A text of the program's widget-free code, and one of Qt's own standard buttons.
        EXPECT_EQ(status::shown(status::Converting),
                  c.german ? QStringLiteral("Wird umgewandelt") : QStringLiteral("Converting"));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  c.german ? QStringLiteral("Abbrechen") : QStringLiteral("Cancel"));
    }
    // Gone with the translations: English again.
    EXPECT_EQ(status::shown(status::Converting), QStringLiteral("Converting"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

INSTANTIATE_TEST_SUITE_P(
    Locales,
    TranslationsLoadTest,
    ::testing::Values(
        LoadCase{"German in Germany", QLocale(QLocale::German, QLocale::Germany), false, true},
        LoadCase{"German in Austria takes the German files",
                 QLocale(QLocale::German, QLocale::Austria), false, true},
        LoadCase{"English has no file and needs none",
                 QLocale(QLocale::English, QLocale::UnitedStates), false, false},
        LoadCase{"the C locale", QLocale::c(), false, false},
        // Qt speaks French; a window of English texts with French buttons would mix two.
        LoadCase{"French, which the program does not speak, leaves Qt's French out too",
                 QLocale(QLocale::French, QLocale::France), false, false},
        LoadCase{"a folder without the program's files", QLocale(QLocale::German, QLocale::Germany),
                 true, false}),
    [](const ::testing::TestParamInfo<LoadCase> &info) {
        std::string name;
        for (const char *c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
