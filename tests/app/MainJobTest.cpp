// Whole jobs in the real main window, from Start to the last message: success, the closing
// actions, the overwrite question, Stop and close, and the failures.
#include "MainJobFixture.h"

#include "../common/FullDisk.h"
#include "../common/ProbeOutput.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

namespace {

using namespace mainjob;

// --- Success ------------------------------------------------------------------------------------

TEST_F(MainJobTest, ThreeFormatsJoinIntoTheProfilesContainerAndFrameSize) {
    // Three clips of different containers and codecs, whose lengths add up as the duration check
    // below traces: 1.5 s for the H.264 clip and 1 s each for the other two, so 3.5 s with 0.3 s
    // of slack.
    const QStringList inputs = {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")};
    auto form = startWindow("MP4 (H.264 and AAC)", inputs);
    // Any fatal failure inside classicFrame stops the test here; the size checks further down
    // expect the 640x480 that this picks from the profile's list.
    ASSERT_NO_FATAL_FAILURE(classicFrame(*form));
    form->edtOutputFile->setText(path("out/joined.mp4"));

    // What the window looks like while the job runs.
    bool disabledWhileRunning = false;
    // The second row reads Converting only once the first row is done, so the job is surely under
    // way when the window's state is sampled. Returning true ends the watch, and fired() reports
    // it afterwards.
    Watcher duringJob([&] {
        if (form->ltvTask->topLevelItem(1)->text(kStatusColumn) != status::Converting)
            return false;
        // While running: Start is off and Stop is on, adding files, the list and the settings are
        // locked, and the progress panel is shown while the bottom-centre panel is hidden.
        disabledWhileRunning = !form->tbtnStart->isEnabled() && form->tbtnStop->isEnabled() &&
                               !form->tbtnAddFile->isEnabled() && !form->ltvTask->isEnabled() &&
                               !form->tbtnSetting->isEnabled() &&
                               !form->panBottomLeft->isHidden() &&
                               form->panBottomCenter->isHidden();
        return true;
    });
    // What the progress area shows, every few milliseconds.
    QStringList shown;  // title and file, each change once
    // Collects every sample where a percent label disagrees with its bar, and every time the total
    // bar moves backwards.
    QStringList mismatches;
    int lastTotal = 0;
    // Always returns false, so it keeps sampling for the whole job instead of stopping at its
    // first look.
    Watcher progress([&] {
        if (form->panBottomLeft->isHidden())
            return false;
        // A dash stands in when the file label is hidden, so the joining step reads as its title
        // followed by " -".
        const QString file =
            form->labConvertingFile->isHidden() ? QString("-") : form->labConvertingFile->text();
        const QString now = form->labProcessTitle->text() + ' ' + file;
        // Only changes are appended, so a step that spans many samples appears once in the list.
        if (shown.isEmpty() || shown.last() != now)
            shown.append(now);
        // Each bar must match its label exactly: a bar value of 42 must show "42%", for the
        // current file and for the whole job alike.
        for (const auto &[bar, label] : {std::pair{form->pgbCurrent, form->labCurProgress},
                                         std::pair{form->pgbTotal, form->labTotalProgress}}) {
            if (label->text() != QString::number(bar->value()) + '%')
                mismatches.append(bar->objectName() + ' ' + label->text());
        }
        // The total bar may only grow; lastTotal holds the previous sample for this comparison.
        if (form->pgbTotal->value() < lastTotal)
            mismatches.append("total went back to " + QString::number(form->pgbTotal->value()));
        lastTotal = form->pgbTotal->value();
        return false;
    });
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    EXPECT_TRUE(duringJob.fired());
    EXPECT_TRUE(disabledWhileRunning);
    // Each row's file in turn (the first may pass before a look), then the joining.
    shown.removeAll("Prepare (Converting): ");
    // The first file can finish before the first sample is taken, so it is removed only when it
    // was seen, which keeps the check independent of timing.
    if (!shown.isEmpty() && shown.first() == "Prepare (Converting): h264_aac.mp4")
        shown.removeFirst();
    EXPECT_EQ(shown, QStringList({"Prepare (Converting): mpeg4_pcm.mov",
                                  "Prepare (Converting): mpeg2_mp2.mpg", kJoiningTitle + " -"}));
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join('\n').toStdString();

    // Exactly one message, the success one; the message texts are printed only when this fails.
    EXPECT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    // With the default settings the shell is asked, once, to open the output folder.
    EXPECT_EQ(m_fakes.shell->opened, QStringList{path("out")});
    EXPECT_EQ(statuses(*form), QStringList(3, status::Complete));
    // After success nothing of the job is left in the temp folder.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(outFiles(), QStringList{"joined.mp4"});
    const ProbedOutput probed = probeOutput(path("out/joined.mp4"));
    EXPECT_TRUE(probed.formats.contains("mp4")) << probed.formats.join(',').toStdString();
    EXPECT_EQ(probed.width, 640);  // the profile's size chosen from its list
    EXPECT_EQ(probed.height, 480);
    // The sum of the three clips' lengths.
    EXPECT_NEAR(probed.duration, 1.5 + 1 + 1, 0.3);
    EXPECT_EQ(form->pgbTotal->value(), 100);
    // After the job the window is idle again, still shown, and jobChildren lists nothing left
    // over.
    expectIdleWindow(*form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(jobChildren().isEmpty()) << jobChildren().join(' ').toStdString();
}

// With overwrite off and rename on, an existing target makes the job write under a numbered name.
// Two runs give joined_1 and then joined_2, so each run looks for the first name that is still
// free and never reuses a name it wrote earlier.
TEST_F(MainJobTest, RenameWritesUnderTheFirstFreeNameAndKeepsTheEarlierFile) {
    Settings settings;
    settings.overwrite = false;
    settings.rename = true;
    // Opening the folder is off, so the shell must stay untouched after both runs.
    settings.openDir = false;
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")},
                            settings);
    // Small frames; the probe below expects 160x120.
    smallFrames(*form);
    const QString earlier = path("out/joined.avi");
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the earlier file");
    }
    form->edtOutputFile->setText(earlier);

    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    EXPECT_EQ(outFiles(), QStringList({"joined.avi", "joined_1.avi"}));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    EXPECT_EQ(outFiles(), QStringList({"joined.avi", "joined_1.avi", "joined_2.avi"}));

    EXPECT_EQ(shownMessages(), QStringList(2, "Complete (Information)"))
        << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    // The field keeps the name that was typed; the numbered name is not written back into it.
    EXPECT_EQ(form->edtOutputFile->text(), earlier);
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The earlier file keeps its exact bytes through both runs.
    EXPECT_EQ(file.readAll(), QByteArray("the earlier file"));
    for (const char *name : {"out/joined_1.avi", "out/joined_2.avi"}) {
        SCOPED_TRACE(name);
        const ProbedOutput probed = probeOutput(path(name));
        EXPECT_TRUE(probed.formats.contains("avi"));
        EXPECT_EQ(probed.width, 160);
        EXPECT_EQ(probed.height, 120);
        // Two 1 s clips give 2 s.
        EXPECT_NEAR(probed.duration, 2, 0.3);
    }
}

// One closing action to test. exit and turnOff go straight into the Settings; onePass defaults to
// false, so the first three rows use the default mode.
struct ClosingActionCase {
    const char *name;
    bool exit;
    bool turnOff;
    bool onePass = false;
};

// Lets gtest print a case by its name in failure output instead of as raw bytes.
std::ostream &operator<<(std::ostream &os, const ClosingActionCase &c) {
    return os << c.name;
}

class MainJobClosingActionTest : public MainJobTest,
                                 public ::testing::WithParamInterface<ClosingActionCase> {};

// After a successful job with a closing action the window is hidden, no message is shown and the
// folder is not opened.
TEST_P(MainJobClosingActionTest, ClosesTheWindowAfterASuccessfulJob) {
    const ClosingActionCase &c = GetParam();
    Settings settings;
    settings.exit = c.exit;
    settings.turnOff = c.turnOff;
    settings.onePass = c.onePass;
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")},
                            settings);
    smallFrames(*form);
    form->edtOutputFile->setText(path("out/joined.avi"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(m_fakes.dialogs->messages.empty()) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    // A power-off is asked for exactly once when turnOff is set, and never otherwise.
    EXPECT_EQ(m_fakes.power->powerOffs, c.turnOff ? 1 : 0);
    EXPECT_EQ(outFiles(), QStringList{"joined.avi"});
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    // The two 1 s clips joined give 2 s.
    EXPECT_NEAR(probeOutput(path("out/joined.avi")).duration, 1 + 1, 0.3);
    // The window closed as a close does: what it shows is saved for the next start.
    EXPECT_EQ(platform::ini::readString(m_app.preferences(), "Main", "Output File", ""),
              path("out/joined.avi"));
}

// Turning off wins over Exit, and both win over the success message, in either mode.
const ClosingActionCase kClosingActions[] = {
    {"Exit", true, false},
    {"TurnOff", false, true},
    {"Both", true, true},
    {"ExitOnePass", true, false, true},
    {"TurnOffOnePass", false, true, true},
};
// Test names take the case's name, for example
// Table/MainJobClosingActionTest.ClosesTheWindowAfterASuccessfulJob/Exit.
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobClosingActionTest,
                         ::testing::ValuesIn(kClosingActions),
                         [](const auto &info) { return std::string(info.param.name); });

// The answer is queued for the overwrite question before Start is pressed.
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
    // Picks which branch of the expectations below applies.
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
    // Typed without an extension; the window adds ".avi", and the resulting name is the file
    // created just above, which raises the question.
    form->edtOutputFile->setText(path("out/joined"));
    // Queued before Start, so the first question the dialogs are asked receives this answer.
    m_fakes.dialogs->answers.push_back(GetParam().answer);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    // The field now shows the name with the profile's extension added.
    EXPECT_EQ(form->edtOutputFile->text(), existing);
    ASSERT_FALSE(m_fakes.dialogs->messages.empty());
    const fake::Message &question = m_fakes.dialogs->messages[0];
    EXPECT_EQ(question.caption, "File Exists");
    EXPECT_EQ(question.icon, Icon::Question);
    EXPECT_EQ(question.buttons, platform::Dialogs::Buttons::YesNo);
    EXPECT_EQ(outFiles(), QStringList{"joined.avi"});
    // Yes: the question, then the success message, two messages in all, and the file is replaced
    // by a real AVI.
    if (yes) {
        ASSERT_EQ(m_fakes.dialogs->messages.size(), 2u);
        EXPECT_EQ(shownMessages().at(1), "Complete (Information)");
        EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
        EXPECT_TRUE(probeOutput(existing).formats.contains("avi"));
    } else {
        // No: only the question. The rows stay OK, the old bytes stay, the temp folder is never
        // made, and focus goes to the output field.
        EXPECT_EQ(m_fakes.dialogs->messages.size(), 1u);
        EXPECT_EQ(statuses(*form), QStringList(2, status::OK));
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("the earlier file"));
        EXPECT_FALSE(QDir(path("temp")).exists()) << "nothing of the job has begun";
        EXPECT_EQ(form->focusWidget(), form->edtOutputFile) << "to type another name";
    }
    expectIdleWindow(*form);
}

// Both answers are run, No first, each in a fresh fixture.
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
    // Exit is on, so a successful job closes the program's windows.
    Settings settings;
    settings.exit = true;
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")},
                            settings);
    smallFrames(*form);
    form->edtOutputFile->setText(path("out/joined.avi"));
    Watcher about([&] {
        if (form->ltvTask->topLevelItem(1)->text(kStatusColumn) != status::Converting)
            return false;
        // The About box is opened while the second row converts, and the job goes on behind it.
        QTest::mouseClick(form->tbtnAbout, Qt::LeftButton);
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_TRUE(about.fired());
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    // Every top-level widget, the main window and the About box included, must be hidden;
    // className names any window left shown.
    for (const QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
}

// --- Stop and close -----------------------------------------------------------------------------

struct StopCase {
    const char *name;
    bool duringJoining;  // otherwise during the second row's conversion
    bool closeWindow;    // the window's close button instead of Stop
    QStringList statuses;
};

std::ostream &operator<<(std::ostream &os, const StopCase &c) {
    return os << c.name;
}

class MainJobStopTest : public MainJobTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(MainJobStopTest, EndsTheJobWithItsStatusesFilesAndMessage) {
    // Each case gives the moment to stop, the way to stop, and the statuses expected afterwards.
    const StopCase &c = GetParam();
    // The long clip last, so that the joining runs long enough to be stopped in the middle.
    auto form = startWindow("AVI (MPEG-4 and MP3)",
                            {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"), clip("long.mp4")});
    smallFrames(*form);
    const QString output = path("out/joined.avi");
    form->edtOutputFile->setText(output);

    // Stopping in the joining waits until the title shows joining and joiningWrites() is true, so
    // the stop lands after the joining has begun writing. Otherwise it waits for the second row to
    // be converting.
    Watcher stopper([&] {
        const bool now =
            c.duringJoining
                ? form->labProcessTitle->text() == kJoiningTitle && joiningWrites()
                : form->ltvTask->topLevelItem(1)->text(kStatusColumn) == status::Converting;
        if (!now)
            return false;
        // Closing the window ends the job too; below, the window must then be hidden rather than
        // idle.
        if (c.closeWindow)
            form->close();
        else
            QTest::mouseClick(form->tbtnStop, Qt::LeftButton);
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_TRUE(stopper.fired());

    // Stopped in the second row, the first row waits for joining, the second shows Stop and the
    // third is untouched; stopped in the joining, all three rows show Stop.
    EXPECT_EQ(statuses(*form), c.statuses);
    // A stop is reported as a cancel, with no error.
    EXPECT_EQ(shownMessages(), QStringList{"Cancel (Information)"})
        << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    // Nothing at the target, nothing hidden beside it.
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    EXPECT_TRUE(jobChildren().isEmpty()) << jobChildren().join(' ').toStdString();
    // After a close the window is gone; after Stop it stays shown and becomes idle again.
    if (c.closeWindow) {
        EXPECT_FALSE(form->isVisible());
    } else {
        EXPECT_TRUE(form->isVisible());
        expectIdleWindow(*form);
    }
}

// Shared by both second-row cases and by the restart test below.
const QStringList kStoppedInSecondRow = {status::WaitingForJoining, status::Stop, status::OK};

const StopCase kStopCases[] = {
    {"StopInTheSecondRow", false, false, kStoppedInSecondRow},
    {"StopInTheJoining", true, false, QStringList(3, status::Stop)},
    {"CloseInTheSecondRow", false, true, kStoppedInSecondRow},
    {"CloseInTheJoining", true, true, QStringList(3, status::Stop)},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobStopTest,
                         ::testing::ValuesIn(kStopCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A second Start after a stop runs the whole job again, so the messages come in order: Cancel,
// then Complete.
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
        ASSERT_NO_FATAL_FAILURE(pressStart(*form));
        ASSERT_TRUE(stopper.fired());
    }
    ASSERT_EQ(statuses(*form), kStoppedInSecondRow);

    // Every row converts again, the stopped row included, and all three end Complete.
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    EXPECT_EQ(shownMessages(), QStringList({"Cancel (Information)", "Complete (Information)"}))
        << messageTexts().join('\n').toStdString();
    EXPECT_EQ(statuses(*form), QStringList(3, status::Complete));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    // The full 3.5 s, so no row was left out of the second run.
    EXPECT_NEAR(probeOutput(output).duration, 1.5 + 1 + 1, 0.3);
    expectIdleWindow(*form);
}

// --- Failures -----------------------------------------------------------------------------------

TEST_F(MainJobTest, AnInputTheEncoderCannotReadEndsInError) {
    // A video when added, no video any more when the job reaches it.
    const QString spoiled = path("spoiled.mov");
    // A copy, so that the shared clip stays whole; it is spoiled only after the window has added
    // it as a video.
    ASSERT_TRUE(QFile::copy(clip("mpeg4_pcm.mov"), spoiled));
    auto form =
        startWindow("AVI (MPEG-4 and MP3)", {clip("h264_aac.mp4"), spoiled, clip("mpeg2_mp2.mpg")});
    smallFrames(*form);
    {
        QFile file(spoiled);
        // Makes the copy writable whatever permissions it brought along, so the truncate below can
        // open it.
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 bytes of 'x' replace the content, so the encoder finds no video when the job
        // reaches this row.
        file.write(QByteArray(4096, 'x'));
    }
    form->edtOutputFile->setText(path("out/joined.avi"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    // The job stops at the failing row: the first row is converted and waits, the second shows
    // Error, the third stays OK.
    EXPECT_EQ(statuses(*form), QStringList({status::WaitingForJoining, status::Error, status::OK}));
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    const fake::Message &m = m_fakes.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Error");
    EXPECT_EQ(m.icon, Icon::Critical);
    // The row's file as the window lists it.
    EXPECT_TRUE(m.text.contains("'" + spoiled + "'")) << m.text.toStdString();
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    expectIdleWindow(*form);
}

// An MPEG program stream whose stamps jump an hour in the middle: its container, and the probe
// that believes it, say an hour. Its row soon shows the 3 s that it plays, as the encoder judges
// them, and the job plans its bars, its time and its space by them.
TEST_F(MainJobTest, AClipWhoseStampsJumpIsListedAndJoinedAsLongAsItPlays) {
    // The clip with the jumping stamps comes first, so its row length decides the first wait
    // below.
    auto form =
        startWindow("AVI (MPEG-4 and MP3)", {clip("stamps_jump.mpg"), clip("h264_aac.mp4")});
    smallFrames(*form);
    // Reads a row's length from the list's item data; -1 while no length is known yet, so the wait
    // keeps polling.
    const auto playTime = [&](int row) {
        ltvItemData data;
        GetItemData(form->ltvTask, row, fldLength, data);
        return data.LengthSeconds.value_or(-1);
    };
    // Waits up to 20 s for the first row to read 3 s, within half a second, in place of the hour
    // the container claims.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(playTime(0) - 3) < 0.5; }, 20000))
        << playTime(0);
    EXPECT_NEAR(playTime(1), 1.5, 0.1) << "the other clip's play time stands";

    form->edtOutputFile->setText(path("out/joined.avi"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    EXPECT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    // 3 s plus 1.5 s, with a wider tolerance of 0.5 s.
    EXPECT_NEAR(probeOutput(path("out/joined.avi")).duration, 3 + 1.5, 0.5);
    // The total bar, planned by play time, ends at 100 after the job.
    EXPECT_EQ(form->pgbTotal->value(), 100);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

// The encoder is removed only after the window has started, so only Start runs into its absence.
TEST_F(MainJobTest, AMissingEncoderAsksForAReinstall) {
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")});
    ASSERT_TRUE(QFile::remove(encoderPath()));
    form->edtOutputFile->setText(path("out/joined.avi"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    // One message with the program's name as caption and no icon, and no output is made.
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    const fake::Message &m = m_fakes.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Splicora");
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(statuses(*form), QStringList({status::Converting, status::OK}));
    EXPECT_TRUE(outFiles().isEmpty());
    expectIdleWindow(*form);
}

// Where the disk fills up, and the statuses expected afterwards.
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
    // Writes an encoder script in its place that fails writing in the named phase, as a full disk
    // would.
    ASSERT_TRUE(writeFullDiskEncoder(encoderPath(), kEncoder, c.phase, 20));
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("h264_aac.mp4"), clip("mpeg2_mp2.mpg")});
    smallFrames(*form);
    const QString output = path("out/joined.avi");
    form->edtOutputFile->setText(output);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    // Decides which written file the error message must name.
    const bool conversion = QLatin1String(c.phase) == "conversion";
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u) << messageTexts().join('\n').toStdString();
    const fake::Message &m = m_fakes.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Error");
    EXPECT_EQ(m.icon, Icon::Critical);
    // The file that could not be written: in the job's own folder inside the temp folder from
    // the preferences, or hidden beside the output file from the window's field.
    const QString jobId = QStringLiteral("splicora-[0-9]+-[0-9a-f]{8}");
    // The literal parts are escaped and the job id stays a pattern. Conversion: temp/<job
    // id>/0.avi. Joining: out/.joined.avi.<job id>.partial.avi beside the output.
    const QString written =
        conversion
            ? QRegularExpression::escape(path("temp/")) + jobId + "/0\\.avi"
            : QRegularExpression::escape(path("out/.joined.avi.")) + jobId + "\\.partial\\.avi";
    // The path must appear inside single quotes in the message.
    EXPECT_TRUE(QRegularExpression("'" + written + "'").match(m.text).hasMatch())
        << m.text.toStdString();
    // A failed conversion marks its row Error and leaves the next row OK; a failed joining marks
    // both rows Error.
    EXPECT_EQ(statuses(*form), c.statuses);
    // Neither the temp folder nor the output folder keeps anything, the hidden partial file
    // included.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    expectIdleWindow(*form);
}

const FullDiskCase kFullDisks[] = {
    {"conversion", {status::Error, status::OK}},
    {"joining", {"Error", "Error"}},
};
INSTANTIATE_TEST_SUITE_P(Phases,
                         MainJobFullDiskTest,
                         ::testing::ValuesIn(kFullDisks),
                         [](const auto &info) { return std::string(info.param.phase); });

// --- The user's files ----------------------------------------------------------------------------

enum class Ending { Complete, StopInTheConversion, StopInTheJoining, FailureInTheJoining };

// How the job ends around the user's own files.
struct UserFilesCase {
    const char *name;
    Ending ending;
};

std::ostream &operator<<(std::ostream &os, const UserFilesCase &c) {
    return os << c.name;
}

// Gives "<missing>" when the file cannot be opened, so a deleted file fails the byte comparison
// with readable output.
QByteArray readBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class MainJobUserFilesTest : public MainJobTest,
                             public ::testing::WithParamInterface<UserFilesCase> {};

// The temp folder is the user's too: files named as the job's intermediates once were, hidden
// files and folders stay byte for byte however the job ends. So does an earlier output until a
// complete result replaces it.
TEST_P(MainJobUserFilesTest, SurviveByteForByte) {
    const UserFilesCase &c = GetParam();
    // A subfolder in the temp folder, for the nested file below.
    ASSERT_TRUE(QDir().mkpath(path("temp/folder")));
    // The user's files: names like the job's intermediates, a hidden file, a nested file and a
    // "lock". The explicit length of 11 keeps the embedded NUL byte; without it the bytes would
    // stop at the NUL.
    const std::map<QString, QByteArray> mine = {
        {"0.avi", QByteArray("mine \0 zero", 11)},
        {"1.avi", "also mine"},
        {"2.avi", "and this"},
        {".hidden", "hidden"},
        {"folder/0.avi", "deeper"},
        {"lock", "not a lock"},
    };
    for (const auto &[name, bytes] : mine) {
        QFile file(path("temp/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An earlier output at the target, which only a complete job may replace.
    const QByteArray earlier("the earlier output");
    {
        QFile file(path("out/joined.avi"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    // A failure in the joining comes from the encoder script that fills the disk while joining.
    if (c.ending == Ending::FailureInTheJoining) {
        ASSERT_TRUE(QFile::remove(encoderPath()));
        ASSERT_TRUE(writeFullDiskEncoder(encoderPath(), kEncoder, "joining", 20));
    }
    // The long clip goes last only when stopping in the joining, so the joining lasts long enough
    // to be stopped.
    const bool joiningLast = c.ending == Ending::StopInTheJoining;
    auto form =
        startWindow("AVI (MPEG-4 and MP3)", {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"),
                                             clip(joiningLast ? "long.mp4" : "mpeg2_mp2.mpg")});
    smallFrames(*form);
    form->edtOutputFile->setText(path("out/joined.avi"));
    // Clicks Stop at the moment the case asks for and reports whether it did; for Complete and for
    // the failure it never fires.
    Watcher stopper([&] {
        const bool now =
            c.ending == Ending::StopInTheConversion
                ? form->ltvTask->topLevelItem(1)->text(kStatusColumn) == status::Converting
                : c.ending == Ending::StopInTheJoining &&
                      form->labProcessTitle->text() == kJoiningTitle && joiningWrites();
        if (now)
            QTest::mouseClick(form->tbtnStop, Qt::LeftButton);
        return now;
    });
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    // The stopper must have fired in exactly the two stopping endings.
    const bool stops =
        c.ending == Ending::StopInTheConversion || c.ending == Ending::StopInTheJoining;
    EXPECT_EQ(stopper.fired(), stops);
    // Exactly one message, whichever way the job ended.
    EXPECT_EQ(shownMessages().size(), 1) << messageTexts().join('\n').toStdString();

    // The expected listing: the top-level names from the map plus "folder", sorted; the nested
    // file lives under "folder".
    QStringList names;
    for (const auto &entry : mine)
        if (!entry.first.contains('/'))
            names.append(entry.first);
    names.append("folder");
    names.sort();
    EXPECT_EQ(tempFiles(), names);
    // Every file, the nested one included, keeps its exact bytes.
    for (const auto &[name, bytes] : mine)
        EXPECT_EQ(readBytes(path("temp/" + name)), bytes) << name.toStdString();
    EXPECT_EQ(outFiles(), QStringList{"joined.avi"});
    // Only a complete job replaces the earlier output, with the 3.5 s result; every other ending
    // leaves its bytes untouched.
    if (c.ending == Ending::Complete)
        EXPECT_NEAR(probeOutput(path("out/joined.avi")).duration, 1.5 + 1 + 1, 0.3);
    else
        EXPECT_EQ(readBytes(path("out/joined.avi")), earlier);
}

const UserFilesCase kUserFilesCases[] = {
    {"Complete", Ending::Complete},
    {"StopInTheConversion", Ending::StopInTheConversion},
    {"StopInTheJoining", Ending::StopInTheJoining},
    {"FailureInTheJoining", Ending::FailureInTheJoining},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobUserFilesTest,
                         ::testing::ValuesIn(kUserFilesCases),
                         [](const auto &info) { return std::string(info.param.name); });
// --- Start's folder checks
// -------------------------------------------------------------------------

struct FolderRefusalCase {
    const char *name;
    QString outputFolder;  // "@" stands for the test's folder
    qint64 freeMegabytes;  // the output folder's free space; below 0 the disk's own
    QString caption;
};

std::ostream &operator<<(std::ostream &os, const FolderRefusalCase &c) {
    return os << c.name;
}

class MainJobFolderRefusalTest : public MainJobTest,
                                 public ::testing::WithParamInterface<FolderRefusalCase> {};

// An output folder that cannot take the joined file is refused when Start is pressed, before the
// encoder runs even once: the encoder here is a stand-in that notes each start of a job's run
// (not the rows' picture runs, which the window makes beside it) and runs the real one.
TEST_P(MainJobFolderRefusalTest, IsRefusedBeforeAnyConversion) {
    // Each run of the job is recorded before the check, so the test can see whether any encoder
    // ran.
    const FolderRefusalCase &c = GetParam();
    const QString started = path("encoder started");
    ASSERT_TRUE(QFile::remove(encoderPath()));
    {
        QFile script(encoderPath());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Runs with -picture, -keyframe, -length or -questions do nothing extra; any other run
        // appends a line to the started file, then execs the real encoder with the same arguments.
        // Padding " $* " with spaces lets an option match as a whole word at the start or end.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "case \" $* \" in\n"
                                    "*\" -picture \"*|*\" -keyframe \"*|*\" -length \"*|*\" -questions \"*) ;;\n"
                                    "*) echo >> '%1' ;;\nesac\nexec '%2' \"$@\"\n")
                         .arg(started, kEncoder)
                         .toUtf8());
        // Without the execute bit the window could not run the script.
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")});
    smallFrames(*form);
    // "@/out" becomes the out folder inside the test's folder.
    const QString folder = QString(c.outputFolder).replace("@", m_dir.path());
    // Below 0 the disk's real space is used; otherwise storage reports megabytes times 1024 times
    // 1024 bytes, so 1 gives 1048576.
    if (c.freeMegabytes >= 0)
        m_fakes.storage->setFree(folder, c.freeMegabytes * 1024 * 1024);
    const QString output = folder + "/joined.avi";
    form->edtOutputFile->setText(output);
    // Focus starts on the list, so the check below proves that Start moved it to the output field.
    form->ltvTask->setFocus();
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    // One warning whose caption comes from the case.
    EXPECT_EQ(shownMessages(), QStringList{c.caption + " (Warning)"})
        << messageTexts().join('\n').toStdString();
    // Guarded, so that indexing never runs on an empty list when the check above has already
    // failed.
    if (!m_fakes.dialogs->messages.empty()) {
        EXPECT_TRUE(m_fakes.dialogs->messages[0].text.contains(folder + "/"));
    }
    EXPECT_EQ(form->focusWidget(), form->edtOutputFile) << "to choose another folder";
    EXPECT_FALSE(QFile::exists(started)) << "no encoder ran";
    EXPECT_EQ(statuses(*form), QStringList(2, status::OK));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(output));
    expectIdleWindow(*form);

    // With a folder that takes the file the same window joins: the stand-in notes its runs.
    m_fakes.dialogs->messages.clear();
    m_fakes.storage->volumes.clear();
    form->edtOutputFile->setText(path("out/joined.avi"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    // The same window, with a folder that takes the file, now completes, and the encoder runs.
    EXPECT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(started));
    EXPECT_TRUE(QFile::exists(path("out/joined.avi")));
}

const FolderRefusalCase kFolderRefusals[] = {
    // Root may create a file in any folder of a disk, but not in the kernel's /proc.
    {"no file can be made", "/proc", -1, "Output folder cannot be written"},
    {"too little free space", "@/out", 1, "Not enough free space"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobFolderRefusalTest,
                         ::testing::ValuesIn(kFolderRefusals),
                         [](const auto &info) {
                             // Spaces are replaced so the case name gives a valid test name, for
                             // example too_little_free_space.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace

namespace {

using namespace mainjob;

// The progress area takes the output area's place and gives it back: the window keeps its size
// through the job and after it, at every step.
TEST_F(MainJobTest, AJobLeavesTheWindowItsSize) {
    // Two clips, small frames; the window's size is taken before Start.
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov")});
    smallFrames(*form);
    form->edtOutputFile->setText(path("out/joined.avi"));
    const QSize before = form->size();
    QStringList sizes;
    // Notes up to five sizes that differ from the first one, and always returns false so it
    // samples through the whole job.
    Watcher watcher([&] {
        if (form->size() != before && sizes.size() < 5)
            sizes.append(QString("%1x%2").arg(form->width()).arg(form->height()));
        return false;
    });
    // The job must end Complete before the sizes are judged.
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_EQ(statuses(*form), QStringList(2, status::Complete));
    EXPECT_TRUE(sizes.isEmpty()) << sizes.join(' ').toStdString();
    EXPECT_EQ(form->width(), before.width());
    EXPECT_EQ(form->height(), before.height());
    // The minimum width must still allow the original width, so the window could keep its size.
    EXPECT_LE(form->minimumWidth(), before.width());
}

}  // namespace
