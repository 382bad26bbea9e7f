/*
 * Checks how the prefs functions read and write the program's Preferences.ini. Each test writes
 * its text to a file in a fresh temporary folder. Table-driven tests compare whole Preferences or
 * WindowState values from ReadMain, ReadDefault and ReadWindow, and the printer included above
 * shows every field on failure. Further tests pin the overwrite-policy rule, the start-up keys,
 * the WriteMain, WriteOnClose and WriteWindow round trips with their error messages, and how
 * PlaceOnScreens fits a saved window onto the screens present.
 */
#include "PreferencesPrinter.h"
#include "prefs/Preferences.h"

#include "../common/QtPrinters.h"
#include "platform/Ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using prefs::OverwritePolicy;
using prefs::Preferences;

// The default temp folder is built from this: ReadMain is handed kApp + "temp/" for use when Temp
// Dir is missing.
const QString kApp = QStringLiteral("/apps/splicora/");

class PreferencesFileTest : public ::testing::Test {
protected:
    // Stops the test before any file is written if no temporary folder could be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The file with these contents; a null text leaves no file at all.
    QString file(const QByteArray &contents) {
        // Always the same name in the temporary folder, so each call replaces what an earlier call
        // in the same test wrote.
        const QString path = m_dir.filePath("Preferences.ini");
        // Removing first makes null contents mean no file at all rather than the previous
        // contents.
        QFile::remove(path);
        // isNull tells QByteArray() apart from "": an empty but non-null text still writes an
        // empty file.
        if (!contents.isNull()) {
            QFile out(path);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(contents);
        }
        return path;
    }

    // QTemporaryDir removes the folder and everything in it when the test object is destroyed.
    QTemporaryDir m_dir;
};

struct MainCase {
    const char *name;
    QByteArray contents;
    // By position: output file, temp folder, open folder, exit, turn off, the policy as {ask,
    // overwrite, rename}, one pass, even loudness, then the value read from Fade Joints. Trailing
    // values left out are false.
    Preferences expected;
};
std::ostream &operator<<(std::ostream &os, const MainCase &c) {
    return os << c.name;
}

// Each row gets its own temporary folder, because gtest makes a new test object per parameter.
class ReadMainTest : public PreferencesFileTest, public ::testing::WithParamInterface<MainCase> {};

TEST_P(ReadMainTest, ReadsEveryKeyWithItsDefault) {
    // Only [Main] is read; a missing key gives its default, and the temp default is the one passed
    // in.
    EXPECT_EQ(prefs::ReadMain(file(GetParam().contents), kApp + "temp/"), GetParam().expected);
}

// Defaults, from NoFile: no output file, the given temp folder, open folder on, policy ask,
// everything else off. Values are numbers, so 2 and 0x10 are true, while yes, a bare 0x and an
// empty value give the default; an empty Temp Dir, though, stays empty. The policy starts from
// ask=1 and the last true key wins. Section and key names match in any case, and quotes and
// surrounding blanks are dropped.
const MainCase kMainCases[] = {
    {"NoFile", QByteArray(), {"", kApp + "temp/", true, false, false, {true, false, false}}},
    {"NoMainSection",
     "[Default]\nAsk=0\nAuto Open Dir=0\n",
     {"", kApp + "temp/", true, false, false, {true, false, false}}},
    {"AllKeys",
     "[Main]\nOutput File=/v/out.mp4\nTemp Dir=/tmp/work/\nAuto Open Dir=0\nAuto Exit=1\n"
     "Auto Turn Off=1\nAsk=0\nOverwrite=1\nRename=0\nOne Pass=1\nEven Loudness=1\nFade Joints=1\n",
     {"/v/out.mp4", "/tmp/work/", false, true, true, {false, true, false}, true, true, true}},
    {"FadeJointsAlone",
     "[Main]\nFade Joints=1\n",
     {"", kApp + "temp/", true, false, false, {true, false, false}, false, false, true}},
    {"EvenLoudnessAlone",
     "[Main]\nEven Loudness=1\n",
     {"", kApp + "temp/", true, false, false, {true, false, false}, false, true}},
    {"AllPolicyKeysZeroSelectNone",
     "[Main]\nAsk=0\nOverwrite=0\nRename=0\n",
     {"", kApp + "temp/", true, false, false, {false, false, false}}},
    {"AskAndRenameBothOneSelectRename",
     "[Main]\nAsk=1\nRename=1\n",
     {"", kApp + "temp/", true, false, false, {false, false, true}}},
    {"AllPolicyKeysOneSelectRename",
     "[Main]\nAsk=1\nOverwrite=1\nRename=1\n",
     {"", kApp + "temp/", true, false, false, {false, false, true}}},
    {"OverwriteAloneClearsTheDefaultAsk",
     "[Main]\nOverwrite=1\n",
     {"", kApp + "temp/", true, false, false, {false, true, false}}},
    {"YesReadsAsTheDefault",
     "[Main]\nAuto Exit=yes\nAuto Open Dir=yes\n",
     {"", kApp + "temp/", true, false, false, {true, false, false}}},
    {"OnePassInDefaultIsNotRead",
     "[Default]\nOne Pass=1\n[Main]\nOne Pass=0\n",
     {"", kApp + "temp/", true, false, false, {true, false, false}, false}},
    {"EvenLoudnessInDefaultIsNotRead",
     "[Default]\nEven Loudness=1\n[Main]\nEven Loudness=0\n",
     {"", kApp + "temp/", true, false, false, {true, false, false}, false, false}},
    {"HexAndTwoReadAsTrue",
     "[Main]\nAuto Exit=0x10\nAuto Turn Off=2\n",
     {"", kApp + "temp/", true, true, true, {true, false, false}}},
    {"BareHexPrefixAndEmptyReadAsTheDefault",
     "[Main]\nAuto Exit=0x\nAuto Open Dir=\n",
     {"", kApp + "temp/", true, false, false, {true, false, false}}},
    {"EmptyTempDirStaysEmpty",
     "[Main]\nTemp Dir=\nOutput File=\n",
     {"", "", true, false, false, {true, false, false}}},
    {"NamesInAnyCaseQuotesAndBlanks",
     "[MAIN]\noutput file = \"/v/a b.avi\" \nTEMP DIR=/t/\n",
     {"/v/a b.avi", "/t/", true, false, false, {true, false, false}}},
};
// The last argument names each test after its row, as in
// Table/ReadMainTest.ReadsEveryKeyWithItsDefault/AllKeys.
INSTANTIATE_TEST_SUITE_P(Table,
                         ReadMainTest,
                         ::testing::ValuesIn(kMainCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct DefaultCase {
    const char *name;
    QByteArray contents;
    Preferences expected;  // loaded over kCurrent
};
std::ostream &operator<<(std::ostream &os, const DefaultCase &c) {
    return os << c.name;
}

// One pass and even loudness on, so that a [Default] without the keys shows that it loads their
// default, off.
const Preferences kCurrent{"/v/mine.avi", "/keep/this/",        true, true,
                           true,          {false, true, false}, true, true};

class ReadDefaultTest : public PreferencesFileTest,
                        public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(ReadDefaultTest, LoadsTheFactoryValuesButNotTheTempFolder) {
    // Loads [Default] over kCurrent. The result keeps kCurrent's temp folder, /keep/this/,
    // whatever [Default] holds.
    EXPECT_EQ(prefs::ReadDefault(file(GetParam().contents), kCurrent), GetParam().expected);
}

// A key missing from [Default], or a missing section or file, gives the factory value rather than
// the current one. So open folder goes off, and kCurrent's one pass and even loudness go off. Temp
// Dir=/ignored/ in EveryKey shows the section's temp folder is never taken.
const DefaultCase kDefaultCases[] = {
    // Without the section the open-folder box goes off, although a first run ticks it.
    {"NoDefaultSection",
     "[Main]\nOutput File=/v/main.avi\nAuto Open Dir=1\nAsk=0\n",
     {"", "/keep/this/", false, false, false, {true, false, false}}},
    {"NoFile", QByteArray(), {"", "/keep/this/", false, false, false, {true, false, false}}},
    {"AsShipped",
     "[Main]\nVersion=2.0\n\n[Default]\nOutput File=\nAuto Open Dir=1\nAuto Exit=0\n"
     "Auto Turn Off=0\nAsk=1\nOverwrite=0\nRename=0\nOne Pass=0\nEven Loudness=0\nFade Joints=0\n",
     {"", "/keep/this/", true, false, false, {true, false, false}}},
    {"EveryKey",
     "[Default]\nOutput File=/d/out.wmv\nTemp Dir=/ignored/\nAuto Open Dir=0\nAuto Exit=1\n"
     "Auto Turn Off=1\nAsk=0\nOverwrite=0\nRename=1\nOne Pass=1\nEven Loudness=1\nFade Joints=1\n",
     {"/d/out.wmv", "/keep/this/", false, true, true, {false, false, true}, true, true, true}},
    {"EvenLoudnessAlone",
     "[Default]\nEven Loudness=1\n",
     {"", "/keep/this/", false, false, false, {true, false, false}, false, true}},
    {"PolicyAllZero",
     "[Default]\nAsk=0\n",
     {"", "/keep/this/", false, false, false, {false, false, false}}},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         ReadDefaultTest,
                         ::testing::ValuesIn(kDefaultCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ApplyPolicyKeys keeps only the last true key, in the order ask, overwrite, rename, and all false
// stays all false. For example, ask and overwrite true give overwrite alone.
TEST(OverwritePolicyTest, LastTrueKeyWins) {
    const struct {
        bool ask, overwrite, rename;
        OverwritePolicy expected;
    } cases[] = {
        {false, false, false, {false, false, false}}, {true, false, false, {true, false, false}},
        {false, true, false, {false, true, false}},   {false, false, true, {false, false, true}},
        {true, true, false, {false, true, false}},    {true, false, true, {false, false, true}},
        {false, true, true, {false, false, true}},    {true, true, true, {false, false, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ask << c.overwrite << c.rename);
        EXPECT_EQ(prefs::ApplyPolicyKeys(c.ask, c.overwrite, c.rename), c.expected);
    }
}

TEST_F(PreferencesFileTest, WritesEveryKeyInOrderAndKeepsEverythingElse) {
    // A comment line, a Main key WriteMain does not own and two further sections, all of which
    // must survive the write.
    const QString path =
        file("; mine\n[Main]\nVersion=2.5\nProfile=3\n\n[Default]\nAsk=1\n[Other]\nx=y\n");
    const Preferences values{"/v/out.avi",         "/t/", false, true, false,
                             {false, false, true}, true,  true, true};
    ASSERT_TRUE(prefs::WriteMain(path, values));

    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Existing [Main] lines keep their place, and the written keys follow them in a fixed order.
    // The blank line before [Default] stays after the new keys, and the later sections are
    // untouched.
    EXPECT_EQ(in.readAll(), QByteArray("; mine\n[Main]\nVersion=2.5\nProfile=3\n"
                                       "Output File=/v/out.avi\nTemp Dir=/t/\nAuto Open Dir=0\n"
                                       "Auto Exit=1\nAuto Turn Off=0\nAsk=0\nOverwrite=0\n"
                                       "Rename=1\nOne Pass=1\nEven Loudness=1\nFade Joints=1\n\n[Default]\n"
                                       "Ask=1\n[Other]\nx=y\n"));
    // Reading the written file back through ReadMain gives the same values.
    EXPECT_EQ(prefs::ReadMain(path, kApp + "temp/"), values);
    EXPECT_EQ(prefs::ReadVersion(path), QStringLiteral("2.5"));
}

TEST_F(PreferencesFileTest, WriteCreatesTheFileWhenThereIsNone) {
    const QString path = file(QByteArray());
    // With no file, WriteOnClose makes one holding only [Main] with Profile and Output File. A
    // profile of -1 is stored as written and read back as -1, not as a missing profile.
    ASSERT_TRUE(prefs::WriteOnClose(path, -1, QString()));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("[Main]\nProfile=-1\nOutput File=\n"));
    EXPECT_EQ(prefs::ReadProfileIndex(path), -1);
    EXPECT_EQ(prefs::ReadOutputFile(path), QString());
}

// A key that is not there is a first start: none, so that start-up chooses for a new user.
TEST_F(PreferencesFileTest, AFirstStartHasNoProfileAndNoOutputFile) {
    // No file at all and a [Main] without the keys are both a first start. ReadVersion gives 2.0
    // when its key is missing.
    for (const QByteArray &contents : {QByteArray(), QByteArray("[Main]\nVersion=2.0\n")}) {
        SCOPED_TRACE(contents.toStdString());
        const QString path = file(contents);
        EXPECT_EQ(prefs::ReadProfileIndex(path), std::nullopt);
        EXPECT_EQ(prefs::ReadOutputFile(path), std::nullopt);
        EXPECT_EQ(prefs::ReadVersion(path), QStringLiteral("2.0"));
    }
}

// A key that is present counts even when its value is empty or not a number. Profile= and
// Profile=two give 0, Profile=0x2 is read as hex and gives 2, an empty Version stays empty, and a
// missing one gives 2.0.
TEST_F(PreferencesFileTest, StartUpKeysHaveTheirDefaults) {
    const struct {
        QByteArray contents;
        const char *version;
        int profile;
        const char *outputFile;
    } cases[] = {
        {"[Main]\nProfile=\nVersion=\nOutput File=\n", "", 0, ""},
        {"[Main]\nProfile=0x2\nVersion=2.5\nOutput File=/o.avi\n", "2.5", 2, "/o.avi"},
        {"[Main]\nProfile=-1\nOutput File=\n", "2.0", -1, ""},
        {"[Main]\nProfile=two\nOutput File=\n", "2.0", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.contents.toStdString());
        const QString path = file(c.contents);
        EXPECT_EQ(prefs::ReadVersion(path), QString::fromUtf8(c.version));
        EXPECT_EQ(prefs::ReadProfileIndex(path), c.profile);
        EXPECT_EQ(prefs::ReadOutputFile(path), QString::fromUtf8(c.outputFile));
    }
}

// Both kinds of refusal meet root too: a folder where the file should be, and a path under a
// plain file.
TEST_F(PreferencesFileTest, RefusedWriteNamesTheFile) {
    // The file made by file() stands where a folder would be needed, so this path can never be
    // created.
    const QString underAFile = file("[Main]\n") + QStringLiteral("/Preferences.ini");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    // A folder sits at the exact path of the file, so opening it for writing fails.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder/Preferences.ini"));
    const QString folderInTheWay = m_dir.filePath("folder/Preferences.ini");
    for (const QString &path : {folderInTheWay, underAFile}) {
        SCOPED_TRACE(path.toStdString());
        const Result<void> main = prefs::WriteMain(path, Preferences{});
        ASSERT_FALSE(main);
        // Both writers report a refusal the same way: the fixed text followed by the path they
        // were given.
        EXPECT_EQ(main.error(), QStringLiteral("Unable to write to ") + path);
        const Result<void> onClose = prefs::WriteOnClose(path, 0, QString());
        ASSERT_FALSE(onClose);
        EXPECT_EQ(onClose.error(), QStringLiteral("Unable to write to ") + path);
    }
}

// --- The window as it was left -----------------------------------------------------------------

struct WindowCase {
    const char *name;
    QByteArray contents;
    // By position: the window's place, maximized, the four column widths, then the open, add and
    // save folders.
    prefs::WindowState expected;
};
std::ostream &operator<<(std::ostream &os, const WindowCase &c) {
    return os << c.name;
}

class ReadWindowTest : public PreferencesFileTest, public ::testing::WithParamInterface<WindowCase> {
};

TEST_P(ReadWindowTest, ReadsAWholePlaceAndFourWidthsOrNothing) {
    const WindowCase &c = GetParam();
    // Without a section argument, ReadWindow reads [Main].
    EXPECT_EQ(prefs::ReadWindow(file(c.contents)), c.expected);
}

// A place counts only when all four numbers read as numbers and the width is not 0, and a negative
// left edge such as -20 is kept. Column widths count only as exactly four numbers, none negative.
// Each failing row expects the empty state.
const WindowCase kWindowCases[] = {
    {"FirstStart", "[Main]\nVersion=2.0\n", {}},
    {"Everything",
     "[Main]\nWindow Left=-20\nWindow Top=40\nWindow Width=900\nWindow Height=600\n"
     "Window Maximized=1\nColumn Widths=392,136,120,152\nOpen Folder=/v/in\nAdd Folder=/v/dir\n"
     "Save Folder=/v/out\n",
     {QRect(-20, 40, 900, 600), true, {392, 136, 120, 152}, "/v/in", "/v/dir", "/v/out"}},
    {"ThreeOfFourNumbers", "[Main]\nWindow Left=10\nWindow Top=10\nWindow Width=900\n", {}},
    {"NotANumber",
     "[Main]\nWindow Left=ten\nWindow Top=10\nWindow Width=900\nWindow Height=600\n", {}},
    {"NoSize", "[Main]\nWindow Left=0\nWindow Top=0\nWindow Width=0\nWindow Height=600\n", {}},
    {"ThreeWidths", "[Main]\nColumn Widths=392,136,120\n", {}},
    {"ANegativeWidth", "[Main]\nColumn Widths=392,-1,120,152\n", {}},
    {"EmptyValues",
     "[Main]\nWindow Left=\nWindow Top=\nWindow Width=\nWindow Height=\nColumn Widths=\n", {}},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         ReadWindowTest,
                         ::testing::ValuesIn(kWindowCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PreferencesFileTest, TheWindowIsWrittenAndReadBackAndLoadDefaultReadsItsOwnSection) {
    // [Default] holds only a width, so reading the window from that section finds no whole place.
    const QString path = file("[Main]\nProfile=3\n[Default]\nWindow Width=798\n");
    const prefs::WindowState left{QRect(5, 6, 700, 500), false, {1, 2, 3, 4}, "/a", "/b", "/c"};
    ASSERT_TRUE(prefs::WriteWindow(path, left));
    EXPECT_EQ(prefs::ReadWindow(path), left);
    // WriteWindow leaves keys it does not own, such as Profile, as they were.
    EXPECT_EQ(prefs::ReadProfileIndex(path), 3);
    // Unknown values are written empty, and read back as unknown.
    ASSERT_TRUE(prefs::WriteWindow(path, prefs::WindowState{}));
    EXPECT_EQ(prefs::ReadWindow(path), prefs::WindowState{});
    // The key is present with an empty value, so readString gives "" rather than the fallback
    // "none".
    EXPECT_EQ(platform::ini::readString(path, "Main", "Window Left", "none"), "");
    EXPECT_EQ(prefs::ReadWindow(path, prefs::kDefaultSection), prefs::WindowState{});
    // A write the system refuses names the file.
    const QString underAFile = path + "/Preferences.ini";
    // A path under a plain file cannot be created, and the error names it.
    const Result<void> refused = prefs::WriteWindow(underAFile, left);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Unable to write to " + underAFile);
}

// By the cases: a place whose title bar is on one of the screens is kept, moved in or shrunk to
// fit. Any other place, and no place at all, is centred on the first screen listed. With no
// screens the place is kept unchanged.
TEST(PlaceOnScreensTest, KeepsAPlaceThatIsOnAScreenAndCentresAnyOther) {
    const QRect primary(0, 0, 1920, 1040);
    const QRect right(1920, 0, 1280, 1024);
    const QSize start(798, 542);
    struct Case {
        const char *name;
        std::optional<QRect> place;
        QList<QRect> screens;
        QRect expected;
    };
    // NoPlace centres the start size: x = (1920 - 798) / 2 = 561, y = (1040 - 542) / 2 = 249.
    // ScreenGone gives (1920 - 900) / 2 = 510 and (1040 - 600) / 2 = 220. In HangsOver, the bottom
    // edge at 700 + 600 = 1300 passes 1040, so y becomes 1040 - 600 = 440; x stays because 1000 +
    // 900 fits in 1920.
    const Case cases[] = {
        {"NoPlace", std::nullopt, {primary}, QRect(561, 249, 798, 542)},
        {"OnThePrimary", QRect(100, 80, 900, 600), {primary, right}, QRect(100, 80, 900, 600)},
        {"OnTheSecond", QRect(2000, 100, 900, 600), {primary, right}, QRect(2000, 100, 900, 600)},
        // The second screen is gone: the window comes back to the middle of the first.
        {"ScreenGone", QRect(2000, 100, 900, 600), {primary}, QRect(510, 220, 900, 600)},
        // Its title bar on a screen, the rest hanging over the edge: moved in.
        {"HangsOver", QRect(1000, 700, 900, 600), {primary}, QRect(1000, 440, 900, 600)},
        // Larger than the screen it is on now: made to fit.
        {"LargerThanTheScreen", QRect(0, 0, 2500, 1400), {primary}, QRect(0, 0, 1920, 1040)},
        {"TitleBarAboveTheScreen", QRect(100, -200, 900, 600), {primary}, QRect(510, 220, 900, 600)},
        {"NoScreens", QRect(100, 80, 900, 600), {}, QRect(100, 80, 900, 600)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefs::PlaceOnScreens(c.place, start, c.screens), c.expected);
    }
}

}  // namespace
