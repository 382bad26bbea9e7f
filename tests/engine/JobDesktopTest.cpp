// A job and the desktop around it, with a scripted encoder and the program's real D-Bus services
// talking to stand-ins on a private bus: the machine kept awake for exactly the job, the word
// to a person who is not looking, the taskbar's bar, and the power-off after the countdown; and
// services that hang, which the job does not wait for.
#include "engine/Job.h"

#include "../common/DesktopStandIns.h"
#include "../common/FakePlatform.h"
#include "../common/PrivateBus.h"
#include "../common/QtPrinters.h"
#include "ScriptedJob.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <ostream>
#include <tuple>

namespace {

using namespace scripted;
using namespace std::chrono_literals;
using Options = DesktopStandIns::Options;

const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

class JobDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("app");
        QDir(m_dir.path()).mkpath("out");
        m_view.rows = {{"/videos/first.mp4", 10}, {"/videos/second.avi", 10}};
        m_inputs.output.conversionSize = {"320:240"};
        m_inputs.output.audioEncoder = profiles::AudioEncoder::Pcm;
        m_inputs.tempFolder = path("temp");
        m_inputs.defaultTempFolder = path("app/");
        m_inputs.encoderPath = path("app/asapi.dll");
        m_inputs.outputFile = path("out/movie.avi");
        m_inputs.outputExt = ".avi";
        m_inputs.overwrite = engine::OverwritePolicy::Overwrite;
        // The window's events are handled between reads, as in the program: the desktop's
        // answers come through them.
        m_job.setPump(&platform::pumpMessages);
    }

    void serve(Options options) {
        ASSERT_TRUE(m_bus.running());
        m_standIns = std::make_unique<DesktopStandIns>(m_bus.address(), std::move(options));
        ASSERT_TRUE(m_standIns->ready());
        m_platform.useBuses(m_bus.buses());
    }

    QString path(const QString &name) const { return m_dir.path() + "/" + name; }
    // The program holds the job's lock: logind's answer has come while the job wanted it, and
    // the program keeps the one copy that the answer gave it.
    bool lockHeld() const {
        return DesktopStandIns::waitFor([&] { return m_platform.desktopCalls->locksTaken == 1; }) &&
               m_standIns->locks() == 1 && m_standIns->programCopiesSettleAt(0, 1);
    }
    // The program has let the job's lock go: no copy of it is left anywhere, and none in the
    // program. A lock whose request or answer is still under way ends as its answer comes, while
    // events are handled (a message box handles them too).
    bool lockGone() const {
        return DesktopStandIns::waitFor(
                   [&] { return m_standIns->locks() == 1 && m_standIns->released(0); }) &&
               m_standIns->locks() == 1 && m_standIns->programCopies(0) == 0;
    }
    // The taskbar's updates once the last, which hides the bar, has arrived.
    std::vector<DesktopStandIns::LauncherUpdate> finalTaskbar() const {
        DesktopStandIns::waitFor([&] {
            const auto updates = m_standIns->launcherUpdates();
            return !updates.empty() && !updates.back().properties["progress-visible"].toBool();
        });
        return m_standIns->launcherUpdates();
    }

    QTemporaryDir m_dir;
    fake::Platform m_platform;
    PrivateBus m_bus;
    std::unique_ptr<DesktopStandIns> m_standIns;
    Encoder m_encoder;
    View m_view;
    engine::Job m_job{m_view, m_encoder.factory()};
    engine::JobInputs m_inputs;
};

// --- Each ending ---------------------------------------------------------------------------------

enum class Ending { Completed, Failed, Stopped, Closed, NotStarted };

struct EndingCase {
    const char *name;
    Ending ending;
    QString summary;  // of the notification
};

std::ostream &operator<<(std::ostream &os, const EndingCase &c) {
    return os << c.name;
}

class JobEnding : public JobDesktopTest,
                  public testing::WithParamInterface<std::tuple<EndingCase, bool>> {
protected:
    // The runs of a job that ends so; during the first, check runs.
    void script(Ending ending, const std::function<void()> &check) {
        EncoderRun first = runThrough({5});
        switch (ending) {
            case Ending::Completed:
                m_encoder.runs = {first, runThrough({10}), runThrough({10, 20})};
                break;
            case Ending::Failed:
                first = runThrough({5}, 1);
                break;
            case Ending::Stopped:
                first.steps.insert(first.steps.end() - 1, action([this] { m_job.Stop(); }));
                break;
            case Ending::Closed:
                first.steps.insert(first.steps.end() - 1,
                                   action([this] { EXPECT_FALSE(m_job.RequestClose()); }));
                break;
            case Ending::NotStarted:
                first.cannotStart = true;
                break;
        }
        first.steps.insert(first.steps.begin(), action(check));
        if (ending != Ending::Completed)
            m_encoder.runs = {first};
        else
            m_encoder.runs.front() = first;
    }
};

TEST_P(JobEnding, HoldsTheMachineAwakeUntilTheEndAndTellsAnAbsentPerson) {
    const auto &[c, windowActive] = GetParam();
    ASSERT_NO_FATAL_FAILURE(serve({}));
    m_view.active = windowActive;
    bool heldDuringRun = false, goneAtMessage = false;
    script(c.ending, [&] { heldDuringRun = lockHeld(); });
    m_platform.dialogs->onMessage = [&](const fake::Message &) { goneAtMessage = lockGone(); };
    ASSERT_TRUE(m_job.Start(m_inputs));

    // A job that ends at once may be over before logind has its request.
    DesktopStandIns::waitFor([&] { return !m_standIns->calls().empty(); });
    const std::vector<DesktopStandIns::Call> calls = m_standIns->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().member, "Inhibit");
    EXPECT_EQ(calls.front().arguments,
              QVariantList({"sleep:idle", "Splicora", "Joining videos", "block"}));
    EXPECT_EQ(m_standIns->locks(), 1) << "one lock for the whole job";
    if (c.ending != Ending::NotStarted) {
        EXPECT_TRUE(heldDuringRun);
    }
    // The message waits for a person who may be gone for hours: the machine may sleep by then.
    ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
    EXPECT_TRUE(goneAtMessage);
    EXPECT_EQ(m_view.closes, c.ending == Ending::Closed ? 1 : 0);

    if (windowActive) {
        EXPECT_TRUE(m_standIns->members(kNotifications).isEmpty());
    } else {
        // Notify follows the capabilities' answer, whenever that comes.
        DesktopStandIns::waitFor([&] { return m_standIns->members(kNotifications).size() == 2; });
        ASSERT_EQ(m_standIns->members(kNotifications), QStringList({"GetCapabilities", "Notify"}));
        const QVariantList notify = m_standIns->calls().back().arguments;
        EXPECT_EQ(notify.at(3).toString(), c.summary);
        const QString body = notify.at(4).toString();
        switch (c.ending) {
            case Ending::Completed:
                EXPECT_EQ(body, path("out/movie.avi"));
                break;
            case Ending::Failed:
            case Ending::NotStarted:
                // What the message box says.
                EXPECT_EQ(body, m_platform.dialogs->messages.at(0).text);
                break;
            case Ending::Stopped:
            case Ending::Closed:
                EXPECT_EQ(body, "The output file was not written.");
                break;
        }
    }
}

const EndingCase kEndings[] = {
    {"Completed", Ending::Completed, "Joining complete"},
    {"Failed", Ending::Failed, "Joining failed"},
    {"Stopped", Ending::Stopped, "Joining stopped"},
    {"WindowClosed", Ending::Closed, "Joining stopped"},
    {"EncoderMissing", Ending::NotStarted, "Joining failed"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         JobEnding,
                         testing::Combine(testing::ValuesIn(kEndings), testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WindowActive" : "WindowInactive");
                         });

TEST_F(JobDesktopTest, TheTaskbarFollowsTheTotalBarAndGoesWithTheJob) {
    ASSERT_NO_FATAL_FAILURE(serve({}));
    m_encoder.runs = {runThrough({5}), runThrough({5, 10}), runThrough({10, 20})};
    ASSERT_TRUE(m_job.Start(m_inputs));
    const auto updates = finalTaskbar();
    ASSERT_GE(updates.size(), 3u);
    QList<double> shown;
    for (std::size_t i = 0; i + 1 < updates.size(); ++i) {
        EXPECT_TRUE(updates[i].properties["progress-visible"].toBool());
        shown.append(updates[i].properties["progress"].toDouble());
    }
    // Each change of the total bar once, from the start to the end.
    EXPECT_EQ(shown.front(), 0.0);
    EXPECT_EQ(shown.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());
    QList<int> bars;
    for (int bar : m_view.totalBars) {
        if (bars.isEmpty() || bars.back() != bar)
            bars.append(bar);
    }
    EXPECT_EQ(shown.size(), bars.size());
}

// --- Without logind ------------------------------------------------------------------------------

TEST_F(JobDesktopTest, WithoutLogindTheScreenSaverIsAskedForTheJob) {
    Options options;
    options.login1 = false;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    QStringList duringRun, atMessage;
    EncoderRun first = runThrough({5});
    first.steps.insert(
        first.steps.begin(), action([&] {
            // Once the screen saver's lock has come.
            DesktopStandIns::waitFor([&] { return m_platform.desktopCalls->locksTaken == 1; });
            duringRun = m_standIns->members(kScreenSaver);
        }));
    m_encoder.runs = {first};
    m_platform.dialogs->onMessage = [&](const fake::Message &) {
        // UnInhibit goes out before the message; the screen saver hears it when it comes.
        DesktopStandIns::waitFor([&] { return m_standIns->members(kScreenSaver).size() == 2; });
        atMessage = m_standIns->members(kScreenSaver);
    };
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(duringRun, QStringList{"Inhibit"});
    EXPECT_EQ(atMessage, QStringList({"Inhibit", "UnInhibit"}));
    EXPECT_EQ(m_platform.dialogs->messageTexts(),
              QStringList{"The joining is completed successfully."});
}

TEST_F(JobDesktopTest, WithNobodyToAskTheJobRunsAsBefore) {
    Options options;
    options.login1 = false;
    options.screenSaver = false;
    options.notifications = false;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    m_view.active = false;
    ASSERT_TRUE(m_job.Start(m_inputs));
    EXPECT_EQ(m_view.statuses(), QStringList(2, "Complete"));
    EXPECT_EQ(m_platform.dialogs->messageTexts(),
              QStringList{"The joining is completed successfully."});
    EXPECT_TRUE(m_standIns->calls().empty());
}

// --- Turning the computer off --------------------------------------------------------------------

struct TurnOffCase {
    const char *name;
    bool login1 = true;
    QString canPowerOff = "yes";
    bool refusePowerOff = false;
    bool countdownRunsOut = true;
    QStringList asked = {};  // of logind after the Inhibit
    QString reason = {};     // the start of the reason in the message; empty: no message
};

std::ostream &operator<<(std::ostream &os, const TurnOffCase &c) {
    return os << c.name;
}

class TurnOff : public JobDesktopTest, public testing::WithParamInterface<TurnOffCase> {};

TEST_P(TurnOff, AfterTheCountdownOnlyWhenTheSystemAgrees) {
    const TurnOffCase &c = GetParam();
    Options options;
    options.login1 = c.login1;
    options.canPowerOff = c.canPowerOff;
    options.refusePowerOff = c.refusePowerOff;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    m_inputs.turnOff = true;
    m_inputs.exitProgram = true;
    m_inputs.openFolder = true;
    m_view.countdownRunsOut = c.countdownRunsOut;
    bool heldInCountdown = false;
    QStringList askedInCountdown;
    m_view.onCountdown = [&] {
        heldInCountdown = !c.login1 || lockHeld();
        askedInCountdown = m_standIns->members(kLogin1);
    };
    bool activeAtClose = true;
    m_view.onClose = [&] { activeAtClose = m_job.active(); };
    ASSERT_TRUE(m_job.Start(m_inputs));
    if (c.countdownRunsOut) {
        // The system's answer decides the end, once it comes.
        ASSERT_TRUE(DesktopStandIns::waitFor(
            [&] { return m_view.closes > 0 || !m_platform.dialogs->messages.empty(); }));
    }

    EXPECT_EQ(m_view.countdowns, 1);
    // An hour-long idle machine would sleep the moment the lock went: it lasts the countdown.
    EXPECT_TRUE(heldInCountdown);
    const QStringList inhibit = c.login1 ? QStringList{"Inhibit"} : QStringList();
    EXPECT_EQ(askedInCountdown, inhibit) << "nothing is asked before the countdown ends";
    EXPECT_EQ(m_standIns->members(kLogin1), inhibit + c.asked);
    if (c.asked.contains("PowerOff")) {
        EXPECT_EQ(m_standIns->calls().back().arguments, QVariantList{false})
            << "never a password prompt";
    }
    if (c.login1) {
        EXPECT_TRUE(lockGone());
    }
    const bool off = c.countdownRunsOut && c.reason.isEmpty();
    EXPECT_EQ(m_view.closes, off ? 1 : 0);
    if (off) {
        EXPECT_FALSE(activeAtClose) << "the window closes once the job is over";
    }
    EXPECT_TRUE(m_platform.shell->opened.isEmpty());
    if (c.reason.isEmpty()) {
        EXPECT_TRUE(m_platform.dialogs->messages.empty())
            << m_platform.dialogs->messageTexts().join('\n').toStdString();
    } else {
        ASSERT_EQ(m_platform.dialogs->messages.size(), 1u);
        const fake::Message &m = m_platform.dialogs->messages[0];
        EXPECT_EQ(m.caption, "Turn Off");
        EXPECT_EQ(m.icon, platform::Dialogs::Icon::Warning);
        EXPECT_TRUE(m.text.startsWith("The computer could not be turned off.\n" + c.reason))
            << m.text.toStdString();
    }
    // Kept on, the program stays with a completed job.
    if (!off) {
        EXPECT_EQ(m_job.state(), engine::jsIdle);
        EXPECT_FALSE(m_view.progressShown);
        EXPECT_TRUE(m_view.controlsEnabled);
    }
    EXPECT_EQ(m_view.statuses(), QStringList(2, "Complete"));
}

const TurnOffCase kTurnOffs[] = {
    {.name = "CountdownRunsOut", .asked = {"CanPowerOff", "PowerOff"}},
    {.name = "Cancelled", .countdownRunsOut = false},
    {.name = "SystemSaysNo",
     .canPowerOff = "no",
     .asked = {"CanPowerOff"},
     .reason = "The system answers \"no\" when asked whether it may be turned off."},
    {.name = "SystemWantsAPassword",
     .canPowerOff = "challenge",
     .asked = {"CanPowerOff"},
     .reason = "The system answers \"challenge\""},
    {.name = "SystemCannot",
     .canPowerOff = "na",
     .asked = {"CanPowerOff"},
     .reason = "The system answers \"na\""},
    {.name = "PowerOffRefused",
     .refusePowerOff = true,
     .asked = {"CanPowerOff", "PowerOff"},
     .reason = "systemd-logind did not do PowerOff: Access denied"},
    {.name = "NoLogind", .login1 = false, .reason = "systemd-logind did not do CanPowerOff"},
};
INSTANTIATE_TEST_SUITE_P(Table, TurnOff, testing::ValuesIn(kTurnOffs), [](const auto &info) {
    return std::string(info.param.name);
});

// --- Services that hang --------------------------------------------------------------------------

TEST_F(JobDesktopTest, ServicesThatNeverAnswerCostStartAndTheEndNothing) {
    Options options;
    options.hold = {kLogin1, kScreenSaver, kNotifications};
    ASSERT_NO_FATAL_FAILURE(serve(options));
    m_view.active = false;    // the end is told to a person elsewhere
    m_inputs.turnOff = true;  // and the system is asked to turn the computer off
    const fake::DesktopCalls &calls = *m_platform.desktopCalls;
    bool inhibitOut = false;
    std::chrono::nanoseconds inStart{};
    EncoderRun first = runThrough({5});
    first.steps.insert(first.steps.begin(), action([&] {
                           // logind has the call and keeps its answer, and the job has gone on
                           // to its first run all the same.
                           inhibitOut =
                               DesktopStandIns::waitFor([&] {
                                   return m_standIns->members(kLogin1) == QStringList{"Inhibit"};
                               }) &&
                               m_standIns->calls().front().held && calls.locksTaken == 0;
                           inStart = calls.inside;
                       }));
    m_encoder.runs = {first, runThrough({10}), runThrough({10, 20})};
    ASSERT_TRUE(m_job.Start(m_inputs));

    EXPECT_TRUE(inhibitOut);
    // The end has asked the notification server and logind, neither has answered, and the job
    // is over.
    ASSERT_TRUE(DesktopStandIns::waitFor([&] {
        return m_standIns->members(kNotifications) == QStringList{"GetCapabilities"} &&
               m_standIns->members(kLogin1) == QStringList({"Inhibit", "CanPowerOff"});
    }));
    for (const DesktopStandIns::Call &call : m_standIns->calls())
        EXPECT_TRUE(call.held) << call.member.toStdString();
    EXPECT_EQ(calls.locksTaken, 0);
    EXPECT_FALSE(m_job.active());
    EXPECT_EQ(m_view.statuses(), QStringList(2, "Complete"));
    EXPECT_EQ(m_view.countdowns, 1);
    EXPECT_EQ(m_view.closes, 0);
    EXPECT_TRUE(m_platform.dialogs->messages.empty()) << "the answer decides, and it has not come";

    // What the window gave the desktop: the calls' own time, far from the answers' timeout of
    // 3 s that calls waiting for them would have spent.
    const std::chrono::nanoseconds inEnd = calls.inside - inStart;
    const auto ms = [](std::chrono::nanoseconds t) {
        return std::chrono::duration<double, std::milli>(t).count();
    };
    std::cout << "[ measured ] in the D-Bus layer: " << ms(inStart) << " ms up to the first run, "
              << ms(inEnd) << " ms from there to the end (" << calls.calls << " calls, longest "
              << ms(calls.longest) << " ms)\n";
    EXPECT_LT(inStart, 100ms);
    EXPECT_LT(inEnd, 100ms);
}

struct LateAnswerCase {
    const char *name;
    QString canPowerOff;
    bool off;  // the computer is being turned off
};

std::ostream &operator<<(std::ostream &os, const LateAnswerCase &c) {
    return os << c.name;
}

class LateAnswers : public JobDesktopTest, public testing::WithParamInterface<LateAnswerCase> {};

TEST_P(LateAnswers, ComeAfterTheJobAndStillDecide) {
    const LateAnswerCase &c = GetParam();
    Options options;
    options.hold = {kLogin1};
    options.canPowerOff = c.canPowerOff;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    m_inputs.turnOff = true;
    bool activeAtClose = true;
    m_view.onClose = [&] { activeAtClose = m_job.active(); };
    ASSERT_TRUE(m_job.Start(m_inputs));

    // Start has returned, with logind's answers still to come: the lock's and power-off's.
    ASSERT_TRUE(DesktopStandIns::waitFor([&] {
        return m_standIns->members(kLogin1) == QStringList({"Inhibit", "CanPowerOff"});
    }));
    EXPECT_FALSE(m_job.active());
    EXPECT_EQ(m_platform.desktopCalls->locksTaken, 0);
    // Until power-off's answer, the window stays as the countdown left it.
    EXPECT_FALSE(m_view.controlsEnabled);
    EXPECT_TRUE(m_view.progressShown);
    EXPECT_EQ(m_view.closes, 0);

    ASSERT_TRUE(m_standIns->answerHeld());
    // The job is over: the lock that comes now is let go as it comes.
    EXPECT_TRUE(lockGone());
    EXPECT_EQ(m_platform.desktopCalls->locksTaken, 0);
    if (c.off) {
        ASSERT_TRUE(
            DesktopStandIns::waitFor([&] { return m_standIns->members(kLogin1).size() == 3; }));
        EXPECT_EQ(m_standIns->members(kLogin1).back(), "PowerOff");
        EXPECT_EQ(m_view.closes, 0) << "the window closes once the computer is being turned off";
        ASSERT_TRUE(m_standIns->answerHeld());
        ASSERT_TRUE(DesktopStandIns::waitFor([&] { return m_view.closes == 1; }));
        EXPECT_FALSE(activeAtClose);
        EXPECT_TRUE(m_platform.dialogs->messages.empty());
    } else {
        ASSERT_TRUE(
            DesktopStandIns::waitFor([&] { return !m_platform.dialogs->messages.empty(); }));
        EXPECT_EQ(m_platform.dialogs->messageTexts(),
                  QStringList{"The computer could not be turned off.\nThe system answers \"" +
                              c.canPowerOff + "\" when asked whether it may be turned off."});
        EXPECT_EQ(m_platform.dialogs->messages[0].caption, "Turn Off");
        EXPECT_EQ(m_view.closes, 0);
        // The program stays with a completed job, as when the answer comes at once.
        EXPECT_TRUE(m_view.controlsEnabled);
        EXPECT_FALSE(m_view.progressShown);
        EXPECT_EQ(m_job.state(), engine::jsIdle);
        EXPECT_EQ(m_standIns->members(kLogin1), QStringList({"Inhibit", "CanPowerOff"}));
    }
    EXPECT_EQ(m_view.statuses(), QStringList(2, "Complete"));
}

const LateAnswerCase kLateAnswers[] = {
    {"TurnedOff", "yes", true},
    {"KeptOn", "no", false},
};
INSTANTIATE_TEST_SUITE_P(Table, LateAnswers, testing::ValuesIn(kLateAnswers), [](const auto &info) {
    return std::string(info.param.name);
});

}  // namespace
