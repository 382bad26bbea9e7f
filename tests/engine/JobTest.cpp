/*
 * Drives engine::Job against a scripted encoder and a fake platform inside a fresh temporary
 * folder, checking row statuses, progress bars, messages and the files left in the temp and output
 * folders. JobTest builds three rows of 10, 20 and 10 seconds and a set of inputs. Each test fills
 * m_encoder.runs with one EncoderRun per expected encoder start, in start order, then calls Start.
 * Start returns only after the job has ended, so the checks follow it directly. Actions inserted
 * into a run's steps, and m_onPump, which the job's pump calls, are how a test looks at or acts on
 * the job while it runs.
 */
#include "engine/Job.h"

#include "../common/ClipFacts.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "ScriptedJob.h"
#include "base/RowStatus.h"
#include "tasks/ItemData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

namespace {

using engine::OverwritePolicy;
using Icon = platform::Dialogs::Icon;
using Button = platform::Dialogs::Button;
using namespace scripted;

// Returns "<missing>" when the file cannot be opened, so a missing output fails a comparison with
// a readable value instead of an empty array that would equal an empty file.
QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// ASSERT_TRUE in this void helper only returns from the helper, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test when the file cannot be created.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Three rows, a temp folder and an output folder in a fresh folder; the encoder scripted.
class JobTest : public testing::Test {
protected:
    // Makes app and out but not temp: the job creates its own temp folder, and the refusal tests
    // check that it stays absent. The row lengths of 10, 20 and 10 seconds, 40 in all, are the
    // numbers the bar traces below divide by.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("app");
        QDir(m_dir.path()).mkpath("out");
        m_view.rows = {
            {"/videos/first clip.mp4", 10}, {"/videos/second.avi", 20}, {"/videos/third.mov", 10}};
        m_inputs.output.conversionSize = {"320:240"};
        m_inputs.output.frameSize = {"320:240"};
        m_inputs.output.audioEncoder = profiles::AudioEncoder::Pcm;
        m_inputs.tempFolder = path("temp");
        m_inputs.defaultTempFolder = path("app/temp/");
        m_inputs.encoderPath = path("app/asapi.dll");
        m_inputs.outputFile = output();
        m_inputs.outputExt = ".avi";
        m_inputs.overwrite = OverwritePolicy::Overwrite;
        // Every pump call is counted and then handed to m_onPump when one is set, so a test can
        // watch the event loop or press Stop at a chosen status.
        m_job.setPump([this] {
            ++m_pumps;
            if (m_onPump)
                m_onPump();
        });
    }

    // Joins a name onto the test's fresh folder; every folder and file in these tests lives under
    // it.
    QString path(const QString &name) const { return m_dir.path() + "/" + name; }
    // The job's work folder, as its first run was told to write in it.
    QString workFolder() const {
        // In two phases the first start is row 0's conversion, whose output lies in the job's work
        // folder, so that file's folder is the work folder. Before any run this returns an empty
        // string.
        return m_encoder.log.starts.empty()
                   ? QString()
                   : QFileInfo(outputOf(m_encoder.log.starts[0].arguments)).path();
    }
    // For example, row 1's intermediate is <work folder>/1.avi, the name the conversion and
    // joining commands are checked against.
    QString temp(int row) const { return workFolder() + QStringLiteral("/%1.avi").arg(row); }
    QString output() const { return path("out/movie.avi"); }
    // Everything in the folder, folders and hidden files too.
    QStringList entries(const QString &folder) const {
        // Hidden entries are included because partial outputs are written under names that begin
        // with a dot. NoDotAndDotDot lets an empty folder give an empty list.
        return QDir(path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QStringList tempFiles() const { return entries("temp"); }
    QStringList outFiles() const { return entries("out"); }
    // The texts of every message the fake dialogs were asked to show, in order.
    QStringList messageTexts() const { return m_platform.dialogs->messageTexts(); }
    // Every row converted, then the joining run: the usual scripted job.
    void scriptWholeJob() {
        // Runs 0 to 2 convert the rows, each printing half its row's length (5 of 10, 10 of 20, 5
        // of 10). Run 3 is the joining, printing 20 and then 40 of the 40 seconds.
        m_encoder.runs = {runThrough({5}), runThrough({10}), runThrough({5}), runThrough({20, 40})};
    }
    // Both counters in the scripted encoder's log must stay zero after a job, however it ended.
    void expectEveryProcessEnded() {
        EXPECT_EQ(m_encoder.log.waitsBeforeKill, 0);
        EXPECT_EQ(m_encoder.log.neverWaited, 0);
    }
    // The look of the window after a job that did not complete.
    void expectEndedWithoutSuccess() {
        EXPECT_FALSE(m_job.clock().running());
        EXPECT_FALSE(m_view.progressShown);
        EXPECT_TRUE(m_view.controlsEnabled);
        EXPECT_FALSE(m_job.active());
        EXPECT_EQ(m_platform.power->powerOffs, 0);
        EXPECT_TRUE(m_platform.shell->opened.isEmpty());
        EXPECT_FALSE(messageTexts().contains("The joining is completed successfully."));
        EXPECT_EQ(m_view.closes, 0);
        expectEveryProcessEnded();
    }

    QTemporaryDir m_dir;
    fake::Platform m_platform;
    Encoder m_encoder;
    View m_view;
    // Declared after m_encoder and m_view because members are built in declaration order, and the
    // job is constructed from both.
    engine::Job m_job{m_view, m_encoder.factory()};
    engine::JobInputs m_inputs;
    // Counts pump calls; TheFirstChunkOfARunCountsAndSilenceIsNoChunk uses it to show that events
    // are handled while the encoder is silent.
    int m_pumps = 0;
    // Null unless a test sets it. JobStop clears it before its second Start, so the hook does not
    // stop that job too.
    std::function<void()> m_onPump;
};

TEST_F(JobTest, AWholeJobConvertsEveryRowThenJoinsThemInListOrder) {
    scriptWholeJob();
    m_inputs.openFolder = true;
    ASSERT_TRUE(m_job.Start(m_inputs));

    // Three conversions, one per row, and then one joining.
    ASSERT_EQ(m_encoder.log.starts.size(), 4u);
    // A folder of the job's own in the temp folder, named by this process and a random part.
    const QFileInfo work(workFolder());
    EXPECT_EQ(work.path(), path("temp"));
    const QString jobId = work.fileName();
    // The job folder's name is a fixed prefix, this process's id and eight hex digits. The same id
    // reappears in the partial output's name below.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^splicora-%1-[0-9a-f]{8}$").arg(getpid()))
                    .match(jobId)
                    .hasMatch())
        << jobId.toStdString();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(m_encoder.log.starts[row].program, m_inputs.encoderPath);
        // Each conversion reads its row's source and writes <work folder>/<row>.avi, with exactly
        // the arguments that ConversionCommand builds for them.
        EXPECT_EQ(
            m_encoder.log.starts[row].arguments,
            engine::ConversionCommand(m_view.rows[row].file, temp(row), "320:240", "30").arguments);
    }
    // The joining reads the intermediates in row order and writes a hidden file beside the target,
    // out/.movie.avi.<job id>.partial.avi, never the target itself.
    EXPECT_EQ(m_encoder.log.starts[3].arguments,
              engine::JoiningCommand({temp(0), temp(1), temp(2)},
                                     path("out/.movie.avi." + jobId + ".partial.avi"),
                                     profiles::RenderOutputOptions(m_inputs.output))
                  .arguments);

    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
    const std::vector<std::pair<int, QString>> rowZero{
        {0, "Converting"}, {0, "Waiting for joining"}, {0, "Joining"}, {0, "Complete"}};
    std::vector<std::pair<int, QString>> seen;
    // The status log interleaves all rows, so only row 0's entries are kept; row 0 must pass
    // through exactly these four statuses in this order.
    for (const auto &entry : m_view.statusLog)
        if (entry.first == 0)
            seen.push_back(entry);
    EXPECT_EQ(seen, rowZero);

    // The target holds the scripted run's output, and out holds only movie.avi, so the partial
    // file was renamed onto the target and nothing else remained.
    EXPECT_EQ(readFile(output()), "partial+complete");
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(outFiles(), QStringList{"movie.avi"});
    // The last chunk shown is the joining's final one, at 40 seconds.
    EXPECT_EQ(m_view.latestChunk, "Pos: 40.0s  30f ( 9%)\r");
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_platform.dialogs->messages[0].caption, "Complete");
    EXPECT_EQ(m_platform.dialogs->messages[0].text, "The joining is completed successfully.");
    EXPECT_EQ(m_platform.dialogs->messages[0].icon, Icon::Information);
    // openFolder was set, so the output's folder is opened once. The Completion table shows which
    // other choices suppress it.
    EXPECT_EQ(m_platform.shell->opened, QStringList{path("out")});
    EXPECT_EQ(m_view.currentBar, 100);
    EXPECT_EQ(m_view.totalBar, 100);
    EXPECT_EQ(m_view.totalLabel, "100%");
    EXPECT_EQ(m_view.processTitle, "Final Step: Joining all files...");
    EXPECT_FALSE(m_view.convertingFileVisible);
    // The file label is hidden once the joining runs, but it still names the last row that was
    // converted.
    EXPECT_EQ(m_view.convertingFile, "third.mov");
    EXPECT_EQ(m_job.state(), engine::jsIdle);
    EXPECT_FALSE(m_view.progressShown);
    // The controls are disabled once at Start and enabled once at the end.
    EXPECT_EQ(m_view.disables, 1);
    EXPECT_EQ(m_view.enables, 1);
    EXPECT_FALSE(m_job.clock().running());
    EXPECT_EQ(m_platform.power->powerOffs, 0);
    EXPECT_EQ(m_view.closes, 0);
    expectEveryProcessEnded();
}

TEST_F(JobTest, ProgressFollowsThePositionsThatAreParsed) {
    // Row lengths 10, 20, 10; total 40. The conversion takes the total bar to 50, the joining on
    // to 100, and the joining's bar never goes back.
    m_encoder.runs = {runThrough({5}), runThrough({10}), runThrough({5, 10}),
                      runThrough({20, 10, 30})};
    ASSERT_TRUE(m_job.Start(m_inputs));
    const std::vector<int> expected{0,           // preparing
                                    6,           // row 0 at 5 of 10: (5 / 40) * 50 = 6.25
                                    25,          // row 1 at 10 of 20: 20 / 40 * 50
                                    44, 50,      // row 2 at 5, then 10
                                    75, 75, 88,  // joining at 20, 10 (ignored), 30
                                    100};
    // totalBars records every value that was set, repeats included. The conversion maps onto 0 to
    // 50: row 2 at 5 is (30 + 5) / 40 * 50 = 43.75, so 44. The joining maps onto 50 to 100: 20
    // gives 75, 10 is behind and leaves 75, and 30 gives 87.5, so 88. Halves go to the even
    // neighbour.
    EXPECT_EQ(m_view.totalBars, expected);
    // The current bar starts again with each row but the last, whose value stands until the
    // joining's first position.
    const std::vector<int> current{0, 50, 0, 50, 0, 50, 100, 50, 50, 75, 100};
    // Traced: 0 while preparing; row 0 at 5 of 10 gives 50; row 1 restarts at 0, then 10 of 20
    // gives 50; row 2 restarts at 0, then gives 50 and 100. The joining at 20 of 40 gives 50, 10
    // is behind so 50 again, 30 gives 75, and the end sets 100.
    EXPECT_EQ(m_view.currentBars, current);
}

// Runs under the environment's locale and again under a German one (see CMakeLists.txt): the
// encoder prints a dot in every locale, and a comma is no number.
TEST_F(JobTest, PositionsAreReadWithADotInEveryLocale) {
    EncoderRun first = runThrough({});
    // Inserted before end() - 1, the run's last step, which is its exit, so the position is
    // printed while the run is still going.
    first.steps.insert(first.steps.end() - 1, chunk("Pos: 2,5s\r"));
    EncoderRun second = runThrough({});
    second.steps.insert(second.steps.end() - 1, chunk("Pos: 2.5s\r"));
    m_encoder.runs = {first, second};
    ASSERT_TRUE(m_job.Start(m_inputs));
    // Row 0's position is no number, so its bar is set from 0; row 1 (20 s) goes to
    // 2.5 / 20 = 12.5 %, an exact half, so 12.
    EXPECT_EQ(m_view.currentBars, (std::vector<int>{0, 0, 0, 12, 0, 100}))
        << "system decimal point " << QLocale::system().decimalPoint().toStdString();
}

// A row whose encoder reports more than the row's length takes the total bar further than the
// next row starts from; the bar stays where it got to.
TEST_F(JobTest, TheTotalBarNeverGoesBack) {
    // Row lengths 10, 20, 10; total 40. Row 0 reports 16 s: (16 / 40) * 50 = 20; row 1 then
    // starts from (10 + 0) / 40 * 50 = 12.5.
    m_encoder.runs = {runThrough({16}), runThrough({0, 12}), runThrough({}), runThrough({})};
    ASSERT_TRUE(m_job.Start(m_inputs));
    const std::vector<int> &bars = m_view.totalBars;
    ASSERT_GE(bars.size(), 3u);
    EXPECT_EQ(bars.at(1), 20);
    // Row 1 at 0 would give 12.5, and at 12 it gives (10 + 12) / 40 * 50 = 27.5. The bar must hold
    // at 20 rather than drop to the first, so the whole sequence is sorted.
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end())) << ::testing::PrintToString(bars);
    EXPECT_EQ(bars.back(), 100);
}

TEST_F(JobTest, APositionLeftByOneRowMovesTheNextWhenItPrintsNone) {
    EncoderRun second;
    // This chunk has no "Pos:" field, so row 1 gets no position of its own.
    second.steps.push_back(chunk("no position in this line\r"));
    second.steps.push_back(exitWith(0));
    m_encoder.runs = {runThrough({10}), second};
    ASSERT_TRUE(m_job.Start(m_inputs));
    // Row 1 (20 s) takes the 10 s that row 0 printed last: 50 %, and (10 + 10) / 40 of half.
    EXPECT_EQ(m_view.currentBars.at(3), 50);
    EXPECT_EQ(m_view.totalBars.at(2), 25);
}

TEST_F(JobTest, TheConversionPreparesTheWindowBeforeTheFirstRun) {
    // Seeded with "old" so that the check inside the first run proves Start cleared both labels.
    m_view.elapsed = m_view.remaining = "old";
    EncoderRun first = runThrough({});
    // Inserted at begin(), the action runs inside the first run before its first chunk, when only
    // the preparation has touched the window.
    first.steps.insert(first.steps.begin(), action([this] {
                           EXPECT_EQ(m_view.processTitle, "Prepare (Converting):");
                           EXPECT_TRUE(m_view.convertingFileVisible);
                           EXPECT_EQ(m_view.convertingFile, "first clip.mp4");
                           EXPECT_EQ(m_view.currentLabel, "0%");
                           EXPECT_EQ(m_view.totalLabel, "0%");
                           EXPECT_EQ(m_view.elapsed, "");
                           EXPECT_EQ(m_view.remaining, "");
                           EXPECT_TRUE(m_view.progressShown);
                           EXPECT_FALSE(m_view.controlsEnabled);
                           EXPECT_EQ(m_job.state(), engine::jsRunning);
                           EXPECT_EQ(m_view.statuses(), QStringList({"Converting", "OK", "OK"}));
                       }));
    m_encoder.runs = {first};
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
}

// Our encoder prints no banner: its first chunk moves the bars. A silence is no chunk.
TEST_F(JobTest, TheFirstChunkOfARunCountsAndSilenceIsNoChunk) {
    EncoderRun silent;
    // Fifty silent steps come before the only chunk. The pump count of at least 50 at the end
    // shows the window's events are handled during each of them.
    for (int i = 0; i < 50; ++i)
        silent.steps.push_back(silence());
    silent.steps.push_back(chunk("Pos: 5.0s\r"));  // the first chunk: row 0 is 10 s long
    silent.steps.push_back(exitWith(0));
    m_encoder.runs = {silent, runThrough({}), runThrough({})};
    ASSERT_TRUE(m_job.Start(m_inputs));
    // Index 1 is that chunk's 5 of 10, right after the 0 set while preparing, so no chunk was
    // skipped or invented before it.
    EXPECT_EQ(m_view.currentBars.at(1), 50);
    EXPECT_EQ(m_view.totalBars.front(), 0);
    EXPECT_EQ(m_view.totalBars.at(1), 6) << "(5 / 40) * 50 = 6.25";
    EXPECT_GE(m_pumps, 50) << "the window's events are handled while the encoder is silent";
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
}

// Where Stop is pressed.
enum class StopAt {
    BetweenTwoChunks,     // in the second row's conversion run
    BetweenTwoRows,       // after the first row's run, before the second's
    BeforeTheJoiningRun,  // the rows show Joining; the joining run has not started
    DuringTheJoining,     // between two chunks of the joining run
    DuringTheOnePassRun,  // between two chunks of the one run
    BeforeTheOnePassRun,  // the job runs; its one run has not started
};

struct StopCase {
    const char *name;
    bool onePass;
    StopAt at;
    // Encoder starts before Stop ended the job, including the run Stop met. Between two chunks
    // that is row 0's run and row 1's, so 2.
    std::size_t runsStarted;
    bool runKilled;      // Stop came during a run and killed it, rather than waiting for its end
    bool partialAtStop;  // the hidden partial output lay beside the target when Stop came
    QStringList statuses;
    const char *message;  // the text of the Cancel message
    // Per the table, a stop during the conversion leaves jsStopRequested, while a stop during or
    // before a joining, one-pass or copy run leaves jsIdle.
    engine::TJobState stateAfter;
    bool copy = false;  // the copy profile, which runs as one pass whatever the setting
};

std::ostream &operator<<(std::ostream &os, const StopCase &c) {
    return os << c.name;
}

class JobStop : public JobTest, public testing::WithParamInterface<StopCase> {
protected:
    // Scripts the runs and presses Stop where at says.
    void scriptStop(StopAt at) {
        switch (at) {
            case StopAt::BetweenTwoChunks: {
                EncoderRun second = runThrough({2});
                // Stop comes after row 1's first position and before another chunk, so the run
                // still has output to print; the case expects it to be killed rather than read to
                // its end.
                second.steps.insert(second.steps.end() - 1, action([this] { stop(); }));
                second.steps.insert(second.steps.end() - 1, chunk("Pos: 15.0s\r"));
                m_encoder.runs = {runThrough({10}), second};
                break;
            }
            case StopAt::BetweenTwoRows:
                m_encoder.runs = {runThrough({10}), runThrough({10})};
                // Once row 0 shows Waiting for joining, its run has ended and row 1's has not
                // begun. The pump can fire several times there, which stop() allows for.
                m_onPump = [this] {
                    if (m_view.rows[0].status == status::WaitingForJoining)
                        stop();
                };
                break;
            case StopAt::BeforeTheJoiningRun:
                scriptWholeJob();
                m_onPump = [this] {
                    // The rows show Joining before the joining run starts, so Stop here meets no
                    // run, and three starts are expected.
                    if (m_view.rows[0].status == status::Joining)
                        stop();
                };
                break;
            case StopAt::DuringTheJoining:
                scriptWholeJob();
                // Inserted before the joining run's exit and after its positions, while the
                // partial output lies beside the target.
                m_encoder.runs.back().steps.insert(m_encoder.runs.back().steps.end() - 1,
                                                   action([this] { stop(); }));
                break;
            case StopAt::DuringTheOnePassRun:
                m_encoder.runs = {runThrough({5, 15, 35})};
                // begin() + 2 puts Stop after the run's first two steps, so some output comes
                // before it and some is still to come.
                m_encoder.runs[0].steps.insert(m_encoder.runs[0].steps.begin() + 2,
                                               action([this] { stop(); }));
                break;
            case StopAt::BeforeTheOnePassRun:
                m_onPump = [this] {
                    // With one pass the state is already jsRunning before the one run starts, so
                    // no encoder start is expected.
                    if (m_job.state() == engine::jsRunning)
                        stop();
                };
                break;
        }
    }
    // Stop, as often as the script presses it; the output folder as the first press found it.
    void stop() {
        // The out folder is recorded only at the first press. A pump hook that still matches can
        // press again, and that press must not replace what the first Stop found.
        if (!m_stopped)
            m_outAtStop = outFiles();
        m_stopped = true;
        // Stop is called on every press; StopActsOnlyWhileAStepRuns shows that presses after the
        // first change nothing.
        m_job.Stop();
    }

    bool m_stopped = false;
    QStringList m_outAtStop;
};

TEST_P(JobStop, CancelsTheJobAndLeavesNothingBehind) {
    const StopCase &c = GetParam();
    m_inputs.onePass = c.onePass;
    m_inputs.output.copy = c.copy;
    scriptStop(c.at);
    ASSERT_TRUE(m_job.Start(m_inputs));

    ASSERT_TRUE(m_stopped);
    EXPECT_EQ(m_encoder.log.starts.size(), c.runsStarted) << "no further run after Stop";
    // Every run is killed once its output ends; the run that Stop meets, at once as well.
    EXPECT_EQ(m_encoder.log.kills, static_cast<int>(c.runsStarted) + (c.runKilled ? 1 : 0))
        << "the run was killed, not waited for";
    EXPECT_EQ(m_view.statuses(), c.statuses);
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_platform.dialogs->messages[0].caption, "Cancel");
    EXPECT_EQ(m_platform.dialogs->messages[0].text, c.message);
    EXPECT_EQ(m_platform.dialogs->messages[0].icon, Icon::Information);
    EXPECT_EQ(m_job.state(), c.stateAfter);
    // Only stops during a joining, one-pass or copy run find the hidden partial file in out; any
    // other stop must find out empty.
    if (c.partialAtStop) {
        ASSERT_EQ(m_outAtStop.size(), 1);
        EXPECT_TRUE(m_outAtStop[0].endsWith(".partial.avi")) << m_outAtStop[0].toStdString();
    } else {
        EXPECT_TRUE(m_outAtStop.isEmpty()) << m_outAtStop.join(' ').toStdString();
    }
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(output()));
    expectEndedWithoutSuccess();

    // The next Start works.
    m_onPump = nullptr;
    m_platform.dialogs->messages.clear();
    if (c.onePass || c.copy)
        m_encoder.runs = {runThrough({40})};
    else
        scriptWholeJob();
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
    EXPECT_EQ(readFile(output()), "partial+complete");
}

// Every row shows Stop when the stop came during the joining phase or a one-pass run.
const QStringList kStopped(3, "Stop");
// Row 0's conversion finished, row 1's was stopped, and row 2 was never reached.
const QStringList kStoppedInTheSecondRow{"Waiting for joining", "Stop", "OK"};

// The copy cases leave onePass off, which shows that a copy runs as one pass regardless of that
// setting.
const StopCase kStops[] = {
    {"between two chunks", false, StopAt::BetweenTwoChunks, 2, true, false, kStoppedInTheSecondRow,
     "The Coversion is canceled.", engine::jsStopRequested},
    {"between two rows", false, StopAt::BetweenTwoRows, 1, false, false, kStoppedInTheSecondRow,
     "The Coversion is canceled.", engine::jsStopRequested},
    {"before the joining run", false, StopAt::BeforeTheJoiningRun, 3, false, false, kStopped,
     "The Joining is canceled.", engine::jsIdle},
    {"during the joining", false, StopAt::DuringTheJoining, 4, true, true, kStopped,
     "The Joining is canceled.", engine::jsIdle},
    {"during the one-pass run", true, StopAt::DuringTheOnePassRun, 1, true, true, kStopped,
     "The Joining is canceled.", engine::jsIdle},
    {"before the one-pass run", true, StopAt::BeforeTheOnePassRun, 0, false, false, kStopped,
     "The Joining is canceled.", engine::jsIdle},
    {"during the copy", false, StopAt::DuringTheOnePassRun, 1, true, true, kStopped,
     "The Joining is canceled.", engine::jsIdle, true},
    {"before the copy", false, StopAt::BeforeTheOnePassRun, 0, false, false, kStopped,
     "The Joining is canceled.", engine::jsIdle, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, JobStop, testing::ValuesIn(kStops));

TEST_F(JobTest, StopActsOnlyWhileAStepRuns) {
    // Stop with no job running leaves the state idle.
    m_job.Stop();
    EXPECT_EQ(m_job.state(), engine::jsIdle);
    EncoderRun first = runThrough({1});
    first.steps.insert(first.steps.begin(), action([this] {
                           m_job.Stop();
                           EXPECT_EQ(m_job.state(), engine::jsStopRequested);
                           m_job.Stop();  // a second click changes nothing
                           EXPECT_EQ(m_job.state(), engine::jsStopRequested);
                       }));
    m_encoder.runs = {first};
    // The stop requested inside the first run ends the job there, with one start and the
    // conversion's Cancel message.
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_encoder.log.starts.size(), 1u);
    EXPECT_EQ(messageTexts(), QStringList{"The Coversion is canceled."});
}

struct FailureCase {
    const char *name;
    int failingRun;  // 0..2 conversions, 3 the joining
    // The exit status given to the failing run; the case names call -1 a crash.
    int status;
    bool joiningWritesNothing;
    QString message;
    QStringList statuses;
};

std::ostream &operator<<(std::ostream &os, const FailureCase &c) {
    return os << c.name;
}

class JobFailure : public JobTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(JobFailure, IsReportedAndLeavesNoFileBehind) {
    const FailureCase &c = GetParam();
    scriptWholeJob();
    // The failing run's exit is replaced by the case's status. A chunk holding a position, an
    // error line and two empty lines goes before it, and each expected text ends with the error
    // line, not the empty lines after it.
    EncoderRun &failing = m_encoder.runs[c.failingRun];
    failing.steps.back() = exitWith(c.status);
    failing.steps.insert(failing.steps.end() - 1,
                         chunk("Pos: 1.0s\rasapi: error: cannot write: File too large\r\n\r\n"));
    if (c.joiningWritesNothing)
        m_encoder.runs[3].writesOutput = false;

    ASSERT_TRUE(m_job.Start(m_inputs));

    EXPECT_EQ(static_cast<int>(m_encoder.log.starts.size()), c.failingRun + 1)
        << "nothing runs after a failure";
    EXPECT_EQ(m_view.statuses(), c.statuses);
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_platform.dialogs->messages[0].caption, "Error");
    EXPECT_EQ(m_platform.dialogs->messages[0].icon, Icon::Critical);
    EXPECT_EQ(m_platform.dialogs->messages[0].text, c.message);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_EQ(m_job.state(), engine::jsIdle);
    expectEndedWithoutSuccess();
}

// The error line that each failing run above prints.
const QString kLast = "asapi: error: cannot write: File too large";

// A failed conversion marks only its own row Error: earlier rows keep Waiting for joining and
// later ones OK. A failed joining marks all three rows.
const FailureCase kFailures[] = {
    {"first conversion exits 1",
     0,
     1,
     false,
     "The conversion of '/videos/first clip.mp4' failed:\n" + kLast,
     {"Error", "OK", "OK"}},
    {"second conversion crashes",
     1,
     -1,
     false,
     "The conversion of '/videos/second.avi' failed:\n" + kLast,
     {"Waiting for joining", "Error", "OK"}},
    {"joining exits 1", 3, 1, false, "The joining failed:\n" + kLast, {"Error", "Error", "Error"}},
    {"joining crashes", 3, -1, false, "The joining failed:\n" + kLast, {"Error", "Error", "Error"}},
    {"joining exits 0 without a file",
     3,
     0,
     true,
     "The joining failed:\n" + kLast,
     {"Error", "Error", "Error"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, JobFailure, testing::ValuesIn(kFailures));

// One pass: the rows' files go to one run that writes the output; lengths 10, 20, 10.
class OnePassJobTest : public JobTest {
protected:
    void SetUp() override {
        JobTest::SetUp();
        m_inputs.onePass = true;
    }
    // The one run's output argument, or an empty string before it starts.
    QString partial() const {
        return m_encoder.log.starts.empty() ? QString()
                                            : outputOf(m_encoder.log.starts[0].arguments);
    }
};

TEST_F(OnePassJobTest, OneRunReadsTheSourcesAndWritesTheOutput) {
    m_encoder.runs = {runThrough({5, 15, 35, 40})};
    QStringList tempWhileRunning;
    QStringList workWhileRunning;
    m_encoder.runs[0].steps.insert(m_encoder.runs[0].steps.begin(), action([&] {
                                       // The snapshot is taken at the start of the run, while the
                                       // job's folder exists in temp.
                                       tempWhileRunning = tempFiles();
                                       // When there is exactly one job folder, its files are
                                       // listed, hidden ones included; the single entry expected
                                       // is the lock.
                                       workWhileRunning =
                                           tempWhileRunning.size() == 1
                                               ? QDir(path("temp/" + tempWhileRunning[0]))
                                                     .entryList(QDir::Files | QDir::Hidden)
                                               : QStringList();
                                   }));
    ASSERT_TRUE(m_job.Start(m_inputs));

    ASSERT_EQ(m_encoder.log.starts.size(), 1u);
    EXPECT_EQ(m_encoder.log.starts[0].program, m_inputs.encoderPath);
    // The job's partial output, named as in two phases by a job folder made in the temp folder.
    ASSERT_EQ(tempWhileRunning.size(), 1);
    const QString jobId = tempWhileRunning[0];
    EXPECT_TRUE(jobId.startsWith("splicora-")) << jobId.toStdString();
    EXPECT_EQ(partial(), path("out/.movie.avi." + jobId + ".partial.avi"));
    // The sources in row order, the partial as output, the rendered output options, and -ofps 30
    // last.
    const QStringList onePassArguments = QStringList{"/videos/first clip.mp4", "/videos/second.avi",
                                                     "/videos/third.mov", "-o", partial()} +
                                         profiles::RenderOutputOptions(m_inputs.output) +
                                         QStringList{"-ofps", "30"};
    EXPECT_EQ(m_encoder.log.starts[0].arguments, onePassArguments);
    // Only the lock in the work folder: nothing is converted.
    EXPECT_EQ(workWhileRunning.size(), 1) << workWhileRunning.join(' ').toStdString();

    // Unlike a two-phase job, no row passes through Converting or Waiting for joining.
    const std::vector<std::pair<int, QString>> log{{0, "Joining"},  {1, "Joining"},
                                                   {2, "Joining"},  {0, "Complete"},
                                                   {1, "Complete"}, {2, "Complete"}};
    EXPECT_EQ(m_view.statusLog, log);
    EXPECT_EQ(readFile(output()), "partial+complete");
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(outFiles(), QStringList{"movie.avi"});
    EXPECT_EQ(messageTexts(), QStringList{"The joining is completed successfully."});
    // The one-pass title is shown instead of the conversion's or the joining's.
    EXPECT_EQ(m_view.processTitle, "Joining in one pass:");
    EXPECT_TRUE(m_view.convertingFileVisible);
    EXPECT_EQ(m_view.convertingFile, "third.mov");
    EXPECT_EQ(m_view.currentBar, 100);
    EXPECT_EQ(m_view.totalBar, 100);
    EXPECT_EQ(m_job.state(), engine::jsIdle);
    EXPECT_FALSE(m_view.progressShown);
    EXPECT_EQ(m_view.enables, 1);
    EXPECT_FALSE(m_job.clock().running());
    expectEveryProcessEnded();
}

// After each position the run prints: the row being read, its file, and both bars.
TEST_F(OnePassJobTest, ThePositionIsMappedOntoTheRows) {
    // The rows start at 0, 10 and 30 seconds of the joined output. The current bar is the position
    // within its row and the total bar the position over 40. At 25, row 1 has 15 of 20, so 75, and
    // the total is 62.5, so 62. At 35, row 2 has 5 of 10 and the total is 87.5, so 88. 41 is past
    // the end and gives 100 on both.
    const struct {
        double position;
        int row;
        const char *file;
        int current, total;
        QStringList statuses;
    } steps[] = {
        {0, 0, "first clip.mp4", 0, 0, {"Joining", "OK", "OK"}},
        {5, 0, "first clip.mp4", 50, 12, {"Joining", "OK", "OK"}},  // 12.5 % to even
        {10, 1, "second.avi", 0, 25, {"Joining", "Joining", "OK"}},
        {25, 1, "second.avi", 75, 62, {"Joining", "Joining", "OK"}},
        {12, 1, "second.avi", 75, 62, {"Joining", "Joining", "OK"}},  // never back
        {30, 2, "third.mov", 0, 75, {"Joining", "Joining", "Joining"}},
        {35, 2, "third.mov", 50, 88, {"Joining", "Joining", "Joining"}},
        {41, 2, "third.mov", 100, 100, {"Joining", "Joining", "Joining"}},  // past the end
    };
    EncoderRun run;
    for (const auto &step : steps) {
        run.steps.push_back(chunk("Pos: " + QByteArray::number(step.position, 'f', 1) + "s\r"));
        // The action captures step by reference; the steps array lives until the test returns,
        // which is after Start has run every step.
        run.steps.push_back(action([this, &step] {
            SCOPED_TRACE(step.position);
            EXPECT_EQ(m_view.convertingFile, QString::fromUtf8(step.file));
            EXPECT_EQ(m_view.currentBar, step.current);
            EXPECT_EQ(m_view.totalBar, step.total);
            EXPECT_EQ(m_view.totalLabel, QString::number(step.total) + "%");
            EXPECT_EQ(m_view.statuses(), step.statuses);
        }));
    }
    run.steps.push_back(exitWith(0));
    m_encoder.runs = {run};
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
}

struct OnePassFailureCase {
    const char *name;
    std::vector<double> positions;  // printed before the failure
    int status;
    bool writesOutput;
    QString readFile;  // the input the message names
    QString lastLine = kLast;
};

std::ostream &operator<<(std::ostream &os, const OnePassFailureCase &c) {
    return os << c.name;
}

class OnePassFailure : public OnePassJobTest,
                       public testing::WithParamInterface<OnePassFailureCase> {};

TEST_P(OnePassFailure, NamesTheInputBeingRead) {
    const OnePassFailureCase &c = GetParam();
    EncoderRun run = runThrough(c.positions, c.status);
    // The chunk begins with "\r" so the error line does not run into the last position's text, and
    // it ends with empty lines as in the two-phase failure tests.
    run.steps.insert(run.steps.end() - 1, chunk("\r" + c.lastLine.toUtf8() + "\r\n\r\n"));
    run.writesOutput = c.writesOutput;
    m_encoder.runs = {run};
    ASSERT_TRUE(m_job.Start(m_inputs));

    // A one-pass failure marks every row Error, whichever input the message names.
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Error"));
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_platform.dialogs->messages[0].caption, "Error");
    EXPECT_EQ(m_platform.dialogs->messages[0].icon, Icon::Critical);
    EXPECT_EQ(m_platform.dialogs->messages[0].text,
              "The joining failed while reading '" + c.readFile + "':\n" + c.lastLine);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_EQ(m_job.state(), engine::jsIdle);
    expectEndedWithoutSuccess();
}

// When the error line names no source, the row comes from the last position against row starts of
// 0, 10 and 30. 9.9 is row 0, 10 is row 1, 29.9 is still row 1, 35 is row 2, and 40, the very end,
// is the last row. A quoted source in the line wins over the position, and among several sources
// the one being read wins.
const OnePassFailureCase kOnePassFailures[] = {
    {"before any position", {}, 1, true, "/videos/first clip.mp4"},
    {"in the first", {9.9}, 1, true, "/videos/first clip.mp4"},
    {"at the second's start", {5, 10}, 1, true, "/videos/second.avi"},
    {"crash in the second", {5, 29.9}, -1, true, "/videos/second.avi"},
    {"in the third", {5, 15, 35}, 1, true, "/videos/third.mov"},
    {"exit 0 without a file", {5, 15, 35, 40}, 0, false, "/videos/third.mov"},
    // The encoder opens every input before it reports a position.
    {"the encoder names a later input",
     {},
     1,
     true,
     "/videos/third.mov",
     "asapi: error: cannot open '/videos/third.mov': Invalid data found when processing input"},
    {"the encoder names the input being read among others",
     {15},
     1,
     true,
     "/videos/second.avi",
     "asapi: error: '/videos/first clip.mp4' and '/videos/second.avi' differ"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OnePassFailure, testing::ValuesIn(kOnePassFailures));

// The copy profile: one run over the sources with the copy's options alone, in either setting of
// one pass; lengths 10, 20, 10.
class CopyJob : public JobTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        JobTest::SetUp();
        // Default options plus copy alone, so the run's arguments carry only the copy's "-ovc copy
        // -oac copy".
        m_inputs.output = profiles::OutputOptions{};
        m_inputs.output.copy = true;
        m_inputs.outputExt = ".mp4";
        // Given without an extension: the job appends ".mp4" and writes out/movie.mp4.
        m_inputs.outputFile = path("out/movie");
        m_inputs.onePass = GetParam();
        // Loudness would change the sound: a copy passes it over.
        m_inputs.evenLoudness = true;
        // Each clip gets the facts of a usual clip. These match one another, so Start's comparison
        // passes unless a test changes them.
        for (const Row &row : m_view.rows)
            m_inputs.clips.push_back(clipfacts::usualClip(row.file));
    }
};

TEST_P(CopyJob, OneRunCopiesTheSourcesIntoTheOutput) {
    m_encoder.runs = {runThrough({5, 15, 35, 40})};
    QStringList tempWhileRunning;
    m_encoder.runs[0].steps.insert(m_encoder.runs[0].steps.begin(),
                                   action([&] { tempWhileRunning = tempFiles(); }));
    std::vector<std::pair<QString, int>> filesAndBars;
    // After the first start, each pump records the file shown and the total bar, so the checks
    // below can look for the expected pairs among them.
    m_onPump = [&] {
        if (!m_encoder.log.starts.empty())
            filesAndBars.emplace_back(m_view.convertingFile, m_view.totalBar);
    };
    ASSERT_TRUE(m_job.Start(m_inputs));

    ASSERT_EQ(m_encoder.log.starts.size(), 1u);
    ASSERT_EQ(tempWhileRunning.size(), 1);
    const QString partial = outputOf(m_encoder.log.starts[0].arguments);
    EXPECT_EQ(partial, path("out/.movie.mp4." + tempWhileRunning[0] + ".partial.mp4"));
    EXPECT_EQ(m_encoder.log.starts[0].arguments,
              QStringList({"/videos/first clip.mp4", "/videos/second.avi", "/videos/third.mov",
                           "-o", partial, "-ovc", "copy", "-oac", "copy"}));
    EXPECT_EQ(m_view.processTitle, "Joining as they are:");
    // The positions are the output's: 15 s is in the second row, 35 s in the third.
    const std::vector<std::pair<QString, int>> expected{{"second.avi", 38}, {"third.mov", 88}};
    for (const auto &seen : expected) {
        EXPECT_NE(std::find(filesAndBars.begin(), filesAndBars.end(), seen), filesAndBars.end())
            << seen.first.toStdString() << " at " << seen.second;
    }
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
    EXPECT_EQ(readFile(path("out/movie.mp4")), "partial+complete");
    EXPECT_EQ(outFiles(), QStringList{"movie.mp4"});
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{"The joining is completed successfully."});
    // openFolder is left false here, so no folder is opened.
    EXPECT_EQ(m_platform.shell->opened, QStringList());
    EXPECT_EQ(m_view.totalBar, 100);
    EXPECT_FALSE(m_job.clock().running());
    expectEveryProcessEnded();
}

TEST_P(CopyJob, ClipsThatDoNotMatchAreRefusedBeforeAnythingIsWritten) {
    // Clip 2 now differs in picture size and clip 1 in sampling rate. The message names clip 1,
    // the first in list order, and only that clip's first difference.
    m_inputs.clips[2].facts->streams[0].width = "1280";
    m_inputs.clips[2].facts->streams[0].height = "720";
    m_inputs.clips[1].facts->streams[1].samplingRate = "44100";
    EXPECT_FALSE(m_job.Start(m_inputs));

    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    const fake::Message &message = m_platform.dialogs->messages[0];
    EXPECT_EQ(message.caption, "Videos Do Not Match");
    EXPECT_EQ(message.icon, Icon::Information);
    // The first clip that differs, and how.
    EXPECT_EQ(message.text,
              "second.avi cannot be joined as it is: 44100 Hz against 48000 Hz of first clip.mp4.\n"
              "Only videos that match the first one can be joined without re-encoding. Choose a "
              "profile that re-encodes, such as MP4 (H.264 and AAC).");
    // The refusal moves the focus to the list twice.
    EXPECT_EQ(m_view.focus, QStringList({"list", "list"}));
    // The output file box shows the name the job would have written.
    EXPECT_EQ(m_view.outputText, path("out/movie.mp4"));
    EXPECT_TRUE(m_encoder.log.starts.empty());
    EXPECT_EQ(m_view.disables, 0);
    EXPECT_FALSE(m_view.progressShown);
    // The temp folder was never made, so the refusal came before any work folder existed.
    EXPECT_FALSE(QFile::exists(path("temp")));
    EXPECT_TRUE(outFiles().isEmpty());
}

// The bool parameter is the one-pass setting; the lambda gives each instance a readable name in
// the test output.
INSTANTIATE_TEST_SUITE_P(OnePassSetting, CopyJob, testing::Bool(), [](const auto &info) {
    return info.param ? "OnePassOn" : "OnePassOff";
});

TEST_F(JobTest, TheNextStartWorksAfterAFailure) {
    // Row 0's run prints one position and exits 1, so the first job ends on row 0 with Error.
    m_encoder.runs = {runThrough({1}, 1)};
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses()[0], "Error");
    scriptWholeJob();
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
    EXPECT_EQ(readFile(output()), "partial+complete");
}

struct EarlierCase {
    const char *name;
    bool stop;   // Stop during the joining run
    int status;  // its exit status otherwise
    // The target's content after the job; a null array means the earlier bytes must remain.
    QByteArray result;
    bool cannotStart = false;  // the joining's encoder cannot be started
};

std::ostream &operator<<(std::ostream &os, const EarlierCase &c) {
    return os << c.name;
}

class EarlierOutputFile : public JobTest, public testing::WithParamInterface<EarlierCase> {};

TEST_P(EarlierOutputFile, IsReplacedOnlyByACompleteResult) {
    const EarlierCase &c = GetParam();
    // Built with an explicit length of 17 so that the embedded zero byte, carriage return and line
    // feed are kept; a comparison would then catch a file that was truncated or rewritten.
    const QByteArray earlier("earlier \0\r\n bytes", 17);
    ASSERT_NO_FATAL_FAILURE(writeFile(output(), earlier));
    scriptWholeJob();
    EncoderRun &joining = m_encoder.runs[3];
    joining.steps.back() = exitWith(c.status);
    joining.cannotStart = c.cannotStart;
    QByteArray duringTheRun;
    joining.steps.insert(joining.steps.end() - 1,
                         action([this, &duringTheRun] { duringTheRun = readFile(output()); }));
    if (c.stop)
        joining.steps.insert(joining.steps.end() - 1, action([this] { m_job.Stop(); }));
    ASSERT_TRUE(m_job.Start(m_inputs));
    // When the joining cannot start, the action never runs and duringTheRun stays empty, so it is
    // not checked.
    if (!c.cannotStart) {
        EXPECT_EQ(duringTheRun, earlier) << "the earlier file keeps its name while the run goes on";
    }
    EXPECT_EQ(readFile(output()), c.result.isNull() ? earlier : c.result);
    // The target is the only entry in out, hidden ones included, so no partial file stays behind.
    EXPECT_EQ(outFiles(), QStringList{"movie.avi"}) << "nothing hidden is left";
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

// Only the completed joining replaces the earlier bytes; a failure, a stop and a joining that
// never started all keep them.
const EarlierCase kEarlierCases[] = {
    {"failed joining", false, 1, {}},
    {"stopped joining", true, 0, {}},
    {"completed joining", false, 0, "partial+complete"},
    {"joining not started", false, 0, {}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, EarlierOutputFile, testing::ValuesIn(kEarlierCases));

TEST_F(JobTest, RenameNeverDestroysAnEarlierOutput) {
    m_inputs.overwrite = OverwritePolicy::Rename;
    ASSERT_NO_FATAL_FAILURE(writeFile(output(), "first"));
    // Each pass runs a whole job. Rename takes the next free name, _1 and then _2, because
    // movie.avi and the previous result already exist.
    for (const char *expected : {"movie_1.avi", "movie_2.avi"}) {
        SCOPED_TRACE(expected);
        scriptWholeJob();
        // Cleared so that index 3 is this pass's joining and not an earlier job's.
        m_encoder.log.starts.clear();
        ASSERT_TRUE(m_job.Start(m_inputs));
        ASSERT_EQ(m_encoder.log.starts.size(), 4u);
        const QFileInfo partial(outputOf(m_encoder.log.starts[3].arguments));
        EXPECT_EQ(partial.path(), path("out"));
        // The partial is named after the name Rename chose, not after the target the inputs asked
        // for.
        EXPECT_TRUE(partial.fileName().startsWith("." + QString(expected) + ".splicora-"))
            << partial.fileName().toStdString();
        EXPECT_EQ(readFile(path("out/") + expected), "partial+complete");
    }
    // The file written before the first job is never touched.
    EXPECT_EQ(readFile(output()), "first");
    EXPECT_EQ(outFiles(), QStringList({"movie.avi", "movie_1.avi", "movie_2.avi"}));
    EXPECT_EQ(m_platform.shell->opened, QStringList()) << "opening the folder was not asked for";
}

struct CannotStartCase {
    const char *name;
    bool onePass;
    int failingRun;  // the run whose encoder cannot be started: 0..2 the conversions, 3 the joining
    QStringList statuses;
};

std::ostream &operator<<(std::ostream &os, const CannotStartCase &c) {
    return os << c.name;
}

class EncoderCannotStart : public JobTest, public testing::WithParamInterface<CannotStartCase> {};

TEST_P(EncoderCannotStart, AsksForAReinstall) {
    const CannotStartCase &c = GetParam();
    m_inputs.onePass = c.onePass;
    if (c.onePass)
        m_encoder.runs = {runThrough({40})};
    else
        scriptWholeJob();
    // Marks the chosen run as unable to start; the runs scripted after it are never reached.
    m_encoder.runs[c.failingRun].cannotStart = true;
    ASSERT_TRUE(m_job.Start(m_inputs));
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    const fake::Message &m = m_platform.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Splicora");
    EXPECT_EQ(m.text, "Error. Please re-install Splicora");
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(m_job.state(), engine::jsIdle);
    // The rows keep the status of the phase they were in, Converting or Joining, rather than
    // Error; later rows stay OK.
    EXPECT_EQ(m_view.statuses(), c.statuses);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    expectEndedWithoutSuccess();

    // The next Start works.
    m_platform.dialogs->messages.clear();
    if (c.onePass)
        m_encoder.runs = {runThrough({40})};
    else
        scriptWholeJob();
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
}

const CannotStartCase kCannotStart[] = {
    {"first conversion", false, 0, {"Converting", "OK", "OK"}},
    {"joining", false, 3, {"Joining", "Joining", "Joining"}},
    {"one pass", true, 0, {"Joining", "OK", "OK"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EncoderCannotStart, testing::ValuesIn(kCannotStart));

TEST_F(JobTest, ATempFolderThatCannotBeMadeIsRefusedAtStart) {
    // A file sits where a folder is needed, so neither the temp folder nor the default one beneath
    // it can be made.
    ASSERT_NO_FATAL_FAILURE(writeFile(path("blocked"), "a file, not a folder"));
    m_inputs.tempFolder = path("blocked/temp");
    m_inputs.defaultTempFolder = path("blocked/temp/");
    EXPECT_FALSE(m_job.Start(m_inputs));
    EXPECT_TRUE(m_encoder.log.starts.empty());
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_platform.dialogs->messages[0].caption, "Temp folder cannot be written");
    EXPECT_TRUE(m_platform.dialogs->messages[0].text.contains(path("blocked/temp")));
    // The refusal comes before any row changes status.
    EXPECT_EQ(m_view.statuses(), QStringList(3, "OK"));
    EXPECT_EQ(m_view.disables, 0);
    expectEndedWithoutSuccess();
}

TEST_F(JobTest, TheApplicationsTempFolderStandsInForOneThatCannotBeMade) {
    scriptWholeJob();
    // The path has several missing levels, yet Start succeeds because the default temp folder
    // under app is used instead.
    m_inputs.tempFolder = path("no/such/folder");
    ASSERT_TRUE(m_job.Start(m_inputs));
    const QFileInfo first(outputOf(m_encoder.log.starts[0].arguments));
    EXPECT_EQ(first.fileName(), "0.avi");
    // The first output is <app/temp>/<job folder>/0.avi, so the folder above the job folder is
    // app/temp.
    EXPECT_EQ(QFileInfo(first.path()).path(), path("app/temp"));
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
}

// What earlier programs left: those that are gone lose their work folders and partial files when
// the next job starts; a running program's (locked here, in this process) keep theirs.
TEST_F(JobTest, AJobRemovesOnlyTheLeftoversOfProgramsThatAreGone) {
    // A leftover job folder, its lock file, one intermediate and a partial output in out, all
    // named for a job that no running program holds.
    ASSERT_TRUE(QDir().mkpath(path("temp/splicora-1-0000dead")));
    ASSERT_NO_FATAL_FAILURE(writeFile(path("temp/splicora-1-0000dead/lock"), ""));
    ASSERT_NO_FATAL_FAILURE(writeFile(path("temp/splicora-1-0000dead/0.avi"), "dead"));
    ASSERT_NO_FATAL_FAILURE(
        writeFile(path("out/.movie.avi.splicora-1-0000dead.partial.avi"), "dead"));
    // A second set of leftovers, made through the real WorkFolder and PartialOutput so that they
    // are locked here, as a running program's would be.
    Result<engine::WorkFolder> live =
        engine::WorkFolder::create(path("temp/"), "splicora-2-0000a11e");
    ASSERT_TRUE(live) << live.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(writeFile(live->intermediateFile(0), "live"));
    Result<engine::PartialOutput> livePartial =
        engine::PartialOutput::create(output(), "splicora-2-0000a11e");
    ASSERT_TRUE(livePartial) << livePartial.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(writeFile(livePartial->path(), "live"));

    scriptWholeJob();
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
    // The dead job's folder is gone, and so is this job's own folder after it completed; only the
    // live folder remains, with its file untouched.
    EXPECT_EQ(tempFiles(), QStringList{"splicora-2-0000a11e"});
    EXPECT_EQ(readFile(live->intermediateFile(0)), "live");
    // Beside the new output, only the live job's partial stays; the dead job's partial was
    // removed.
    EXPECT_EQ(outFiles(), QStringList({".movie.avi.splicora-2-0000a11e.partial.avi", "movie.avi"}));
    EXPECT_EQ(readFile(livePartial->path()), "live");
}

struct CompletionCase {
    const char *name;
    bool turnOff, exitProgram, openFolder;
    int powerOffs, closes;
    bool successMessage, folderOpened;
    engine::TJobState state;  // closing leaves the job running while the window goes
    bool progressShown;
    bool onePass = false;
};

std::ostream &operator<<(std::ostream &os, const CompletionCase &c) {
    return os << c.name;
}

class Completion : public JobTest, public testing::WithParamInterface<CompletionCase> {};

TEST_P(Completion, OneActionInOrderOfPrecedence) {
    const CompletionCase &c = GetParam();
    scriptWholeJob();
    if (c.onePass)
        m_encoder.runs = {runThrough({20, 40})};
    m_inputs.onePass = c.onePass;
    m_inputs.turnOff = c.turnOff;
    m_inputs.exitProgram = c.exitProgram;
    m_inputs.openFolder = c.openFolder;
    bool activeAtClose = true;
    // Records whether the job was still active at the moment the window was asked to close.
    m_view.onClose = [&] { activeAtClose = m_job.active(); };
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_platform.power->powerOffs, c.powerOffs);
    EXPECT_EQ(m_view.closes, c.closes);
    if (c.closes) {
        EXPECT_FALSE(activeAtClose) << "the window closes once the job is over";
    }
    EXPECT_EQ(messageTexts(), c.successMessage
                                  ? QStringList{"The joining is completed successfully."}
                                  : QStringList());
    EXPECT_EQ(m_platform.shell->opened, c.folderOpened ? QStringList{path("out")} : QStringList());
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
    EXPECT_EQ(m_job.state(), c.state);
    EXPECT_EQ(m_view.progressShown, c.progressShown);
    EXPECT_FALSE(m_job.clock().running());
}

// Turning off powers off once and closes the window; exiting closes it. Either one suppresses the
// success message and the folder, and leaves the state jsRunning with progress shown. Opening the
// folder acts only when neither is chosen.
const CompletionCase kCompletions[] = {
    {"nothing chosen", false, false, false, 0, 0, true, false, engine::jsIdle, false},
    {"open folder", false, false, true, 0, 0, true, true, engine::jsIdle, false},
    {"exit", false, true, false, 0, 1, false, false, engine::jsRunning, true},
    {"exit and open folder", false, true, true, 0, 1, false, false, engine::jsRunning, true},
    {"turn off", true, false, false, 1, 1, false, false, engine::jsRunning, true},
    {"turn off and exit", true, true, false, 1, 1, false, false, engine::jsRunning, true},
    {"turn off, exit and open folder", true, true, true, 1, 1, false, false, engine::jsRunning,
     true},
    {"one pass, open folder", false, false, true, 0, 0, true, true, engine::jsIdle, false, true},
    {"one pass, exit", false, true, true, 0, 1, false, false, engine::jsRunning, true, true},
    {"one pass, turn off", true, true, false, 1, 1, false, false, engine::jsRunning, true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, Completion, testing::ValuesIn(kCompletions));

TEST_F(JobTest, ClosingTheWindowDuringAJobStopsItThenCloses) {
    // No job runs, so closing is allowed at once.
    EXPECT_TRUE(m_job.RequestClose()) << "no job: the window may close";
    EncoderRun second = runThrough({2});
    // Inside row 1's run the close request is refused and the window stays open. The job then ends
    // as if Stop was pressed and closes the window once, after it is no longer active.
    second.steps.insert(second.steps.begin() + 1, action([this] {
                            EXPECT_FALSE(m_job.RequestClose());
                            EXPECT_EQ(m_view.closes, 0);
                        }));
    m_encoder.runs = {runThrough({10}), second};
    bool activeAtClose = true;
    m_view.onClose = [&] { activeAtClose = m_job.active(); };
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_encoder.log.starts.size(), 2u);
    // The same statuses as a Stop pressed between two chunks of the second row.
    EXPECT_EQ(m_view.statuses(), QStringList({"Waiting for joining", "Stop", "OK"}));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(m_view.closes, 1);
    EXPECT_FALSE(activeAtClose);
    expectEveryProcessEnded();
}

TEST_F(JobTest, TheClockTicksFromZeroAndStopsWithTheJob) {
    EncoderRun first = runThrough({5});
    first.steps.insert(first.steps.end() - 1, action([this] {
                           EXPECT_TRUE(m_job.clock().running());
                           EXPECT_EQ(m_view.elapsed, "");
                           EXPECT_EQ(m_view.remaining, "");
                           // One tick is fired by hand after row 0's position, when the total bar
                           // is 6; until then both labels stay empty.
                           m_job.clock().timerTimeTimer();
                       }));
    m_encoder.runs = {first};
    ASSERT_TRUE(m_job.Start(m_inputs));
    // One tick at 6 % of the total bar: 1 / 0.06 - 1 = 15.67.
    EXPECT_EQ(m_view.elapsed, "00:00:01");
    EXPECT_EQ(m_view.remaining, "00:00:16");
    EXPECT_FALSE(m_job.clock().running());
}

// Start's checks as the window sees them: the message, the focus and no encoder run.
TEST_F(JobTest, ARefusedCheckRunsNothing) {
    // One row is too few to join; the message comes without any change of focus.
    m_view.rows.resize(1);
    EXPECT_FALSE(m_job.Start(m_inputs));
    EXPECT_EQ(messageTexts(), QStringList{"Please add at least 2 videos to the task for joining."});
    EXPECT_TRUE(m_view.focus.isEmpty());

    m_view.rows.resize(2);
    m_platform.dialogs->messages.clear();
    // An output name ending in a slash names no file; the focus goes to the list and then to the
    // output box.
    m_inputs.outputFile = path("out/");
    EXPECT_FALSE(m_job.Start(m_inputs));
    EXPECT_EQ(m_platform.dialogs->messages.at(0).caption, "Icorrect Filename");
    EXPECT_EQ(m_view.focus, QStringList({"list", "output"}));
    EXPECT_TRUE(m_encoder.log.starts.empty());
    EXPECT_EQ(m_view.disables, 0);
    EXPECT_FALSE(m_view.progressShown);
}

TEST_F(JobTest, AnExistingOutputIsOverwrittenOnlyWhenTheAnswerIsYes) {
    m_inputs.overwrite = OverwritePolicy::Ask;
    m_inputs.outputFile = path("out/movie");  // the extension is appended first
    ASSERT_NO_FATAL_FAILURE(writeFile(output(), "earlier"));

    // Answers are given to the questions in order. No makes Start return false and keeps the
    // earlier file.
    m_platform.dialogs->answers = {Button::No};
    EXPECT_FALSE(m_job.Start(m_inputs));
    // The output box now shows the name with the extension appended.
    EXPECT_EQ(m_view.outputText, output());
    EXPECT_EQ(m_view.focus, QStringList({"list", "output"}));
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_platform.dialogs->messages[0].caption, "File Exists");
    EXPECT_EQ(m_platform.dialogs->messages[0].icon, Icon::Question);
    EXPECT_EQ(m_platform.dialogs->messages[0].buttons, platform::Dialogs::Buttons::YesNo);
    EXPECT_TRUE(m_encoder.log.starts.empty());
    EXPECT_EQ(readFile(output()), "earlier");

    scriptWholeJob();
    // Yes lets the job run and replace the file.
    m_platform.dialogs->answers = {Button::Yes};
    EXPECT_TRUE(m_job.Start(m_inputs));
    // Written hidden beside the output, then given its name.
    const QFileInfo partial(outputOf(m_encoder.log.starts.at(3).arguments));
    EXPECT_EQ(partial.path(), path("out"));
    EXPECT_TRUE(partial.fileName().startsWith(".movie.avi.splicora-"))
        << partial.fileName().toStdString();
    EXPECT_EQ(readFile(output()), "partial+complete");
}

constexpr qint64 kMegabyte = 1024 * 1024;

struct FolderRefusal {
    const char *name;
    // What makes a folder refuse, given the inputs, the storage and the test's folder.
    std::function<void(engine::JobInputs &, fake::Storage &, const QString &)> setUp;
    QString caption;
    QString folder;  // named in the text; "@" stands for the test's folder
    // The focus changes expected after the refusal, in order.
    QStringList focus;
};

std::ostream &operator<<(std::ostream &os, const FolderRefusal &c) {
    return os << c.name;
}

class StartFolderRefusal : public JobTest, public testing::WithParamInterface<FolderRefusal> {};

// A folder that cannot take the job's files refuses at Start: one message that names it, the
// focus where the folder can be changed, no encoder run and no file written.
TEST_P(StartFolderRefusal, ComesBeforeAnyConversion) {
    const FolderRefusal &c = GetParam();
    scriptWholeJob();
    c.setUp(m_inputs, *m_platform.storage, m_dir.path());
    EXPECT_FALSE(m_job.Start(m_inputs));

    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u) << messageTexts().join('\n').toStdString();
    const fake::Message &m = m_platform.dialogs->messages[0];
    EXPECT_EQ(m.caption, c.caption);
    EXPECT_EQ(m.icon, Icon::Warning);
    EXPECT_EQ(m.buttons, platform::Dialogs::Buttons::Ok);
    // "@" in the case's folder is replaced by the test's folder, whose path is known only at run
    // time.
    const QString folder = QString(c.folder).replace("@", m_dir.path());
    EXPECT_TRUE(m.text.contains(folder)) << m.text.toStdString();
    EXPECT_EQ(m_view.focus, c.focus);
    EXPECT_TRUE(m_encoder.log.starts.empty());
    EXPECT_EQ(m_view.disables, 0);
    // Unlike disables, progressShows counts each showing, so 0 means the progress never appeared,
    // even briefly.
    EXPECT_EQ(m_view.progressShows, 0);
    EXPECT_EQ(m_view.statuses(), QStringList(3, "OK"));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    expectEndedWithoutSuccess();

    // Once the folder can take the files, the same Start runs the job.
    m_platform.dialogs->messages.clear();
    // Clearing the volumes removes any free-space limit the case set, and both paths are put back,
    // so whichever folder refused is undone.
    m_platform.storage->volumes.clear();
    m_inputs.outputFile = output();
    m_inputs.tempFolder = path("temp");
    EXPECT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
}

// Output refusals move the focus to the list and then the output box; temp refusals move it to the
// list only.
const FolderRefusal kFolderRefusals[] = {
    // Root may write anywhere on a disk, but not where the kernel keeps its own files.
    {"output folder that takes no file",
     [](engine::JobInputs &inputs, fake::Storage &, const QString &) {
         inputs.outputFile = "/proc/movie.avi";
     },
     "Output folder cannot be written",
     "/proc/",
     {"list", "output"}},
    {"output disk too small",
     [](engine::JobInputs &, fake::Storage &storage, const QString &dir) {
         // One megabyte free on out's volume is too little for the job's output.
         storage.setFree(dir + "/out", kMegabyte);
     },
     "Not enough free space",
     "@/out/",
     {"list", "output"}},
    {"temp folder that takes no file",
     [](engine::JobInputs &inputs, fake::Storage &, const QString &) {
         inputs.tempFolder = "/proc";
     },
     "Temp folder cannot be written",
     "/proc/",
     {"list"}},
    {"temp disk too small",
     [](engine::JobInputs &, fake::Storage &storage, const QString &dir) {
         storage.setFree(dir + "/temp", kMegabyte);
     },
     "Not enough free space",
     "@/temp/",
     {"list"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, StartFolderRefusal, testing::ValuesIn(kFolderRefusals));

}  // namespace
