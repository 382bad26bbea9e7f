// Whole jobs with the real encoder on clips made once per test run.
#include "engine/Job.h"

#include "../common/FakePlatform.h"
#include "../common/FullDisk.h"
#include "../common/LogCapture.h"
#include "../common/ProbeOutput.h"
#include "../common/QtPrinters.h"
#include "ScriptedJob.h"
#include "base/RowStatus.h"
#include "platform/Platform.h"
#include "tasks/ItemData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <signal.h>

namespace {

// The joining's options of these jobs: " -ovc lavc -lavcopts
// vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac lavc -lavcopts acodec=ac3:abitrate=192 -channels
// 2 -vf scale=320:240 -srate 48000".
profiles::OutputOptions encoderOptions() {
    profiles::OutputOptions options;
    options.videoCodec = "mpeg4";
    options.videoBitrate = "800";
    options.audioEncoder = profiles::AudioEncoder::Lavc;
    options.audioCodec = "ac3";
    options.audioBitrate = "192";
    options.channels = "2";
    options.frameSize = {"320:240"};
    options.conversionSize = {"320:240"};
    options.sampleRate = "48000";
    return options;
}

using engine::OverwritePolicy;

QString media(const char *name) {
    return QStringLiteral(SPLICORA_TEST_MEDIA_DIR "/encoder/") + QLatin1String(name);
}

const QString kEncoder = QStringLiteral(SPLICORA_APP_DIR "/asapi.dll");
const QString kJobId = QStringLiteral("splicora-[0-9]+-[0-9a-f]{8}");

class EncoderJob : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::exists(kEncoder)) << "build the encoder first";
        QDir(m_dir.path()).mkpath("app");
        QDir(m_dir.path()).mkpath("out");
        m_view.rows = {
            {media("h264_aac.mp4"), 3}, {media("mpeg4_pcm.mov"), 2.5}, {media("mpeg2_mp2.mpg"), 2}};
        m_inputs.output = encoderOptions();
        m_inputs.tempFolder = path("temp");
        m_inputs.defaultTempFolder = path("app/temp/");
        m_inputs.encoderPath = kEncoder;
        m_inputs.outputFile = path("out/joined.avi");
        m_inputs.outputExt = ".avi";
        m_inputs.overwrite = OverwritePolicy::Overwrite;
        m_job.setPump([this] {
            platform::pumpMessages();
            if (m_onPump)
                m_onPump();
        });
    }

    QString path(const QString &name) const { return m_dir.path() + "/" + name; }
    // Everything in the folder, folders and hidden files too.
    QStringList entries(const QString &folder) const {
        return QDir(path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QStringList tempFiles() const { return entries("temp"); }
    QStringList outFiles() const { return entries("out"); }
    QStringList messageTexts() const { return m_platform.dialogs->messageTexts(); }
    QTemporaryDir m_dir;
    fake::Platform m_platform;
    scripted::View m_view;
    engine::Job m_job{m_view};
    engine::JobInputs m_inputs;
    std::function<void()> m_onPump;
};

TEST_F(EncoderJob, ThreeFormatsJoinIntoOneFileOfTheSumOfTheirLengths) {
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(messageTexts(), QStringList{"The joining is completed successfully."});
    EXPECT_EQ(m_view.statuses(), QStringList(3, "Complete"));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(outFiles(), QStringList{"joined.avi"});
    const ProbedOutput probed = probeOutput(path("out/joined.avi"));
    EXPECT_EQ(probed.formats, QStringList{"avi"});
    EXPECT_EQ(probed.width, 320);
    EXPECT_EQ(probed.height, 240);
    EXPECT_NEAR(probed.duration, 7.5, 0.3);
    EXPECT_EQ(m_view.totalBar, 100);
}

// The bars move while a run goes on, in every locale: the test program runs again under a comma
// locale (see CMakeLists.txt). A bar strictly between 0 and 100 can only come from a position
// read during a run; the ends of the runs set 0 and 100.
TEST_F(EncoderJob, TheBarsMoveDuringARun) {
    m_view.rows = {{media("one_minute.mp4"), 60}, {media("h264_aac.mp4"), 3}};
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList(2, "Complete"));
    const auto between = [](int bar) { return bar > 0 && bar < 100; };
    EXPECT_TRUE(std::any_of(m_view.currentBars.begin(), m_view.currentBars.end(), between))
        << testing::PrintToString(m_view.currentBars);
    EXPECT_TRUE(std::any_of(m_view.totalBars.begin(), m_view.totalBars.end(), between))
        << testing::PrintToString(m_view.totalBars);
}

TEST_F(EncoderJob, AnInputTheEncoderCannotReadIsAnError) {
    m_view.rows[1] = {media("not_a_video.avi"), -1};
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList({"Waiting for joining", "Error", "OK"}));
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    const fake::Message &m = m_platform.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Error");
    EXPECT_EQ(m.icon, platform::Dialogs::Icon::Critical);
    const QString head = "The conversion of '" + media("not_a_video.avi") + "' failed:\n";
    EXPECT_TRUE(m.text.startsWith(head)) << m.text.toStdString();
    EXPECT_TRUE(m.text.mid(head.size()).contains("not_a_video.avi")) << m.text.toStdString();
    EXPECT_FALSE(m.text.mid(head.size()).contains('\n'));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_EQ(m_job.state(), engine::jsIdle);
}

TEST_F(EncoderJob, AMissingEncoderAsksForAReinstall) {
    m_inputs.encoderPath = path("app/asapi.dll");
    const LogCapture log;
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(messageTexts(), QStringList{"Error. Please re-install Splicora"});
    // Why, for whoever looks into the log.
    EXPECT_TRUE(log.lines().contains(path("app/asapi.dll") +
                                     " cannot be started: No such file or directory"))
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(m_view.statuses(), QStringList({"Converting", "OK", "OK"}));
    EXPECT_TRUE(outFiles().isEmpty());
}

TEST_F(EncoderJob, StopDuringTheSecondRowEndsTheEncoderAtOnce) {
    m_onPump = [this] {
        if (m_view.rows[1].status == status::Converting)
            m_job.Stop();
    };
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList({"Waiting for joining", "Stop", "OK"}));
    EXPECT_EQ(messageTexts(), QStringList{"The Coversion is canceled."});
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(outFiles().isEmpty());
}

// The real encoder process, logging a kill that comes while its output is still open (Stop's;
// a run kills every process once its output has ended too) and how the wait found it ended:
// "exit N", or the reason (a signal). Running from its start to its wait.
class RecordedProcess final : public engine::EncoderProcess {
public:
    RecordedProcess(QStringList &log, bool &running)
        : m_real(engine::ChildEncoderProcesses()()), m_log(log), m_running(running) {}
    Result<void> start(const QString &program, const QStringList &arguments) override {
        Result<void> started = m_real->start(program, arguments);
        m_running = bool(started);
        return started;
    }
    Result<Read> read(char *buffer,
                      std::size_t maxBytes,
                      int timeoutMs,
                      std::size_t *count) override {
        Result<Read> read = m_real->read(buffer, maxBytes, timeoutMs, count);
        m_outputEnded = !read || *read == Read::Ended;
        return read;
    }
    void kill() override {
        if (!m_outputEnded)
            m_log.append("killed while running");
        m_real->kill();
    }
    Result<int> wait() override {
        m_running = false;
        Result<int> status = m_real->wait();
        m_log.append(status ? "exit " + QString::number(*status) : status.error());
        return status;
    }

private:
    std::unique_ptr<engine::EncoderProcess> m_real;
    QStringList &m_log;
    bool &m_running;
    bool m_outputEnded = false;
};

// An encoder that prints nothing for half a minute. A call posted to the window's queue from the
// run's first pump, and each call it posts in turn, is handled while the encoder runs only if the
// job handles the window's events between reads that find nothing; the third presses Stop.
// Without that the encoder would end by itself, with status 0, and nobody would press Stop.
TEST_F(EncoderJob, ASilentEncoderNeitherFreezesTheWindowNorOutlivesStop) {
    const QString silent = path("app/silent.sh");
    QFile file(silent);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexec sleep 30\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_inputs.encoderPath = silent;

    QStringList encoderLog;
    bool running = false;
    engine::Job job(m_view, [&] { return std::make_unique<RecordedProcess>(encoderLog, running); });

    QObject window;
    int handledWhileRunning = 0;
    std::function<void()> round = [&] {
        if (!running)
            return;
        if (++handledWhileRunning == 3)
            job.Stop();
        else
            QMetaObject::invokeMethod(&window, round, Qt::QueuedConnection);
    };
    bool posted = false;
    job.setPump([&] {
        platform::pumpMessages();
        if (running && !posted) {
            posted = true;
            QMetaObject::invokeMethod(&window, round, Qt::QueuedConnection);
        }
    });
    ASSERT_TRUE(job.Start(m_inputs));
    EXPECT_EQ(handledWhileRunning, 3)
        << "the window's events were handled while the encoder was silent";
    EXPECT_EQ(encoderLog,
              QStringList({"killed while running", silent + " was ended by signal 9 (Killed)"}))
        << "Stop ended the silent encoder";
    EXPECT_EQ(m_view.statuses(), QStringList({"Stop", "OK", "OK"}));
    EXPECT_EQ(messageTexts(), QStringList{"The Coversion is canceled."});
}

struct FullDiskCase {
    const char *phase;
    bool signal;
};

std::ostream &operator<<(std::ostream &os, const FullDiskCase &c) {
    return os << c.phase << (c.signal ? " with the signal" : " with a failing write");
}

class FullDisk : public EncoderJob, public testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisk, IsAFailureThatLeavesNoPartialFile) {
    const FullDiskCase &c = GetParam();
    const bool conversion = QLatin1String(c.phase) == "conversion";
    const QString script = path("app/limited.sh");
    ASSERT_TRUE(writeFullDiskEncoder(script, kEncoder, c.phase, 40,
                                     c.signal ? FullDiskEnd::Signal : FullDiskEnd::FailedWrite));
    m_inputs.encoderPath = script;
    ASSERT_TRUE(m_job.Start(m_inputs));
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    const fake::Message &m = m_platform.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Error");
    const QString head = conversion ? "The conversion of '" + media("h264_aac.mp4") + "' failed:\n"
                                    : QString("The joining failed:\n");
    // The file it was writing: in the job's work folder, or hidden beside the output.
    const QString written =
        conversion
            ? QRegularExpression::escape(path("temp/")) + kJobId + "/0\\.avi"
            : QRegularExpression::escape(path("out/.joined.avi.")) + kJobId + "\\.partial\\.avi";
    if (c.signal) {
        // Killed in the middle: its last words are a progress line, then what killed it.
        EXPECT_TRUE(m.text.startsWith(head + "Pos:")) << m.text.toStdString();
        EXPECT_TRUE(
            m.text.endsWith("\n" + script + " was ended by signal 25 (File size limit exceeded)"))
            << m.text.toStdString();
    } else {
        EXPECT_TRUE(QRegularExpression(
                        QRegularExpression::anchoredPattern(QRegularExpression::escape(head) +
                                                            "asapi: error: cannot write '" +
                                                            written + "': File too large"))
                        .match(m.text)
                        .hasMatch())
            << m.text.toStdString();
    }
    EXPECT_EQ(m_view.statuses(),
              conversion ? QStringList({"Error", "OK", "OK"}) : QStringList(3, "Error"));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_EQ(m_job.state(), engine::jsIdle);
}

const FullDiskCase kFullDisks[] = {
    {"conversion", false},
    {"joining", false},
    {"conversion", true},
    {"joining", true},
};

INSTANTIATE_TEST_SUITE_P(Phases, FullDisk, testing::ValuesIn(kFullDisks));

// --- Programs that share folders ----------------------------------------------------------------

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Another program running one job (tests/engine/JobRunner.cpp) with this test's temp folder.
class OtherProgram {
public:
    OtherProgram(const QString &temp, const QString &output, const QStringList &clips) {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(SPLICORA_JOB_RUNNER),
                        QStringList{kEncoder, temp, output} + clips);
    }
    ~OtherProgram() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool started() { return m_process.waitForStarted(); }
    // Waits until ready() says so (checked every few milliseconds) while the program runs.
    bool waitUntil(const std::function<bool()> &ready) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000 && m_process.state() == QProcess::Running) {
            if (ready())
                return true;
            QThread::msleep(3);
        }
        return false;
    }
    void killHard() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    // Its exit status and messages, once it has ended.
    QString finish() {
        m_process.waitForFinished(60000);
        return QString::number(m_process.exitCode()) + ' ' +
               QString::fromUtf8(m_process.readAll()).trimmed();
    }

private:
    QProcess m_process;
};

// A second program is killed in the middle of its joining: the earlier output keeps its name and
// bytes, and the next job anywhere in those folders removes what the killed one left.
TEST_F(EncoderJob, AKilledProgramsLeftoversGoWithTheNextJob) {
    const QByteArray earlier("the earlier output \0 byte for byte", 34);
    {
        QFile file(path("out/joined.avi"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    const QString longClip = media("long_25fps.mp4");
    OtherProgram other(path("temp"), path("out/joined.avi"), {longClip, longClip});
    ASSERT_TRUE(other.started());
    // The joining has begun when its hidden partial file beside the output holds bytes.
    QString partial;
    ASSERT_TRUE(other.waitUntil([&] {
        for (const QString &name : outFiles()) {
            if (name.endsWith(".partial.avi") && QFileInfo(path("out/" + name)).size() > 0)
                partial = name;
        }
        return !partial.isEmpty();
    })) << other.finish().toStdString();
    other.killHard();

    EXPECT_EQ(readFile(path("out/joined.avi")), earlier);
    EXPECT_EQ(outFiles(), QStringList({partial, "joined.avi"}));
    ASSERT_EQ(tempFiles().size(), 1) << "the killed program's work folder";
    EXPECT_TRUE(partial.contains(tempFiles()[0])) << "both carry the job's name";

    m_inputs.outputFile = path("out/next.avi");
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(messageTexts(), QStringList{"The joining is completed successfully."});
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(outFiles(), QStringList({"joined.avi", "next.avi"}));
    EXPECT_EQ(readFile(path("out/joined.avi")), earlier);
}

// Two programs at once with one temp folder and one output folder: the job that starts second
// leaves the running one's files alone, and both complete.
TEST_F(EncoderJob, TwoProgramsWithOneTempFolderBothComplete) {
    const QString longClip = media("long_25fps.mp4");
    OtherProgram other(path("temp"), path("out/other.avi"), {longClip, media("h264_aac.mp4")});
    ASSERT_TRUE(other.started());
    // Its work folder holds its first intermediate: its job is under way.
    ASSERT_TRUE(other.waitUntil([&] {
        const QStringList folders = tempFiles();
        return folders.size() == 1 && QFile::exists(path("temp/" + folders[0] + "/0.avi"));
    })) << other.finish().toStdString();

    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(messageTexts(), QStringList{"The joining is completed successfully."});
    EXPECT_EQ(other.finish(), "0 The joining is completed successfully.");

    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(outFiles(), QStringList({"joined.avi", "other.avi"}));
    EXPECT_NEAR(probeOutput(path("out/joined.avi")).duration, 7.5, 0.3);
    EXPECT_NEAR(probeOutput(path("out/other.avi")).duration, 23, 0.3);
}

}  // namespace
