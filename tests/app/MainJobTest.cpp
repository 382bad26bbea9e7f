// Whole jobs in the real main window: the real encoder, the shipped profiles, clips made once
// per test run. Only the message boxes, the shell and power-off are stand-ins.
#include "app/Main.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/ProbeOutput.h"
#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"
#include "base/RowStatus.h"
#include "platform/Ini.h"
#include "prefs/Settings.h"
#include "profiles/OutputSettings.h"
#include "tasks/ItemData.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

using Icon = platform::Dialogs::Icon;

const QString kEncoder = QStringLiteral(SPLICORA_APP_DIR "/asapi.dll");
const QString kProfiles = QStringLiteral(SPLICORA_APP_DIR "/Profiles");
const QString kJoiningTitle = QStringLiteral("Final Step: Joining all files...");
// The task list's Status column.
constexpr int kStatusColumn = 3;

QString clip(const char *name) {
    return media::path("job/") + QLatin1String(name);
}

// What a full decode of the file complains about; empty when it decodes cleanly.
QString decodeErrors(const QString &file) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(60000))
        return "ffmpeg did not finish";
    const QString output = QString::fromUtf8(ffmpeg.readAll());
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return "ffmpeg failed: " + output;
    return output;
}

// The processes this test program has started and not yet reaped.
QStringList childProcesses() {
    QStringList children;
    const QString self = QString::number(getpid());
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(stat.readAll());
        // pid (name) state ppid ...; the name may hold blanks, so read after its ')'.
        const QStringList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self)
            children.append(text.section(' ', 0, 1));
    }
    return children;
}

// Runs a check every few milliseconds while a job pumps the window's events, until it says it
// is done: how a test presses Stop or closes the window in the middle of the job that Start runs.
class Watcher {
public:
    explicit Watcher(std::function<bool()> step) : m_step(std::move(step)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_step()) {
                m_fired = true;
                m_timer.stop();
            }
        });
        m_timer.start(2);
    }
    bool fired() const { return m_fired; }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
    bool m_fired = false;
};

struct Settings {
    bool ask = false;
    bool overwrite = true;
    bool rename = false;
    bool openDir = true;
    bool exit = false;
    bool turnOff = false;
};

class MainJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::exists(kEncoder)) << "build the encoder first";
        ASSERT_TRUE(QDir().mkpath(path("out")));
        for (const QString &name : QDir(kProfiles).entryList({"*.bpf"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(kProfiles + '/' + name, m_app.path() + "Profiles/" + name));
        ASSERT_TRUE(QFile::link(kEncoder, encoderPath()));
    }

    QString path(const QString &name) const { return m_dir.path() + '/' + name; }
    QString encoderPath() const { return m_app.path() + "asapi.dll"; }
    QStringList tempFiles() const {
        return QDir(path("temp")).entryList(QDir::Files | QDir::Hidden);
    }
    QStringList outFiles() const { return QDir(path("out")).entryList(QDir::Files | QDir::Hidden); }

    // The preferences file the window starts with: the temp folder inside the test's folder.
    void writePreferences(const Settings &s) {
        auto flag = [](bool on) { return on ? "1" : "0"; };
        m_app.writePreferences(QStringLiteral("[Main]\nVersion=2.0\nTemp Dir=%1\n"
                                              "Auto Open Dir=%2\nAuto Exit=%3\nAuto Turn Off=%4\n"
                                              "Ask=%5\nOverwrite=%6\nRename=%7\n")
                                   .arg(path("temp"), flag(s.openDir), flag(s.exit),
                                        flag(s.turnOff), flag(s.ask), flag(s.overwrite),
                                        flag(s.rename))
                                   .toUtf8());
    }

    // The window as the program starts it, with the files on its command line and the named
    // profile remembered from the last run; shown, so the profile is selected and loaded.
    std::unique_ptr<TMainForm> startWindow(const QString &profile,
                                           const QStringList &files,
                                           const Settings &settings = {}) {
        writePreferences(settings);
        auto form = std::make_unique<TMainForm>(m_app.path(), files);
        const int index = form->cmbProfile->findText(profile);
        EXPECT_GE(index, 0) << profile.toStdString();
        EXPECT_TRUE(platform::ini::writeString(m_app.preferences(), "Main", "Profile", QString::number(index)));
        form->CreateDialogs();
        form->show();
        EXPECT_EQ(form->cmbProfile->currentText(), profile);
        EXPECT_EQ(form->ltvTask->topLevelItemCount(), files.size());
        return form;
    }

    // Small frames keep the encoder quick where the profile's own size is not the point.
    static void smallFrames(TMainForm &form) {
        form.opSettingForm->rdbManualSize->setChecked(true);
        form.opSettingForm->edtWidth->setText("160");
        form.opSettingForm->edtHeight->setText("120");
    }

    static QStringList statuses(const TMainForm &form) {
        QStringList result;
        for (int i = 0; i < form.ltvTask->topLevelItemCount(); ++i)
            result.append(form.ltvTask->topLevelItem(i)->text(kStatusColumn));
        return result;
    }

    QStringList messageTexts() const {
        QStringList texts;
        for (const fake::Message &m : m_fakes.dialogs->messages)
            texts.append(m.caption + ": " + m.text);
        return texts;
    }

    // The window looks as before the job: list controls on, Stop off, the output area back.
    static void expectIdleWindow(const TMainForm &form) {
        for (const QToolButton *button :
             {form.tbtnAddFile, form.tbtnAddDir, form.tbtnUp, form.tbtnDown, form.tbtnRemove,
              form.tbtnClear, form.tbtnStart, form.tbtnSetting}) {
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        }
        EXPECT_FALSE(form.tbtnStop->isEnabled());
        EXPECT_TRUE(form.ltvTask->isEnabled());
        EXPECT_FALSE(form.panBottomCenter->isHidden());
        EXPECT_TRUE(form.panBottomLeft->isHidden());
    }

    static void pressStart(TMainForm &form) {
        ASSERT_TRUE(form.tbtnStart->isEnabled());
        QTest::mouseClick(form.tbtnStart, Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    fake::Platform m_fakes;
    AppFolder m_app;
};

// --- Success ------------------------------------------------------------------------------------

TEST_F(MainJobTest, ThreeFormatsJoinIntoTheProfilesContainerAndFrameSize) {
    const QStringList inputs = {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")};
    auto form = startWindow("MP4 (H.264 and AAC)", inputs);
    form->edtOutputFile->setText(path("out/joined.mp4"));

    // What the window looks like while the job runs.
    bool disabledWhileRunning = false;
    Watcher duringJob([&] {
        if (form->ltvTask->topLevelItem(1)->text(kStatusColumn) != status::Converting)
            return false;
        disabledWhileRunning = !form->tbtnStart->isEnabled() && form->tbtnStop->isEnabled() &&
                               !form->tbtnAddFile->isEnabled() && !form->ltvTask->isEnabled() &&
                               !form->tbtnSetting->isEnabled() &&
                               !form->panBottomLeft->isHidden() &&
                               form->panBottomCenter->isHidden();
        return true;
    });
    // What the progress area shows, every few milliseconds.
    QStringList shown;  // title and file, each change once
    QStringList mismatches;
    int lastTotal = 0;
    Watcher progress([&] {
        if (form->panBottomLeft->isHidden())
            return false;
        const QString file =
            form->labConvertingFile->isHidden() ? QString("-") : form->labConvertingFile->text();
        const QString now = form->labProcessTitle->text() + ' ' + file;
        if (shown.isEmpty() || shown.last() != now)
            shown.append(now);
        for (const auto &[bar, label] : {std::pair{form->pgbCurrent, form->labCurProgress},
                                         std::pair{form->pgbTotal, form->labTotalProgress}}) {
            if (label->text() != QString::number(bar->value()) + '%')
                mismatches.append(bar->objectName() + ' ' + label->text());
        }
        if (form->pgbTotal->value() < lastTotal)
            mismatches.append("total went back to " + QString::number(form->pgbTotal->value()));
        lastTotal = form->pgbTotal->value();
        return false;
    });
    pressStart(*form);
    EXPECT_TRUE(duringJob.fired());
    EXPECT_TRUE(disabledWhileRunning);
    // Each row's file in turn (the first may pass before a look), then the joining.
    shown.removeAll("Prepare (Converting): ");
    if (!shown.isEmpty() && shown.first() == "Prepare (Converting): h264_aac.mp4")
        shown.removeFirst();
    EXPECT_EQ(shown, QStringList({"Prepare (Converting): mpeg4_pcm.mov",
                                  "Prepare (Converting): mpeg2_mp2.mpg", kJoiningTitle + " -"}));
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join('\n').toStdString();

    EXPECT_EQ(messageTexts(), QStringList{"Complete: The joining is completed successfully."});
    EXPECT_EQ(m_fakes.dialogs->messages.at(0).icon, Icon::Information);
    EXPECT_EQ(m_fakes.shell->opened, QStringList{path("out")});
    EXPECT_EQ(statuses(*form), QStringList(3, status::Complete));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(outFiles(), QStringList{"joined.mp4"});
    const ProbedOutput probed = probeOutput(path("out/joined.mp4"));
    EXPECT_TRUE(probed.formats.contains("mp4")) << probed.formats.join(',').toStdString();
    EXPECT_EQ(probed.width, 640);  // the profile's preselected size
    EXPECT_EQ(probed.height, 480);
    EXPECT_NEAR(probed.duration, 1.5 + 1 + 1, 0.3);
    EXPECT_EQ(form->pgbTotal->value(), 100);
    expectIdleWindow(*form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(childProcesses().isEmpty()) << childProcesses().join(' ').toStdString();
}

TEST_F(MainJobTest, RenameWritesUnderTheFirstFreeNameAndKeepsTheEarlierFile) {
    Settings settings;
    settings.overwrite = false;
    settings.rename = true;
    settings.openDir = false;
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")},
                            settings);
    smallFrames(*form);
    const QString earlier = path("out/joined.avi");
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the earlier file");
    }
    form->edtOutputFile->setText(earlier);

    pressStart(*form);
    EXPECT_EQ(outFiles(), QStringList({"joined.avi", "joined_1.avi"}));
    pressStart(*form);
    EXPECT_EQ(outFiles(), QStringList({"joined.avi", "joined_1.avi", "joined_2.avi"}));

    EXPECT_EQ(messageTexts(), QStringList(2, "Complete: The joining is completed successfully."));
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    EXPECT_EQ(form->edtOutputFile->text(), earlier);
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the earlier file"));
    for (const char *name : {"out/joined_1.avi", "out/joined_2.avi"}) {
        SCOPED_TRACE(name);
        const ProbedOutput probed = probeOutput(path(name));
        EXPECT_TRUE(probed.formats.contains("avi"));
        EXPECT_EQ(probed.width, 160);
        EXPECT_EQ(probed.height, 120);
        EXPECT_NEAR(probed.duration, 2, 0.3);
    }
}

struct ClosingActionCase {
    const char *name;
    bool exit;
    bool turnOff;
};

std::ostream &operator<<(std::ostream &os, const ClosingActionCase &c) {
    return os << c.name;
}

class MainJobClosingActionTest : public MainJobTest,
                                 public ::testing::WithParamInterface<ClosingActionCase> {};

TEST_P(MainJobClosingActionTest, ClosesTheWindowAfterASuccessfulJob) {
    const ClosingActionCase &c = GetParam();
    Settings settings;
    settings.exit = c.exit;
    settings.turnOff = c.turnOff;
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")},
                            settings);
    smallFrames(*form);
    form->edtOutputFile->setText(path("out/joined.avi"));
    pressStart(*form);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(m_fakes.dialogs->messages.empty()) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    EXPECT_EQ(m_fakes.power->powerOffs, c.turnOff ? 1 : 0);
    EXPECT_EQ(outFiles(), QStringList{"joined.avi"});
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    // The window closed as a close does: what it shows is saved for the next start.
    EXPECT_EQ(platform::ini::readString(m_app.preferences(), "Main", "Output File", ""),
              path("out/joined.avi"));
}

// Turning off wins over Exit, and both win over the success message.
const ClosingActionCase kClosingActions[] = {
    {"Exit", true, false},
    {"TurnOff", false, true},
    {"Both", true, true},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobClosingActionTest,
                         ::testing::ValuesIn(kClosingActions),
                         [](const auto &info) { return std::string(info.param.name); });

struct AskCase {
    const char *name;
    platform::Dialogs::Button answer;
};

std::ostream &operator<<(std::ostream &os, const AskCase &c) {
    return os << c.name;
}

class MainJobAskTest : public MainJobTest, public ::testing::WithParamInterface<AskCase> {};

// The output file's text without its type gets the profile's, and then names an existing file.
TEST_P(MainJobAskTest, AnExistingOutputFileIsReplacedOnlyAfterYes) {
    const bool yes = GetParam().answer == platform::Dialogs::Button::Yes;
    Settings settings;
    settings.ask = true;
    settings.overwrite = false;
    settings.openDir = false;
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")},
                            settings);
    smallFrames(*form);
    const QString existing = path("out/joined.avi");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the earlier file");
    }
    form->edtOutputFile->setText(path("out/joined"));
    m_fakes.dialogs->answers.push_back(GetParam().answer);
    pressStart(*form);

    EXPECT_EQ(form->edtOutputFile->text(), existing);
    ASSERT_FALSE(m_fakes.dialogs->messages.empty());
    const fake::Message &question = m_fakes.dialogs->messages[0];
    EXPECT_EQ(question.caption, "File Exists");
    EXPECT_EQ(question.text,
              "The output file is existent. Do you want to continue and overwrite "
              "it? \n\rClick \"No\" to specify another output filename.");
    EXPECT_EQ(question.icon, Icon::Question);
    EXPECT_EQ(question.buttons, platform::Dialogs::Buttons::YesNo);
    EXPECT_EQ(outFiles(), QStringList{"joined.avi"});
    if (yes) {
        ASSERT_EQ(m_fakes.dialogs->messages.size(), 2u);
        EXPECT_EQ(m_fakes.dialogs->messages[1].text, "The joining is completed successfully.");
        EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
        EXPECT_TRUE(probeOutput(existing).formats.contains("avi"));
    } else {
        EXPECT_EQ(m_fakes.dialogs->messages.size(), 1u);
        EXPECT_EQ(statuses(*form), QStringList(2, status::OK));
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("the earlier file"));
        EXPECT_FALSE(QDir(path("temp")).exists()) << "nothing of the job has begun";
    }
    expectIdleWindow(*form);
}

const AskCase kAskCases[] = {
    {"No", platform::Dialogs::Button::No},
    {"Yes", platform::Dialogs::Button::Yes},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobAskTest,
                         ::testing::ValuesIn(kAskCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The About box stays available during a job; the program must still end with the job.
TEST_F(MainJobTest, ExitAlsoClosesAnAboutBoxOpenedDuringTheJob) {
    Settings settings;
    settings.exit = true;
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")},
                            settings);
    smallFrames(*form);
    form->edtOutputFile->setText(path("out/joined.avi"));
    Watcher about([&] {
        if (form->ltvTask->topLevelItem(1)->text(kStatusColumn) != status::Converting)
            return false;
        QTest::mouseClick(form->tbtnAbout, Qt::LeftButton);
        return true;
    });
    pressStart(*form);
    ASSERT_TRUE(about.fired());
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    for (const QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
}

// --- Stop and close -----------------------------------------------------------------------------

struct StopCase {
    const char *name;
    bool duringJoining;  // otherwise during the second row's conversion
    bool closeWindow;    // the window's close button instead of Stop
    QStringList statuses;
    const char *message;
    bool outputKept;  // the incomplete output stays when no earlier file was there
};

std::ostream &operator<<(std::ostream &os, const StopCase &c) {
    return os << c.name;
}

class MainJobStopTest : public MainJobTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(MainJobStopTest, EndsTheJobWithItsStatusesFilesAndMessage) {
    const StopCase &c = GetParam();
    // The long clip last, so that the joining runs long enough to be stopped in the middle.
    auto form = startWindow("AVI (MPEG-4 and MP3)",
                            {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"), clip("long.mp4")});
    smallFrames(*form);
    const QString output = path("out/joined.avi");
    form->edtOutputFile->setText(output);

    Watcher stopper([&] {
        const bool now =
            c.duringJoining
                // The encoder has begun writing the output: its run is under way.
                ? form->labProcessTitle->text() == kJoiningTitle && QFile::exists(output)
                : form->ltvTask->topLevelItem(1)->text(kStatusColumn) == status::Converting;
        if (!now)
            return false;
        if (c.closeWindow)
            form->close();
        else
            QTest::mouseClick(form->tbtnStop, Qt::LeftButton);
        return true;
    });
    pressStart(*form);
    ASSERT_TRUE(stopper.fired());

    EXPECT_EQ(statuses(*form), c.statuses);
    EXPECT_EQ(messageTexts(), QStringList{QString("Cancel: ") + c.message});
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(outFiles(), c.outputKept ? QStringList{"joined.avi"} : QStringList());
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    EXPECT_TRUE(childProcesses().isEmpty()) << childProcesses().join(' ').toStdString();
    if (c.closeWindow) {
        EXPECT_FALSE(form->isVisible());
    } else {
        EXPECT_TRUE(form->isVisible());
        expectIdleWindow(*form);
    }
}

const QStringList kStoppedInSecondRow = {status::WaitingForJoining, status::Stop, status::OK};

const StopCase kStopCases[] = {
    {"StopInTheSecondRow", false, false, kStoppedInSecondRow, "The Coversion is canceled.", false},
    {"StopInTheJoining", true, false, QStringList(3, status::Stop), "The Joining is canceled.",
     true},
    {"CloseInTheSecondRow", false, true, kStoppedInSecondRow, "The Coversion is canceled.", false},
    {"CloseInTheJoining", true, true, QStringList(3, status::Stop), "The Joining is canceled.",
     true},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobStopTest,
                         ::testing::ValuesIn(kStopCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainJobTest, AStoppedJobCanBeStartedAgain) {
    auto form = startWindow("AVI (MPEG-4 and MP3)",
                            {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")});
    smallFrames(*form);
    const QString output = path("out/joined.avi");
    form->edtOutputFile->setText(output);
    {
        Watcher stopper([&] {
            if (form->ltvTask->topLevelItem(1)->text(kStatusColumn) != status::Converting)
                return false;
            QTest::mouseClick(form->tbtnStop, Qt::LeftButton);
            return true;
        });
        pressStart(*form);
        ASSERT_TRUE(stopper.fired());
    }
    ASSERT_EQ(statuses(*form), kStoppedInSecondRow);

    pressStart(*form);
    EXPECT_EQ(messageTexts(), QStringList({"Cancel: The Coversion is canceled.",
                                           "Complete: The joining is completed successfully."}));
    EXPECT_EQ(statuses(*form), QStringList(3, status::Complete));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_NEAR(probeOutput(output).duration, 1.5 + 1 + 1, 0.3);
    expectIdleWindow(*form);
}

// --- Failures -----------------------------------------------------------------------------------

TEST_F(MainJobTest, AnInputTheEncoderCannotReadEndsInError) {
    // A video when added, no video any more when the job reaches it.
    const QString spoiled = path("spoiled.mov");
    ASSERT_TRUE(QFile::copy(clip("mpeg4_pcm.mov"), spoiled));
    auto form =
        startWindow("AVI (MPEG-4 and MP3)", {clip("h264_aac.mp4"), spoiled, clip("mpeg2_mp2.mpg")});
    smallFrames(*form);
    {
        QFile file(spoiled);
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    form->edtOutputFile->setText(path("out/joined.avi"));
    pressStart(*form);

    EXPECT_EQ(statuses(*form), QStringList({status::WaitingForJoining, "Error", status::OK}));
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    const fake::Message &m = m_fakes.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Error");
    EXPECT_EQ(m.icon, Icon::Critical);
    EXPECT_TRUE(m.text.startsWith("The conversion of '" + spoiled + "' failed:\n"))
        << m.text.toStdString();
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    expectIdleWindow(*form);
}

TEST_F(MainJobTest, AMissingEncoderAsksForAReinstall) {
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")});
    ASSERT_TRUE(QFile::remove(encoderPath()));
    form->edtOutputFile->setText(path("out/joined.avi"));
    pressStart(*form);

    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    const fake::Message &m = m_fakes.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Splicora");
    EXPECT_EQ(m.text, "Error. Please re-install Splicora");
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(statuses(*form), QStringList({status::Converting, status::OK}));
    EXPECT_TRUE(outFiles().isEmpty());
    expectIdleWindow(*form);
}

struct FullDiskCase {
    const char *phase;  // where the disk fills up: "conversion" or "joining"
    QStringList statuses;
};

std::ostream &operator<<(std::ostream &os, const FullDiskCase &c) {
    return os << c.phase;
}

class MainJobFullDiskTest : public MainJobTest,
                            public ::testing::WithParamInterface<FullDiskCase> {};

// In its place the application folder holds a stand-in that runs the real encoder with a file
// size limit in one phase: how a full disk looks to the encoder, root or not.
TEST_P(MainJobFullDiskTest, IsAnErrorThatLeavesNoPartialFile) {
    const FullDiskCase &c = GetParam();
    ASSERT_TRUE(QFile::remove(encoderPath()));
    {
        QFile script(encoderPath());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "case \" $* \" in *\" -ofps 30 \"*) phase=conversion ;; "
                                    "*) phase=joining ;; esac\n"
                                    "if [ \"$phase\" = %1 ]; then trap '' XFSZ; ulimit -f 20; fi\n"
                                    "exec '%2' \"$@\"\n")
                         .arg(QLatin1String(c.phase), kEncoder)
                         .toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("h264_aac.mp4"), clip("mpeg2_mp2.mpg")});
    smallFrames(*form);
    const QString output = path("out/joined.avi");
    form->edtOutputFile->setText(output);
    pressStart(*form);

    const bool conversion = QLatin1String(c.phase) == "conversion";
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u) << messageTexts().join('\n').toStdString();
    const fake::Message &m = m_fakes.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Error");
    const QString written = conversion ? path("temp/0.avi") : output;
    const QString head = conversion ? "The conversion of '" + clip("h264_aac.mp4") + "' failed:\n"
                                    : QString("The joining failed:\n");
    EXPECT_EQ(m.text, head + "asapi: error: cannot write '" + written + "': File too large");
    EXPECT_EQ(statuses(*form), c.statuses);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    expectIdleWindow(*form);
}

const FullDiskCase kFullDisks[] = {
    {"conversion", {"Error", status::OK}},
    {"joining", {"Error", "Error"}},
};
INSTANTIATE_TEST_SUITE_P(Phases,
                         MainJobFullDiskTest,
                         ::testing::ValuesIn(kFullDisks),
                         [](const auto &info) { return std::string(info.param.phase); });

// --- Every shipped profile ----------------------------------------------------------------------

QStringList shippedProfiles() {
    QStringList names;
    for (const QString &file : QDir(kProfiles).entryList({"*.bpf"}, QDir::Files))
        names.append(QFileInfo(file).completeBaseName());
    return names;
}

// How ffprobe names the container of each output type.
QString probedFormat(const QString &type) {
    static const QMap<QString, QString> formats = {
        {"avi", "avi"}, {"mp4", "mp4"}, {"mov", "mov"},  {"asf", "asf"},
        {"wmv", "asf"}, {"flv", "flv"}, {"mpg", "mpeg"}, {"vob", "mpeg"},
    };
    return formats.value(type);
}

class MainJobProfileTest : public MainJobTest, public ::testing::WithParamInterface<QString> {};

TEST_P(MainJobProfileTest, GivesAFileOfItsTypeThatDecodesCleanly) {
    auto form = startWindow(GetParam(), {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")});
    const QString ext = form->opSettingForm->outputExt();
    ASSERT_FALSE(ext.isEmpty());
    const QString expectedFormat = probedFormat(ext.mid(1).toLower());
    ASSERT_FALSE(expectedFormat.isEmpty()) << "no container known for " << ext.toStdString();
    const QString output = path("out/joined" + ext);
    form->edtOutputFile->setText(output);
    pressStart(*form);

    EXPECT_EQ(messageTexts(), QStringList{"Complete: The joining is completed successfully."});
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    const ProbedOutput probed = probeOutput(output);
    EXPECT_TRUE(probed.formats.contains(expectedFormat)) << probed.formats.join(',').toStdString();
    // The frame size preselected in the profile reaches the output.
    const QString size = platform::ini::readString(
        m_app.path() + "Profiles/" + GetParam() + ".bpf", "Video Size",
        "value" + QString::number(form->opSettingForm->cmbVideoSize->currentIndex()), "");
    EXPECT_EQ(QString::number(probed.width) + ':' + QString::number(probed.height), size);
    EXPECT_NEAR(probed.duration, 2, 0.3);
    EXPECT_EQ(decodeErrors(output), QString());
}

INSTANTIATE_TEST_SUITE_P(Shipped,
                         MainJobProfileTest,
                         ::testing::ValuesIn(shippedProfiles()),
                         [](const auto &info) {
                             std::string name;
                             for (QChar ch : info.param)
                                 name += ch.isLetterOrNumber() ? char(ch.toLatin1()) : '_';
                             return name;
                         });

// --- The output profile in the main window ------------------------------------------------------

QStringList itemTexts(const QComboBox *box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The captions of a profile's list, as its file holds them.
QStringList profileCaptions(const QString &profile, const char *section) {
    const QString file = kProfiles + '/' + profile + ".bpf";
    QStringList captions;
    const int items = platform::ini::readString(file, section, "Items", "0").toInt();
    for (int i = 0; i < items; ++i)
        captions.append(
            platform::ini::readString(file, section, "Caption" + QString::number(i), ""));
    return captions;
}

struct StoredProfileCase {
    const char *name;
    int storedIndex;        // in Preferences.ini; beyond the list when >= the number of profiles
    int selected;           // -1: none
    const char *outputExt;  // what the output settings dialog has loaded; empty: nothing
};

std::ostream &operator<<(std::ostream &os, const StoredProfileCase &c) {
    return os << c.name;
}

class MainJobStoredProfileTest : public MainJobTest,
                                 public ::testing::WithParamInterface<StoredProfileCase> {};

TEST_P(MainJobStoredProfileTest, StartUpSelectsAndLoadsIt) {
    const StoredProfileCase &c = GetParam();
    writePreferences({});
    ASSERT_TRUE(platform::ini::writeString(m_app.preferences(), "Main", "Profile",
                               QString::number(c.storedIndex)));
    TMainForm form(m_app.path(), {});
    form.CreateDialogs();
    form.show();

    ASSERT_EQ(form.cmbProfile->count(), shippedProfiles().size());
    EXPECT_EQ(form.cmbProfile->currentIndex(), c.selected);
    const TopSettingForm &dialog = *form.opSettingForm;
    EXPECT_EQ(dialog.outputExt(), QLatin1String(c.outputExt));
    if (c.selected >= 0) {
        const QString profile = form.cmbProfile->currentText();
        EXPECT_EQ(dialog.profileFile(), m_app.path() + "Profiles/" + profile + ".bpf");
        EXPECT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions(profile, "Video Codec"));
        EXPECT_EQ(itemTexts(dialog.cmbVideoSize), profileCaptions(profile, "Video Size"));
    } else {
        EXPECT_TRUE(dialog.profileFile().isEmpty());
        EXPECT_EQ(dialog.cmbVcodec->count(), 0);
    }
    EXPECT_TRUE(m_fakes.dialogs->messages.empty()) << messageTexts().join('\n').toStdString();
}

// The shipped profiles in name order: 0 is ASF, 5 is MP4, 8 is WMV, and there is no 9.
const StoredProfileCase kStoredProfiles[] = {
    {"First", 0, 0, ".asf"},   {"Inside", 5, 5, ".mp4"}, {"Last", 8, 8, ".wmv"},
    {"JustBeyond", 9, -1, ""}, {"Negative", -1, -1, ""},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobStoredProfileTest,
                         ::testing::ValuesIn(kStoredProfiles),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainJobTest, ChoosingAnotherProfileLoadsItIntoTheOutputSettings) {
    auto form = startWindow("AVI (MPEG-4 and MP3)", {});
    const TopSettingForm &dialog = *form->opSettingForm;
    ASSERT_EQ(dialog.outputExt(), ".avi");
    ASSERT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions("AVI (MPEG-4 and MP3)", "Video Codec"));

    // The next entry down, chosen with the keyboard as a user would.
    form->cmbProfile->setFocus();
    QTest::keyClick(form->cmbProfile, Qt::Key_Down);
    ASSERT_EQ(form->cmbProfile->currentText(), "FLV (Flash Video)");
    EXPECT_EQ(dialog.outputExt(), ".flv");
    EXPECT_EQ(dialog.profileFile(), m_app.path() + "Profiles/FLV (Flash Video).bpf");
    EXPECT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions("FLV (Flash Video)", "Video Codec"));
    EXPECT_EQ(itemTexts(dialog.cmbAcodec), profileCaptions("FLV (Flash Video)", "Audio Codec"));

    // And back up with the activated signal of a mouse choice.
    const int mp4 = form->cmbProfile->findText("MP4 (H.264 and AAC)");
    form->cmbProfile->setCurrentIndex(mp4);
    emit form->cmbProfile->activated(mp4);
    EXPECT_EQ(dialog.outputExt(), ".mp4");
    EXPECT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions("MP4 (H.264 and AAC)", "Video Codec"));
}

enum class DialogClose { Ok, Cancel, TitleBar };

const char *closeName(DialogClose how) {
    switch (how) {
        case DialogClose::Ok:
            return "Ok";
        case DialogClose::Cancel:
            return "Cancel";
        case DialogClose::TitleBar:
            return "TitleBar";
    }
    return "";
}

std::ostream &operator<<(std::ostream &os, DialogClose how) {
    return os << closeName(how);
}

class MainJobSettingDialogTest : public MainJobTest,
                                 public ::testing::WithParamInterface<DialogClose> {};

TEST_P(MainJobSettingDialogTest, ShowsTheOutputSettingsAndDisablesTheWindowUntilClosed) {
    auto form = startWindow("MP4 (H.264 and AAC)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")});
    TopSettingForm &dialog = *form->opSettingForm;
    ASSERT_FALSE(dialog.isVisible());
    QTest::mouseClick(form->bbtnSetting, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(itemTexts(dialog.cmbVcodec), profileCaptions("MP4 (H.264 and AAC)", "Video Codec"));

    switch (GetParam()) {
        case DialogClose::Ok:
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
            break;
        case DialogClose::Cancel:
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
            break;
        case DialogClose::TitleBar:
            dialog.close();
            break;
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(m_fakes.dialogs->messages.empty()) << messageTexts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Closes,
                         MainJobSettingDialogTest,
                         ::testing::Values(DialogClose::Ok,
                                           DialogClose::Cancel,
                                           DialogClose::TitleBar),
                         [](const auto &info) { return std::string(closeName(info.param)); });

}  // namespace
