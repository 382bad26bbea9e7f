/*
 * Checks how the program decides where its folders and files live, in two layers. The pure rule,
 * platform::DecidePlaces, gets a table of PlaceFacts, and its whole Places result is compared with
 * one that places() builds from a short Expected, so each row names only the folders that differ;
 * PortablePlaces is checked the same way. The PlacesOnDisk tests then make real folders under a
 * TestHome and drive FindPlaces, TranslatedHelpFile and PrepareUserFolders. Environment variables
 * are set through TestHome::set.
 */
#include "platform/Places.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "../common/TestHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>

namespace platform {
// Every field on a line of its own, so that a failure shows which one differs.
void PrintTo(const Places &p, std::ostream *os) {
    // gtest finds this PrintTo through the platform namespace, so a failed EXPECT_EQ on Places
    // prints one field per line. The fields follow the same order that places() fills, so the
    // expected and actual listings line up.
    for (const QString *field :
         {&p.programFolder, &p.shippedProfilesFolder, &p.helpFile, &p.shippedPreferences,
          &p.encoderFile, &p.preferencesFile, &p.defaultTempFolder, &p.userProfilesFolder,
          &p.videosFolder, &p.translationsFolder})
        *os << "\n  " << field->toStdString();
}
}  // namespace platform

namespace {

using platform::PlaceFacts;
using platform::Places;

// What a case expects, folder by folder; the shipped files are the three that sit in the shipped
// folder under their own names, and the translations folder beside them.
struct Expected {
    // The program folder, cleaned and ending in a separator.
    const char *program;
    // The folder the shipped files come from. It is the program folder when portable, and the
    // prefix's share/splicora/ when installed; places() derives four fields from it.
    const char *shipped;
    // Full path of the encoder: asapi.dll beside the program, or under the prefix's lib/splicora/
    // when installed.
    const char *encoder;
    const char *preferences;
    const char *temp;
    // The user profiles folder, left empty in the portable rows that can be written, since those
    // have none.
    const char *userProfiles;
    // Where a first output goes: the videos folder, else the home.
    const char *videos = "/home/ann/";
};

// Expands an Expected into the full Places aggregate, by position. For example, shipped
// "/usr/share/splicora/" gives "/usr/share/splicora/Profiles/", ".../Splicora.html",
// ".../Preferences.ini" and ".../translations/".
Places places(const Expected &e) {
    // Turned into a QString first, so the + below appends to a QString rather than trying to add
    // two char pointers.
    const QString shipped = QString::fromUtf8(e.shipped);
    return {e.program,
            shipped + "Profiles/",
            shipped + "Splicora.html",
            shipped + "Preferences.ini",
            e.encoder,
            e.preferences,
            e.temp,
            e.userProfiles,
            e.videos,
            shipped + "translations/"};
}

// One row of the DecidePlaces table. gtest shows its name through the operator<< below when the
// row fails.
struct DecideCase {
    const char *name;
    // The program folder, two flags, the home, the XDG config, cache and data folders, and in some
    // rows a videos folder. By the row names, the first flag is set where share/splicora is found
    // and the second where the folder can be written.
    PlaceFacts facts;
    Expected expected;
};
// Gives gtest a readable description of the parameter in place of a byte dump of the struct.
std::ostream &operator<<(std::ostream &os, const DecideCase &c) {
    return os << c.name;
}

// Ann's home with no XDG variable set.
constexpr Expected kAnnsHome{"",
                             "",
                             "",
                             "/home/ann/.config/splicora/Preferences.ini",
                             "/home/ann/.cache/splicora/temp/",
                             "/home/ann/.local/share/splicora/Profiles/"};

// For rows whose user places come from the home. It copies kAnnsHome and sets only the three
// program-side values, so preferences, temp, profiles and the videos folder stay those of
// /home/ann.
Expected inAnnsHome(const char *program, const char *shipped, const char *encoder) {
    Expected e = kAnnsHome;
    e.program = program;
    e.shipped = shipped;
    e.encoder = encoder;
    return e;
}

// Installed needs share/splicora as well as a folder called bin. /usr/bin/ gives
// /usr/share/splicora/ and /usr/lib/splicora/asapi.dll, and /bin gives /share/splicora/. A
// portable folder that can be written keeps preferences and temp beside the program with no
// profiles folder; a read-only one keeps only the shipped files there. Only absolute XDG folders
// count, an empty or relative home becomes the root, and the videos folder falls back to the home.
const DecideCase kDecideCases[] = {
    {"portable folder that can be written: everything beside the program, as it always was",
     {"/opt/sp/app/", false, true, "/home/ann", "/x/config", "/x/cache", "/x/data"},
     {"/opt/sp/app/", "/opt/sp/app/", "/opt/sp/app/asapi.dll", "/opt/sp/app/Preferences.ini",
      "/opt/sp/app/temp/", ""}},
    {"portable folder that cannot be written: the shipped files beside, the user's in the home",
     {"/media/stick/app", false, false, "/home/ann", "", "", ""},
     inAnnsHome("/media/stick/app/", "/media/stick/app/", "/media/stick/app/asapi.dll")},
    {"installed under /usr",
     {"/usr/bin/", true, false, "/home/ann", "", "", ""},
     inAnnsHome("/usr/bin/", "/usr/share/splicora/", "/usr/lib/splicora/asapi.dll")},
    {"installed where the user may write: still the home's folders, never bin/",
     {"/home/ann/.local/bin", true, true, "/home/ann", "", "", ""},
     inAnnsHome("/home/ann/.local/bin/",
                "/home/ann/.local/share/splicora/",
                "/home/ann/.local/lib/splicora/asapi.dll")},
    {"installed into the root",
     {"/bin", true, false, "/home/ann", "", "", ""},
     inAnnsHome("/bin/", "/share/splicora/", "/lib/splicora/asapi.dll")},
    {"a folder path with dots and doubled separators is cleaned",
     {"/usr/local//bin/../bin/", true, false, "/home/ann/", "", "", ""},
     inAnnsHome("/usr/local/bin/",
                "/usr/local/share/splicora/",
                "/usr/local/lib/splicora/asapi.dll")},
    {"share/splicora above a folder not called bin: still portable",
     {"/work/build/app/", true, true, "/home/ann", "", "", ""},
     {"/work/build/app/", "/work/build/app/", "/work/build/app/asapi.dll",
      "/work/build/app/Preferences.ini", "/work/build/app/temp/", ""}},
    {"a bin/ folder without share/splicora beside it: portable",
     {"/opt/sp/bin/", false, true, "/home/ann", "", "", ""},
     {"/opt/sp/bin/", "/opt/sp/bin/", "/opt/sp/bin/asapi.dll", "/opt/sp/bin/Preferences.ini",
      "/opt/sp/bin/temp/", ""}},
    {"absolute XDG folders are used, with or without their last separator",
     {"/usr/bin/", true, false, "/home/ann", "/x/config", "/x/cache/", "/x/da ta//"},
     {"/usr/bin/", "/usr/share/splicora/", "/usr/lib/splicora/asapi.dll",
      "/x/config/splicora/Preferences.ini", "/x/cache/splicora/temp/",
      "/x/da ta/splicora/Profiles/"}},
    {"relative XDG folders count as unset",
     {"/usr/bin/", true, false, "/home/ann", "config", "./cache", "data/"},
     inAnnsHome("/usr/bin/", "/usr/share/splicora/", "/usr/lib/splicora/asapi.dll")},
    {"one XDG folder set, the others from the home",
     {"/usr/bin/", true, false, "/home/ann", "", "/var/cache/ann", ""},
     {"/usr/bin/", "/usr/share/splicora/", "/usr/lib/splicora/asapi.dll",
      "/home/ann/.config/splicora/Preferences.ini", "/var/cache/ann/splicora/temp/",
      "/home/ann/.local/share/splicora/Profiles/"}},
    {"no home: the root stands in, never the working folder; no folder for a first output",
     {"/usr/bin/", true, false, "", "", "", ""},
     {"/usr/bin/", "/usr/share/splicora/", "/usr/lib/splicora/asapi.dll",
      "/.config/splicora/Preferences.ini", "/.cache/splicora/temp/",
      "/.local/share/splicora/Profiles/", ""}},
    {"a relative home counts as none",
     {"/usr/bin/", true, false, "ann", "", "", ""},
     {"/usr/bin/", "/usr/share/splicora/", "/usr/lib/splicora/asapi.dll",
      "/.config/splicora/Preferences.ini", "/.cache/splicora/temp/",
      "/.local/share/splicora/Profiles/", ""}},
    {"the desktop's videos folder takes a first output",
     {"/usr/bin/", true, false, "/home/ann", "", "", "", "/home/ann/Vidéos"},
     {"/usr/bin/", "/usr/share/splicora/", "/usr/lib/splicora/asapi.dll",
      "/home/ann/.config/splicora/Preferences.ini", "/home/ann/.cache/splicora/temp/",
      "/home/ann/.local/share/splicora/Profiles/", "/home/ann/Vidéos/"}},
    {"a portable folder too",
     {"/opt/sp/app/", false, true, "/home/ann", "", "", "", "/data/films/"},
     {"/opt/sp/app/", "/opt/sp/app/", "/opt/sp/app/asapi.dll", "/opt/sp/app/Preferences.ini",
      "/opt/sp/app/temp/", "", "/data/films/"}},
};

// Runs once per row of kDecideCases, each row as its own test under the Rules prefix.
class DecidePlacesRule : public ::testing::TestWithParam<DecideCase> {};
TEST_P(DecidePlacesRule, Gives) {
    // The whole Places value is compared, so any field a row does not name must equal what
    // places() fills in for it.
    EXPECT_EQ(platform::DecidePlaces(GetParam().facts), places(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(Rules, DecidePlacesRule, ::testing::ValuesIn(kDecideCases));

TEST(PortablePlaces, AreThoseOfAFolderThatCanBeWritten) {
    // Given a folder without its separator, PortablePlaces gives the writable portable layout. It
    // has no user profiles folder and, unlike DecidePlaces given a home, an empty videos folder.
    EXPECT_EQ(platform::PortablePlaces("/opt/sp/app"),
              places({"/opt/sp/app/", "/opt/sp/app/", "/opt/sp/app/asapi.dll",
                      "/opt/sp/app/Preferences.ini", "/opt/sp/app/temp/", "", ""}));
}

// ---------------------------------------------------------------------------------------------
// The effects: real folders, the real environment.

// Real folders under the test's own home.
class PlacesOnDisk : public ::testing::Test {
protected:
    // Joins a relative name onto the TestHome root, keeping any subfolders and trailing separator,
    // so path("home/") ends in one.
    QString path(const QString &name) const { return m_home.root() + '/' + name; }
    // Makes the parent folders, then writes the bytes, one "x" by default. An ASSERT_TRUE in this
    // void helper returns from the helper only; the calling test goes on.
    void makeFile(const QString &name, const QByteArray &bytes = "x") const {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives an empty array for a file that cannot be opened, so a missing file compares unequal to
    // any expected contents instead of stopping the test.
    static QByteArray read(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Gives each test its own root; the expectations below find the home at path("home/") under
    // it.
    TestHome m_home;
};

// The prefix only counts as installed because both bin and share/splicora are made. other/bin
// lacks share/splicora, app is a plain folder, and locked is read-only.
TEST_F(PlacesOnDisk, FindsTheLayoutAroundTheProgram) {
    QDir().mkpath(path("app"));
    QDir().mkpath(path("prefix/bin"));
    QDir().mkpath(path("prefix/share/splicora"));
    QDir().mkpath(path("other/bin"));
    QDir().mkpath(path("locked"));
    // The owner may list and enter locked but not write there, so only a process that ignores
    // permissions, as root does, can write into it.
    ASSERT_TRUE(
        QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString home = path("home/");
    struct Case {
        const char *name;
        QString folder;
        bool portable;  // the preferences and temp folder beside the program
        QString shipped;
        QString encoder;
    };
    // The portable flag of the locked case depends on the effective user, because FindPlaces
    // decides writability by trying, not by reading the mode bits.
    const Case cases[] = {
        {"a portable folder, given without its separator", path("app"), true, path("app/"),
         path("app/asapi.dll")},
        {"an installed program, in a prefix it could write", path("prefix/bin"), false,
         path("prefix/share/splicora/"), path("prefix/lib/splicora/asapi.dll")},
        {"a bin/ folder alone is a portable one", path("other/bin/"), true, path("other/bin/"),
         path("other/bin/asapi.dll")},
        // A read-only folder: root may still write there, and then the folder can be written
        // as far as the program is concerned; everybody else keeps the preferences at home.
        {"a folder with no write permission", path("locked/"), ::geteuid() == 0, path("locked/"),
         path("locked/asapi.dll")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is derived from what is on disk around the given folder, and the home comes
        // from the environment TestHome set up.
        const Places found = platform::FindPlaces(c.folder);
        // The folder is cleaned and gets exactly one trailing separator, whether it was given with
        // one or without.
        EXPECT_EQ(found.programFolder, QDir::cleanPath(c.folder) + '/');
        EXPECT_EQ(found.shippedPreferences, c.shipped + "Preferences.ini");
        EXPECT_EQ(found.translationsFolder, c.shipped + "translations/");
        EXPECT_EQ(found.encoderFile, c.encoder);
        // The portable expectations match the writable portable rows of the table: user files
        // beside the program and no profiles folder.
        if (c.portable) {
            EXPECT_EQ(found.preferencesFile, found.programFolder + "Preferences.ini");
            EXPECT_EQ(found.defaultTempFolder, found.programFolder + "temp/");
            EXPECT_EQ(found.userProfilesFolder, "");
        } else {
            EXPECT_EQ(found.preferencesFile, home + ".config/splicora/Preferences.ini");
            EXPECT_EQ(found.defaultTempFolder, home + ".cache/splicora/temp/");
            EXPECT_EQ(found.userProfilesFolder, home + ".local/share/splicora/Profiles/");
        }
        // Finding writes nothing: the probe file is gone again.
        EXPECT_EQ(QDir(c.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
    // Gives the owner write permission back, undoing the read-only mode set at the start.
    QFile::setPermissions(path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(PlacesOnDisk, ReadsTheXdgVariables) {
    QDir().mkpath(path("prefix/bin"));
    QDir().mkpath(path("prefix/share/splicora"));
    TestHome::set("XDG_CONFIG_HOME", path("cfg"));
    TestHome::set("XDG_CACHE_HOME", path("cache"));
    // A relative value counts as unset, so only the data folder falls back to the home's
    // .local/share. The other two are used with splicora/ appended.
    TestHome::set("XDG_DATA_HOME", "relative/data");
    const Places found = platform::FindPlaces(path("prefix/bin"));
    EXPECT_EQ(found.preferencesFile, path("cfg/splicora/Preferences.ini"));
    EXPECT_EQ(found.defaultTempFolder, path("cache/splicora/temp/"));
    EXPECT_EQ(found.userProfilesFolder, path("home/.local/share/splicora/Profiles/"));
}

// A first output goes to the desktop's videos folder where it is there, else to the home.
TEST_F(PlacesOnDisk, AFirstOutputGoesToTheVideosFolderThatIsThere) {
    QDir().mkpath(path("prefix/bin"));
    QDir().mkpath(path("prefix/share/splicora"));
    QDir().mkpath(path("home"));
    // Names a folder that does not exist yet. FindPlaces checks the disk, so the same call gives
    // the home before the mkpath and films/ after it.
    TestHome::set("XDG_VIDEOS_DIR", path("films"));
    EXPECT_EQ(platform::FindPlaces(path("prefix/bin")).videosFolder, path("home/"))
        << "a videos folder that is not there";
    QDir().mkpath(path("films"));
    EXPECT_EQ(platform::FindPlaces(path("prefix/bin")).videosFolder, path("films/"));
}

// F1 opens the page of the window's language where one is shipped beside the English one.
TEST_F(PlacesOnDisk, TheHelpPageIsTheOneOfTheWindowsLanguage) {
    // English, German and Brazilian Portuguese pages. The cases show the lookup trying the full
    // language code, then the part before the underscore, then the English page.
    for (const char *name : {"Splicora.html", "Splicora_de.html", "Splicora_pt_BR.html"})
        makeFile(QStringLiteral("app/") + name);
    QDir().mkpath(path("app/Splicora_fr.html"));  // a folder is no page
    const QString english = path("app/Splicora.html");
    const struct {
        const char *language;
        const char *page;
    } cases[] = {
        {"", "Splicora.html"},      {"de_DE", "Splicora_de.html"},    {"de_AT", "Splicora_de.html"},
        {"de", "Splicora_de.html"}, {"pt_BR", "Splicora_pt_BR.html"}, {"pt_PT", "Splicora.html"},
        {"fr_FR", "Splicora.html"},
    };
    // de_AT has no page of its own and finds Splicora_de.html. pt_PT finds neither
    // Splicora_pt_PT.html nor Splicora_pt.html and gets the English page, as does fr_FR, whose
    // Splicora_fr.html is a folder.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(platform::TranslatedHelpFile(english, QString::fromUtf8(c.language)),
                  path(QStringLiteral("app/") + c.page));
    }
}

TEST_F(PlacesOnDisk, WithoutHomeTheLoginsHomeIsUsed) {
    QDir().mkpath(path("prefix/bin"));
    QDir().mkpath(path("prefix/share/splicora"));
    // With HOME gone, the home depends on the account running the tests, so only the shape of the
    // result is checked.
    qunsetenv("HOME");
    const Places found = platform::FindPlaces(path("prefix/bin"));
    // Whatever the login's home is, it is absolute, never the working folder.
    EXPECT_TRUE(QDir::isAbsolutePath(found.preferencesFile)) << found.preferencesFile.toStdString();
    EXPECT_TRUE(found.preferencesFile.endsWith("/.config/splicora/Preferences.ini"));
}

// The places of an installed program whose home is the test's, and its shipped preferences.
class UserFolders : public PlacesOnDisk {
protected:
    // The shipped Preferences.ini also makes prefix/share/splicora. Together with prefix/bin, this
    // makes FindPlaces choose the home-based user places.
    void SetUp() override {
        QDir().mkpath(path("prefix/bin"));
        makeFile("prefix/share/splicora/Preferences.ini", kShipped);
    }
    // Runs FindPlaces afresh on each call, so it sees what the test has made or removed since.
    Places installed() const { return platform::FindPlaces(path("prefix/bin")); }

    // The user's copy must match these bytes exactly.
    static constexpr const char *kShipped = "[Main]\nVersion=2.0\n\n[Default]\nAsk=1\n";
};

TEST_F(UserFolders, AreMadeWithTheShippedPreferences) {
    // Shipped read-only, as a package or a read-only prefix has it.
    ASSERT_TRUE(QFile::setPermissions(
        path("prefix/share/splicora/Preferences.ini"),
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const Places p = installed();
    // A failed Result<void> carries a message in error(), printed here when the assertion fails.
    const Result<void> prepared = platform::PrepareUserFolders(p);
    ASSERT_TRUE(prepared) << prepared.error().toStdString();
    EXPECT_EQ(read(p.preferencesFile), kShipped);
    // The user's own file to change, whatever mode the shipped one has.
    EXPECT_TRUE(QFile::permissions(p.preferencesFile) & QFileDevice::WriteOwner);
    // The temp folder's parent is made, so that the job can make the folder itself; the
    // profiles folder is the user's to make.
    EXPECT_TRUE(QFileInfo(path("home/.cache/splicora")).isDir());
    // Neither the temp folder itself nor anything of the profiles' .local tree is made.
    EXPECT_FALSE(QFileInfo::exists(p.defaultTempFolder));
    EXPECT_FALSE(QFileInfo::exists(path("home/.local")));
}

TEST_F(UserFolders, KeepTheUsersOwnPreferences) {
    // A user file already in place is left as it is, not replaced by the shipped one.
    makeFile("home/.config/splicora/Preferences.ini", "[Main]\nProfile=4\n");
    const Result<void> prepared = platform::PrepareUserFolders(installed());
    ASSERT_TRUE(prepared) << prepared.error().toStdString();
    EXPECT_EQ(read(path("home/.config/splicora/Preferences.ini")), "[Main]\nProfile=4\n");
}

TEST_F(UserFolders, AFolderThatCannotBeMadeIsNamed) {
    // A file where the config folder would go: a failure that root meets too.
    makeFile("home/.config", "not a folder");
    const Result<void> prepared = platform::PrepareUserFolders(installed());
    ASSERT_FALSE(prepared);
    EXPECT_TRUE(prepared.error().contains(path("home/.config/splicora")))
        << prepared.error().toStdString();
    // The system's own reason is passed on after the path, here the text for a file standing where
    // a folder is needed.
    EXPECT_TRUE(prepared.error().contains("Not a directory")) << prepared.error().toStdString();
}

TEST_F(UserFolders, MissingShippedPreferencesLeaveNoEmptyFile) {
    // Without the shipped file, the copy has no source. The error names that source, and the
    // user's file is not created.
    QFile::remove(path("prefix/share/splicora/Preferences.ini"));
    const Places p = installed();
    const Result<void> prepared = platform::PrepareUserFolders(p);
    ASSERT_FALSE(prepared);
    EXPECT_TRUE(prepared.error().contains(p.shippedPreferences)) << prepared.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.preferencesFile));
}

TEST_F(UserFolders, APortableFolderNeedsNone) {
    QDir().mkpath(path("app"));
    // app has no share/splicora and can be written, so FindPlaces gives the portable layout. For
    // that layout PrepareUserFolders makes nothing: no home folder and no file in app.
    const Places p = platform::FindPlaces(path("app"));
    const Result<void> prepared = platform::PrepareUserFolders(p);
    ASSERT_TRUE(prepared) << prepared.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("home")));
    EXPECT_EQ(QDir(path("app")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

}  // namespace
