// Clips under the names that the world sends (a leading dash, quotes, "#" and "%", letters beyond
// ASCII, a line end, 255 bytes, bytes that are no UTF-8, a path of 4,000 bytes) through every way
// into the list and every way out of a job: each is listed under its exact path and joined, or
// refused with a message that names it. The program runs once under a UTF-8 locale and once
// under LANG=C (LocaleMain.cpp).
#include "MainJobFixture.h"

#include "../common/ProbeOutput.h"
#include "../common/WorkingFolder.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>

#include <ostream>
#include <vector>

namespace {

using namespace mainjob;

enum class Way { OpenDialog, Folder, Drop, CommandLine, ListFile };
constexpr Way kWays[] = {Way::OpenDialog, Way::Folder, Way::Drop, Way::CommandLine, Way::ListFile};

const char *wayName(Way way) {
    switch (way) {
        case Way::OpenDialog:
            return "open dialog";
        case Way::Folder:
            return "folder";
        case Way::Drop:
            return "drop";
        case Way::CommandLine:
            return "command line";
        case Way::ListFile:
            return "list file";
    }
    return "?";
}

const QByteArray kLongName = QByteArray("ß").repeated(100) + QByteArray(51, 'x') + ".mp4";

struct NameCase {
    const char *label;
    QByteArray name;    // the clip's file name, as bytes
    bool deep = false;  // under folders that make its path 4,000 bytes long
    // Its job: the way the clip comes in, the profile, one pass or two, and the output's name
    // without its extension (in "out", or beside a deep clip).
    Way way = Way::OpenDialog;
    const char *profile = "MP4 (H.264 and AAC)";
    bool onePass = false;
    QByteArray outputStem;

    // Whether Qt can name the file at all: its file names are UTF-8.
    bool utf8() const { return QString::fromUtf8(name).toUtf8() == name; }
};

std::ostream &operator<<(std::ostream &os, const NameCase &c) {
    return os << c.label;
}

const NameCase kNames[] = {
    {"Dash", "-dash.mp4", false, Way::OpenDialog, "MP4 (H.264 and AAC)", false, "-out \"#1\""},
    {"Apostrophe", "it's.mp4", false, Way::Folder, "AVI (MPEG-4 and MP3)", true, "it's"},
    {"Quote", "quote\"d.mp4", false, Way::Drop, "MKV (H.264 and AAC)", false, "quote\"d"},
    {"HashPercent", "#1 100%.mp4", false, Way::CommandLine, "MP4 (H.264 and AAC)", true, "#1 100%"},
    {"Umlauts", "Übergröße ñ.mp4", false, Way::ListFile, "MKV (H.264 and AAC)", true,
     "Übergröße ñ"},
    {"Newline", "new\nline.mp4", false, Way::Drop, "MP4 (H.264 and AAC)", false, "new\nline"},
    {"Long255", kLongName, false, Way::Folder, "MKV (H.264 and AAC)", false, kLongName.chopped(4)},
    // Refused as it is added: no job.
    {"NotUtf8", "caf\xe9 \xff.mp4", false, Way::OpenDialog, "", false, ""},
    {"Deep4000", "-deep #2.mp4", true, Way::CommandLine, "MP4 (H.264 and AAC)", false,
     "-out \"#1\""},
};

// The plain clip that a job joins after the hostile one.
const char *const kPlain = "mpeg4_pcm.mov";

QByteArray readAll(const QString &file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Files and folders by their bytes: Qt cannot name a file whose name is no UTF-8.
bool writeBytes(const QByteArray &file, const QByteArray &contents) {
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, contents.constData(), size_t(contents.size())) == ssize_t(contents.size());
    return ::close(fd) == 0 && written;
}

class MainJobNamesFixture : public MainJobTest {
protected:
    // The stand-in for the encoder in the application folder: it keeps each run's arguments,
    // as the kernel holds them, in a file of its own and runs the real encoder.
    void logEncoderRuns() {
        ASSERT_TRUE(QDir().mkpath(path("argv")));
        ASSERT_TRUE(QFile::remove(encoderPath()));
        QFile script(encoderPath());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ncat /proc/$$/cmdline > '%1/'$$\nexec '%2' \"$@\"\n")
                         .arg(path("argv"), kEncoder)
                         .toUtf8());
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Each encoder run's arguments, after the shell and the stand-in's path.
    std::vector<QList<QByteArray>> encoderRuns() const {
        std::vector<QList<QByteArray>> runs;
        for (const QString &run : QDir(path("argv")).entryList(QDir::Files)) {
            QList<QByteArray> arguments = readAll(path("argv/" + run)).split('\0');
            if (!arguments.isEmpty() && arguments.constLast().isEmpty())
                arguments.removeLast();
            runs.push_back(arguments.mid(2));
        }
        return runs;
    }
};

class MainJobNamesTest : public MainJobNamesFixture,
                         public ::testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainJobTest::SetUp());
        const NameCase &c = GetParam();
        m_folder = QFile::encodeName(path("in"));
        ASSERT_EQ(::mkdir(m_folder.constData(), 0755), 0);
        if (c.deep) {
            // Folders of at most 250 bytes each, so that the path has 4,000 bytes in all.
            qsizetype left = 4000 - (m_folder.size() + 1 + c.name.size());
            for (int n = 0; left > 0; ++n) {
                qsizetype take = std::min<qsizetype>(251, left);
                if (left - take == 1)
                    --take;
                m_folder += '/' + QByteArray(take - 1, char('a' + n % 26));
                ASSERT_EQ(::mkdir(m_folder.constData(), 0755), 0) << m_folder.size();
                left -= take;
            }
        }
        m_file = m_folder + '/' + c.name;
        if (c.deep) {
            ASSERT_EQ(m_file.size(), 4000);
        }
        ASSERT_TRUE(writeBytes(m_file, readAll(clip("h264_aac.mp4"))));
        m_clip = QFile::decodeName(m_file);
    }

    // The temp folder cannot remove what Qt cannot name.
    void TearDown() override { ::unlink(m_file.constData()); }

    // The plain clip after the hostile one, as the open dialog adds it.
    void addPlain(TMainForm &form) {
        m_fakes.dialogs->openAnswers.push_back({clip(kPlain)});
        form.tbtnAddFile->click();
    }

    // A window with the clip added by one way, the profile selected; the command line and the
    // list file come with the window, the others go to the window once it shows.
    std::unique_ptr<TMainForm> windowWith(Way way, const QString &profile, const Settings &s) {
        writePreferences(s);
        QStringList arguments;
        const QString current = QDir::currentPath();
        if (way == Way::CommandLine) {
            // As typed in the clip's folder: the name alone, as the program's main decodes it.
            EXPECT_TRUE(QDir::setCurrent(QFile::decodeName(m_folder)));
            arguments = {QString::fromLocal8Bit(GetParam().name)};
        } else if (way == Way::ListFile) {
            const QByteArray list = QFile::encodeName(path("list.tmp"));
            EXPECT_TRUE(writeBytes(list, m_file + '\n'));
            arguments = {QFile::decodeName(list)};
        }
        auto form = std::make_unique<TMainForm>(m_app.path(), arguments);
        QDir::setCurrent(current);
        const int index = form->cmbProfile->findText(profile);
        EXPECT_GE(index, 0) << profile.toStdString();
        EXPECT_TRUE(platform::ini::writeString(m_app.preferences(), "Main", "Profile",
                                               QString::number(index)));
        form->CreateDialogs();
        form->show();
        EXPECT_EQ(form->cmbProfile->currentText(), profile);
        switch (way) {
            case Way::OpenDialog:
                // As the dialog names what was picked: Qt's decoding of the file's name.
                m_fakes.dialogs->openAnswers.push_back({m_clip});
                form->tbtnAddFile->click();
                break;
            case Way::Folder:
                m_fakes.dialogs->folderAnswers.push_back(QFile::decodeName(m_folder));
                form->tbtnAddDir->click();
                break;
            case Way::Drop: {
                // As the window system hands a drop over: a URI list, its bytes percent-encoded.
                QMimeData data;
                data.setUrls({QUrl::fromEncoded("file://" + m_file.toPercentEncoding("/"))});
                QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                                      Qt::NoModifier);
                QCoreApplication::sendEvent(form.get(), &enter);
                EXPECT_TRUE(enter.isAccepted());
                QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier);
                QCoreApplication::sendEvent(form.get(), &drop);
                break;
            }
            case Way::CommandLine:
            case Way::ListFile:
                break;
        }
        return form;
    }

    static QStringList captions(const TMainForm &form) {
        QStringList rows;
        for (int i = 0; i < form.ltvTask->topLevelItemCount(); ++i)
            rows.append(form.ltvTask->topLevelItem(i)->text(0));
        return rows;
    }

    QByteArray m_folder;  // the clip's folder
    QByteArray m_file;    // the clip's path
    QString m_clip;       // the clip's path as Qt names it
};

// --- Every way in ------------------------------------------------------------------------------

TEST_P(MainJobNamesTest, EveryWayInListsTheExactPathOrNamesTheFileItRefuses) {
    const NameCase &c = GetParam();
    for (const Way way : kWays) {
        SCOPED_TRACE(wayName(way));
        m_fakes.dialogs->messages.clear();
        auto form = windowWith(way, "MP4 (H.264 and AAC)", {});
        // A list file has one path a line: a name with a line end in it names two files there.
        const bool refused = !c.utf8() || (way == Way::ListFile && c.name.contains('\n'));
        if (!refused) {
            EXPECT_EQ(captions(*form), QStringList{m_clip});
            EXPECT_EQ(messageTexts(), QStringList());
            continue;
        }
        EXPECT_EQ(captions(*form), QStringList());
        if (m_fakes.dialogs->messages.size() != 1) {
            ADD_FAILURE() << "one message, not: " << messageTexts().join('\n').toStdString();
            continue;
        }
        const fake::Message &message = m_fakes.dialogs->messages[0];
        EXPECT_EQ(message.icon, Icon::Critical);
        EXPECT_TRUE(message.text.contains("These files cannot be read and were left out:"))
            << message.text.toStdString();
        for (const QString &line : m_clip.split('\n'))
            EXPECT_TRUE(message.text.contains(line)) << message.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobNamesTest,
                         ::testing::ValuesIn(kNames),
                         [](const auto &info) { return std::string(info.param.label); });

// --- Every way out -----------------------------------------------------------------------------

std::vector<NameCase> joinable() {
    std::vector<NameCase> names;
    for (const NameCase &c : kNames) {
        if (c.utf8())
            names.push_back(c);
    }
    return names;
}

class MainJobNamesJobTest : public MainJobNamesTest {};

// A job with the clip and a plain one: the output is written under its own hostile name where
// asked, plays as long as both, and names the clip's chapter after it; every path that the
// encoder is given is a full one, so that no argument taken from a name reads as an option.
TEST_P(MainJobNamesJobTest, JoinsTheClipAndWritesTheOutputWhereAsked) {
    const NameCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(logEncoderRuns());
    Settings settings;
    settings.openDir = false;
    settings.onePass = c.onePass;
    auto form = windowWith(c.way, c.profile, settings);
    ASSERT_EQ(captions(*form), QStringList{m_clip}) << messageTexts().join('\n').toStdString();
    addPlain(*form);
    ASSERT_EQ(captions(*form), QStringList({m_clip, clip(kPlain)}));
    smallFrames(*form);
    const QString ext = form->opSettingForm->outputExt();
    const QString folder = c.deep ? QFile::decodeName(m_folder) : path("out");
    const QString outputName = QString::fromUtf8(c.outputStem) + ext;
    const QString output = folder + '/' + outputName;
    form->edtOutputFile->setText(output);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    EXPECT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    // The output alone beside what was there, no partial file left.
    QStringList expected{outputName};
    if (c.deep)
        expected.append(QFile::decodeName(c.name));
    expected.sort();
    QStringList written =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    written.sort();
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    const ffprobe::Facts facts = ffprobe::read(output);
    ASSERT_EQ(facts.error, "");
    EXPECT_NEAR(facts.duration, 1.5 + 1, 0.3);
    if (ext != ".avi") {
        const ffprobe::Chapters chapters = ffprobe::chapters(output);
        ASSERT_EQ(chapters.error, "");
        ASSERT_EQ(chapters.list.size(), 2u);
        EXPECT_EQ(chapters.list[0].title, c.name.chopped(4).toStdString());
        EXPECT_EQ(chapters.list[1].title, "mpeg4_pcm");
    }

    const QByteArray fromNames[] = {c.name, kPlain, QFile::encodeName(outputName)};
    bool clipGiven = false;
    bool outputGiven = false;
    const std::vector<QList<QByteArray>> runs = encoderRuns();
    EXPECT_GE(runs.size(), c.onePass ? 1u : 3u);
    for (const QList<QByteArray> &run : runs) {
        SCOPED_TRACE(run.join(' ').toStdString());
        for (const QByteArray &argument : run) {
            for (const QByteArray &name : fromNames) {
                if (argument.contains(name)) {
                    EXPECT_TRUE(argument.startsWith('/')) << argument.toStdString();
                }
            }
            clipGiven = clipGiven || argument == m_file;
            outputGiven = outputGiven || argument.startsWith(QFile::encodeName(folder + "/."));
        }
    }
    EXPECT_TRUE(clipGiven);
    EXPECT_TRUE(outputGiven);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobNamesJobTest,
                         ::testing::ValuesIn(joinable()),
                         [](const auto &info) { return std::string(info.param.label); });

// An output and a temp folder typed as paths relative to the folder the program was started in,
// under folders named like options: the output is written there, the intermediates go there,
// and the encoder gets their full paths.
class MainJobNamesOutputTest : public MainJobNamesFixture {};

TEST_F(MainJobNamesOutputTest, ARelativeOutputAndTempFolderReachTheEncoderInFull) {
    ASSERT_NO_FATAL_FAILURE(logEncoderRuns());
    ASSERT_TRUE(QDir().mkpath(path("-x")));
    Settings settings;
    settings.openDir = false;
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("h264_aac.mp4"), clip(kPlain)}, settings);
    smallFrames(*form);
    const WorkingFolder started(m_dir.path());
    form->SettingForm->edtTempDir->setText("-t");
    form->edtOutputFile->setText("-x/-out.avi");
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    EXPECT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    EXPECT_EQ(QDir(path("-x")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"-out.avi"});
    EXPECT_TRUE(QFileInfo(path("-t")).isDir());
    bool outputGiven = false;
    int intermediatesGiven = 0;
    for (const QList<QByteArray> &run : encoderRuns()) {
        SCOPED_TRACE(run.join(' ').toStdString());
        for (const QByteArray &argument : run) {
            if (argument.contains("-out.avi")) {
                EXPECT_TRUE(argument.startsWith(QFile::encodeName(path("-x/.-out.avi."))))
                    << argument.toStdString();
                outputGiven = true;
            }
            if (argument.contains("-t/")) {
                EXPECT_TRUE(argument.startsWith(QFile::encodeName(path("-t/splicora-"))))
                    << argument.toStdString();
                ++intermediatesGiven;
            }
        }
    }
    EXPECT_TRUE(outputGiven);
    // Each written by its conversion, then both read by the joining.
    EXPECT_EQ(intermediatesGiven, 4);
}

// --- The rows' notes ---------------------------------------------------------------------------

class MainJobNamesNoteTest : public MainJobNamesTest {};

// Where the rows' notes and Start's refusal name clips (a copy of clips that do not match), they
// name the clip by its name.
TEST_P(MainJobNamesNoteTest, TheCopysNotesAndRefusalNameTheClip) {
    const NameCase &c = GetParam();
    auto form = windowWith(c.way, kCopyProfile, {});
    ASSERT_EQ(captions(*form), QStringList{m_clip}) << messageTexts().join('\n').toStdString();
    addPlain(*form);
    ASSERT_EQ(captions(*form), QStringList({m_clip, clip(kPlain)}));
    const QString name = QFile::decodeName(c.name);
    const QString note = form->ltvTask->topLevelItem(1)->toolTip(0);
    EXPECT_TRUE(note.contains(" of " + name)) << note.toStdString();

    // The clip second: Start's refusal names it.
    form->ltvTask->topLevelItem(0)->setSelected(true);
    form->tbtnDown->click();
    ASSERT_EQ(captions(*form), QStringList({clip(kPlain), m_clip}));
    form->edtOutputFile->setText(path("out/joined.mp4"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(m_fakes.dialogs->messages[0].text.startsWith(name + " cannot be joined as it is"))
        << m_fakes.dialogs->messages[0].text.toStdString();
    EXPECT_TRUE(outFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobNamesNoteTest,
                         ::testing::ValuesIn(joinable()),
                         [](const auto &info) { return std::string(info.param.label); });

}  // namespace
