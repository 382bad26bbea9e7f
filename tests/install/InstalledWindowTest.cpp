// The program as `make install` lays it down: the real main window on the places that the
// installed program finds from its bin/ folder (the prefix read-only, the home the test's own),
// the installed encoder on real clips; and the portable folder beside it, as it always was.
#include "app/Main.h"

#include "../common/FakePlatform.h"
#include "../common/ProbeOutput.h"
#include "../common/QtPrinters.h"
#include "../common/TestHome.h"
#include "../common/TestMedia.h"
#include "base/Program.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Translations.h"
#include "profiles/OutputSettings.h"
#include "tasks/FileTypes.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kPrefix = QStringLiteral(SPLICORA_INSTALL_PREFIX);

QString installed(const QString &relative) {
    return kPrefix + u'/' + relative;
}

QByteArray readFile(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &file, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(bytes);
}

// A key of the installed desktop entry's [Desktop Entry] group.
QString desktopKey(const QString &key) {
    const QString entry = installed("share/applications/" + kAppId + ".desktop");
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(readFile(entry)).split(u'\n')) {
        if (line.startsWith(u'['))
            inGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inGroup && line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    ADD_FAILURE() << "no " << key.toStdString() << " in " << entry.toStdString();
    return {};
}

// Every Preferences.ini under folder.
QStringList preferencesFilesUnder(const QString &folder) {
    QStringList found;
    QDirIterator it(folder, {kPreferencesFile}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

QStringList profileNames(const TMainForm &form) {
    QStringList names;
    for (int i = 0; i < form.cmbProfile->count(); ++i)
        names.append(form.cmbProfile->itemText(i));
    return names;
}

// The installed program's surroundings: its home with an XDG folder of its own for each kind,
// so that the variables are seen to count.
class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFileInfo(installed("bin/splicora")).isExecutable())
            << "the install_tree test lays the prefix down";
        TestHome::set("XDG_CONFIG_HOME", m_home.home() + "/config");
        TestHome::set("XDG_CACHE_HOME", m_home.home() + "/cache");
        TestHome::set("XDG_DATA_HOME", m_home.home() + "/data");
    }

    QString inHome(const QString &relative) const { return m_home.home() + u'/' + relative; }

    // A shipped profile, changed by edit, saved among the user's own profiles.
    void writeUserProfile(const QString &name,
                          const QString &shippedName,
                          const std::function<void(QByteArray &)> &edit) {
        QByteArray bytes = readFile(installed("share/splicora/Profiles/" + shippedName + ".bpf"));
        ASSERT_FALSE(bytes.isEmpty()) << shippedName.toStdString();
        const QByteArray shipped = bytes;
        edit(bytes);
        ASSERT_NE(bytes, shipped) << "the edit changed nothing";
        ASSERT_NO_FATAL_FAILURE(
            writeFile(inHome("data/splicora/Profiles/" + name + ".bpf"), bytes));
    }

    TestHome m_home;
    fake::Platform m_fakes;
};

TEST_F(InstalledProgram, FindsItsFilesAndKeepsTheUsersInTheHome) {
    // The user's own profiles: a new one with a small frame, and their copy of a shipped one
    // whose preselected frame size is 640 x 480 instead of 352 x 240.
    ASSERT_NO_FATAL_FAILURE(writeUserProfile("Tiny MPG", "MPG (MPEG-1)", [](QByteArray &bytes) {
        bytes.replace("Caption0=352 x 240 (VCD NTSC)", "Caption0=160 x 120");
        bytes.replace("value0=352:240", "value0=160:120");
    }));
    ASSERT_NO_FATAL_FAILURE(writeUserProfile("MPG (MPEG-1)", "MPG (MPEG-1)", [](QByteArray &bytes) {
        const qsizetype index = bytes.indexOf("Index=0", bytes.indexOf("[Video Size]"));
        if (index > 0)
            bytes.replace(index, 7, "Index=3");
    }));

    // Started as the desktop starts it: the entry's command with two videos for %F, one of them
    // in a folder with a blank in its name.
    const QString spaced = inHome("my videos/first clip.mp4");
    QDir().mkpath(QFileInfo(spaced).absolutePath());
    ASSERT_TRUE(QFile::copy(media::path("job/h264_aac.mp4"), spaced));
    const QStringList exec = desktopKey("Exec").split(u' ', Qt::SkipEmptyParts);
    ASSERT_FALSE(exec.isEmpty());
    EXPECT_TRUE(QFileInfo(installed("bin/" + exec.first())).isExecutable())
        << exec.first().toStdString() << " is not the installed program";
    QStringList arguments;
    for (const QString &word : exec.mid(1)) {
        if (word == QStringLiteral("%F"))
            arguments << spaced << media::path("job/mpeg2_mp2.mpg");
        else
            arguments << word;
    }

    const platform::Places places = platform::FindPlaces(installed("bin"));
    auto form = std::make_unique<TMainForm>(places, arguments);
    EXPECT_TRUE(m_fakes.dialogs->messages.empty())
        << m_fakes.dialogs->messageTexts().join('\n').toStdString();

    // The preferences: made in the config folder from the shipped ones, nowhere else.
    const QString preferences = inHome("config/splicora/Preferences.ini");
    EXPECT_EQ(places.preferencesFile, preferences);
    EXPECT_EQ(readFile(preferences), readFile(installed("share/splicora/Preferences.ini")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Splicora V2.0"));
    EXPECT_EQ(form->FEncoderPath, installed("lib/splicora/asapi.dll"));
    EXPECT_EQ(form->helpFile(), installed("share/splicora/Splicora.html"));
    EXPECT_TRUE(QFileInfo::exists(form->helpFile()));

    // The command line's videos are in the list.
    ASSERT_EQ(form->ltvTask->topLevelItemCount(), 2);
    EXPECT_EQ(form->ltvTask->topLevelItem(0)->text(0), spaced);
    EXPECT_EQ(form->ltvTask->topLevelItem(1)->text(0), media::path("job/mpeg2_mp2.mpg"));

    // The shipped profiles and the user's new one, in name order, and the one that copies last;
    // one "MPG (MPEG-1)", the user's.
    const QString copying = QStringLiteral("Keep as they are (no re-encoding)");
    QStringList expected;
    for (const QString &file : QDir(installed("share/splicora/Profiles"))
                                   .entryList({QStringLiteral("*.bpf")}, QDir::Files))
        expected.append(platform::RemoveFileExt(file));
    ASSERT_GE(expected.size(), 9);
    ASSERT_TRUE(expected.removeOne(copying));
    expected.append(QStringLiteral("Tiny MPG"));
    std::sort(expected.begin(), expected.end(), platform::LessIgnoringCase);
    expected.append(copying);
    EXPECT_EQ(profileNames(*form), expected);
    const int mpg = form->cmbProfile->findText(QStringLiteral("MPG (MPEG-1)"));
    const int tiny = form->cmbProfile->findText(QStringLiteral("Tiny MPG"));
    const int mp4 = form->cmbProfile->findText(QStringLiteral("MP4 (H.264 and AAC)"));
    ASSERT_GE(mpg, 0);
    ASSERT_GE(mp4, 0);
    EXPECT_EQ(form->cmbProfile->itemData(mpg).toString(),
              inHome("data/splicora/Profiles/MPG (MPEG-1).bpf"));
    EXPECT_EQ(form->cmbProfile->itemData(mp4).toString(),
              installed("share/splicora/Profiles/MP4 (H.264 and AAC).bpf"));

    // A job with the user's profile, the installed encoder and the default temp folder.
    const QString output = inHome("out/joined.mpg");
    QDir().mkpath(inHome("out"));
    ASSERT_TRUE(platform::ini::writeString(preferences, "Main", "Profile", QString::number(tiny)));
    ASSERT_TRUE(platform::ini::writeString(preferences, "Main", "Output File", output));
    form->CreateDialogs();
    form->show();
    ASSERT_EQ(form->cmbProfile->currentText(), QStringLiteral("Tiny MPG"));
    ASSERT_TRUE(form->tbtnStart->isEnabled());
    QTest::mouseClick(form->tbtnStart, Qt::LeftButton);
    EXPECT_EQ(m_fakes.dialogs->messageTexts(),
              QStringList{QStringLiteral("The joining is completed successfully.")})
        << m_fakes.dialogs->messageTexts().join('\n').toStdString();
    const ffprobe::Facts joined = ffprobe::read(output);
    ASSERT_TRUE(joined.video) << joined.error;
    EXPECT_EQ(joined.video->width, 160);
    EXPECT_EQ(joined.video->height, 120);
    EXPECT_TRUE(QFileInfo(inHome("cache/splicora/temp")).isDir());
    EXPECT_TRUE(QDir(inHome("cache/splicora/temp")).isEmpty());

    // The user's copy of a shipped profile is the one loaded.
    form->cmbProfile->setCurrentIndex(mpg);
    emit form->cmbProfile->activated(mpg);
    EXPECT_EQ(form->opSettingForm->cmbVideoSize->currentText(), QStringLiteral("640 x 480"));

    // Closing writes the user's preferences, and only there.
    form->close();
    EXPECT_EQ(m_fakes.dialogs->messages.size(), 1u)
        << m_fakes.dialogs->messageTexts().join('\n').toStdString();
    EXPECT_EQ(platform::ini::readInteger(preferences, "Main", "Profile", -2), mpg);
    EXPECT_EQ(platform::ini::readString(preferences, "Main", "Output File", ""), output);
    EXPECT_EQ(preferencesFilesUnder(m_home.root()), QStringList{preferences});
    EXPECT_EQ(preferencesFilesUnder(kPrefix),
              QStringList{installed("share/splicora/Preferences.ini")});
}

// On a German desktop the installed program finds its German translation beside its shipped
// files and its window speaks German.
TEST_F(InstalledProgram, SpeaksTheDesktopsLanguageFromItsInstalledTranslation) {
    const platform::Places places = platform::FindPlaces(installed("bin"));
    const platform::Translations translations(places.translationsFolder,
                                              QLocale(QLocale::German, QLocale::Germany));
    ASSERT_FALSE(translations.files().isEmpty());
    EXPECT_EQ(translations.files().constFirst(),
              installed("share/splicora/translations/splicora_de.qm"));
    const TMainForm form(places, {});
    EXPECT_EQ(form.tbtnAddFile->toolTip(), QStringLiteral("Videodateien hinzufügen (Strg+O)"));
    // And F1 its German help page.
    EXPECT_EQ(platform::TranslatedHelpFile(places.helpFile, translations.language()),
              installed("share/splicora/Splicora_de.html"));
}

// The desktop entry offers the program for every video type it adds, and for nothing it would
// pass over, as the system's MIME database maps file names to types.
TEST(DesktopEntry, OpensEveryAcceptedVideoTypeAndNoOther) {
    const QStringList listed = desktopKey("MimeType").split(u';', Qt::SkipEmptyParts);
    const QSet<QString> types(listed.cbegin(), listed.cend());
    const QMimeDatabase database;
    const QStringList accepted = InputExtensions();
    for (const QString &ext : accepted) {
        bool offered = false;
        for (const QMimeType &type : database.mimeTypesForFileName(QStringLiteral("clip") + ext))
            offered = offered || types.contains(type.name());
        EXPECT_TRUE(offered) << "no type of *" << ext.toStdString() << " in MimeType";
    }
    for (const QString &name : listed) {
        const QMimeType type = database.mimeTypeForName(name);
        ASSERT_TRUE(type.isValid()) << name.toStdString();
        EXPECT_EQ(type.name(), name) << "an alias, not the type's own name";
        const QStringList suffixes = type.suffixes();
        EXPECT_TRUE(std::any_of(suffixes.cbegin(), suffixes.cend(),
                                [&](const QString &s) { return accepted.contains(u'.' + s); }))
            << name.toStdString() << " has no suffix that the program adds";
    }
}

// build/app and every folder like it keeps its preferences beside the program, as it always
// has, and never reaches into the home.
class PortableFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_app.isValid());
        const QString built = QStringLiteral(SPLICORA_APP_DIR "/");
        for (const QString &name : {kPreferencesFile, kHelpFile})
            ASSERT_TRUE(QFile::copy(built + name, folder() + name));
        ASSERT_TRUE(QFile::link(built + kEncoderFile, folder() + kEncoderFile));
        QDir().mkdir(folder() + "Profiles");
        for (const QString &file : QDir(built + "Profiles").entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(built + "Profiles/" + file, folder() + "Profiles/" + file));
        // A profile in the user's data folder is not the portable folder's.
        ASSERT_NO_FATAL_FAILURE(
            writeFile(m_home.home() + "/.local/share/splicora/Profiles/Mine.bpf",
                      readFile(built + "Profiles/MPG (MPEG-1).bpf")));
    }
    QString folder() const { return m_app.path() + u'/'; }

    TestHome m_home;
    QTemporaryDir m_app;
    fake::Platform m_fakes;
};

TEST_F(PortableFolder, TheBuiltFolderIsOne) {
    const platform::Places places = platform::FindPlaces(QStringLiteral(SPLICORA_APP_DIR));
    EXPECT_EQ(places.preferencesFile, QStringLiteral(SPLICORA_APP_DIR "/Preferences.ini"));
    EXPECT_EQ(places.encoderFile, QStringLiteral(SPLICORA_APP_DIR "/asapi.dll"));
    EXPECT_EQ(places.userProfilesFolder, QString());
}

TEST_F(PortableFolder, KeepsItsPreferencesBesideTheProgram) {
    const platform::Places places = platform::FindPlaces(folder());
    const QByteArray before = readFile(folder() + kPreferencesFile);
    auto form = std::make_unique<TMainForm>(places, QStringList{});
    EXPECT_EQ(form->FEncoderPath, folder() + kEncoderFile);
    EXPECT_EQ(form->cmbProfile->findText(QStringLiteral("Mine")), -1);
    form->CreateDialogs();
    form->show();
    form->cmbProfile->setCurrentIndex(2);
    form->edtOutputFile->setText(QStringLiteral("/videos/joined.avi"));
    form->close();
    EXPECT_TRUE(m_fakes.dialogs->messages.empty())
        << m_fakes.dialogs->messageTexts().join('\n').toStdString();
    const QString preferences = folder() + kPreferencesFile;
    EXPECT_NE(readFile(preferences), before);
    EXPECT_EQ(platform::ini::readInteger(preferences, "Main", "Profile", -2), 2);
    EXPECT_EQ(platform::ini::readString(preferences, "Main", "Output File", ""),
              QStringLiteral("/videos/joined.avi"));
    // Nothing of the program's in the home but the profile the test put there.
    EXPECT_FALSE(QFileInfo::exists(m_home.home() + "/.config"));
    EXPECT_FALSE(QFileInfo::exists(m_home.home() + "/.cache/splicora"));
}

}  // namespace
