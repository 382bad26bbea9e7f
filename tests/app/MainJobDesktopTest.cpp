// Whole jobs in the real main window with the real encoder, and the desktop around them: the
// program's real D-Bus services talk to stand-ins for logind, the screen saver, the notifications
// and the taskbar on a private bus. The machine stays awake for the job and no longer, a person
// in another window hears how it ended, and power-off waits for a countdown that can be
// cancelled and for the system's yes.
#include "MainJobFixture.h"

#include "../common/DesktopStandIns.h"
#include "../common/PrivateBus.h"
#include "engine/Job.h"
#include "widgets/PowerOffCountdown.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <iostream>
#include <ostream>
#include <tuple>

namespace {

using namespace mainjob;
using namespace std::chrono_literals;
using Options = DesktopStandIns::Options;

const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

class MainJobDesktopTest : public MainJobTest {
protected:
    void serve(const Options &options) {
        ASSERT_TRUE(m_bus.running());
        m_standIns = std::make_unique<DesktopStandIns>(m_bus.address(), options);
        ASSERT_TRUE(m_standIns->ready());
        m_fakes.useBuses(m_bus.buses());
    }

    // The window as the person sees it: in front, or behind another program's window.
    void setActive(TMainForm &form, bool active) {
        if (active) {
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            return;
        }
        m_elsewhere = std::make_unique<QWidget>();
        m_elsewhere->setWindowTitle("another program");
        m_elsewhere->show();
        m_elsewhere->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_elsewhere.get()));
        ASSERT_FALSE(form.isActiveWindow());
    }

    // The program holds the one lock of the job (its answer has come while the job wanted it),
    // or has let it go.
    bool lockHeld() const {
        return DesktopStandIns::waitFor([&] { return m_fakes.desktopCalls->locksTaken == 1; }) &&
               m_standIns->locks() == 1 && m_standIns->programCopiesSettleAt(0, 1);
    }
    bool lockGone() const {
        return m_standIns->locks() == 1 && m_standIns->programCopiesSettleAt(0, 0);
    }

    // The countdown dialog while it shows.
    static PowerOffCountdown *countdown() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<PowerOffCountdown *>(widget);
                dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // A job of two short clips with power-off chosen, in a window shown in front.
    std::unique_ptr<TMainForm> turnOffWindow() {
        Settings settings;
        settings.turnOff = true;
        auto form = startWindow("AVI (MPEG-4 and MP3)",
                                {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")}, settings);
        smallFrames(*form);
        form->edtOutputFile->setText(path("out/joined.avi"));
        return form;
    }

    PrivateBus m_bus;
    std::unique_ptr<DesktopStandIns> m_standIns;
    std::unique_ptr<QWidget> m_elsewhere;
};

// --- How a job ends ------------------------------------------------------------------------------

enum class Ending { Completed, Failed, Stopped, WindowClosed };

struct EndingCase {
    const char *name;
    Ending ending;
    QString message;  // the kind of message box at the end
    QString summary;  // of the notification
};

std::ostream &operator<<(std::ostream &os, const EndingCase &c) {
    return os << c.name;
}

class MainJobEndingTest : public MainJobDesktopTest,
                          public testing::WithParamInterface<std::tuple<EndingCase, bool>> {};

TEST_P(MainJobEndingTest, TheLockLastsTheJobAndAPersonElsewhereHearsHowItEnded) {
    const auto &[c, windowActive] = GetParam();
    ASSERT_NO_FATAL_FAILURE(serve({}));
    // The last row fails when the job ends in a failure, after the second has been seen running.
    const QString spoiled = path("spoiled.mpg");
    ASSERT_TRUE(QFile::copy(clip("mpeg2_mp2.mpg"), spoiled));
    auto form =
        startWindow("AVI (MPEG-4 and MP3)", {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"), spoiled});
    smallFrames(*form);
    form->edtOutputFile->setText(path("out/joined.avi"));
    if (c.ending == Ending::Failed) {
        // A video when added, no video any more when the job reaches it.
        QFile file(spoiled);
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    ASSERT_NO_FATAL_FAILURE(setActive(*form, windowActive));

    bool heldDuringJob = false;
    Watcher during([&] {
        if (form->ltvTask->topLevelItem(1)->text(kStatusColumn) != status::Converting)
            return false;
        heldDuringJob = lockHeld();
        if (c.ending == Ending::Stopped)
            QTest::mouseClick(form->tbtnStop, Qt::LeftButton);
        else if (c.ending == Ending::WindowClosed)
            form->close();
        return true;
    });
    bool goneAtMessage = false;
    m_fakes.dialogs->onMessage = [&](const fake::Message &) { goneAtMessage = lockGone(); };
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    ASSERT_TRUE(during.fired());
    const std::vector<DesktopStandIns::Call> calls = m_standIns->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().member, "Inhibit");
    EXPECT_EQ(calls.front().arguments,
              QVariantList({"sleep:idle", "Splicora", "Joining videos", "block"}));
    EXPECT_TRUE(heldDuringJob);
    EXPECT_EQ(shownMessages(), QStringList{c.message}) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(goneAtMessage) << "a message box may wait for hours";
    EXPECT_TRUE(DesktopStandIns::waitFor([&] { return m_standIns->released(0); }))
        << "nobody holds the lock once the job is over";
    EXPECT_EQ(m_standIns->locks(), 1);
    EXPECT_EQ(form->isVisible(), c.ending != Ending::WindowClosed);

    if (windowActive) {
        EXPECT_TRUE(m_standIns->members(kNotifications).isEmpty());
    } else {
        // Notify follows the capabilities' answer, whenever that comes.
        DesktopStandIns::waitFor([&] { return m_standIns->members(kNotifications).size() == 2; });
        ASSERT_EQ(m_standIns->members(kNotifications), QStringList({"GetCapabilities", "Notify"}));
        EXPECT_EQ(m_standIns->calls().back().arguments.at(3).toString(), c.summary);
    }

    // The taskbar entry showed the total bar from 0 and shows nothing now.
    ASSERT_TRUE(DesktopStandIns::waitFor([&] {
        const auto updates = m_standIns->launcherUpdates();
        return !updates.empty() && !updates.back().properties["progress-visible"].toBool();
    }));
    const auto updates = m_standIns->launcherUpdates();
    ASSERT_GE(updates.size(), 2u);
    EXPECT_EQ(updates.front().properties["progress"].toDouble(), 0.0);
    EXPECT_EQ(updates.front().appUri, "application://org.splicora.Splicora.desktop");
    double last = 0;
    for (std::size_t i = 0; i + 1 < updates.size(); ++i) {
        const double progress = updates[i].properties["progress"].toDouble();
        EXPECT_GE(progress, last);
        last = progress;
    }
    EXPECT_EQ(last, c.ending == Ending::Completed ? 1.0 : form->pgbTotal->value() / 100.0);
}

const EndingCase kEndings[] = {
    {"Completed", Ending::Completed, "Complete (Information)", "Joining complete"},
    {"Failed", Ending::Failed, "Error (Critical)", "Joining failed"},
    {"Stopped", Ending::Stopped, "Cancel (Information)", "Joining stopped"},
    {"WindowClosed", Ending::WindowClosed, "Cancel (Information)", "Joining stopped"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobEndingTest,
                         testing::Combine(testing::ValuesIn(kEndings), testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "InFront" : "Behind");
                         });

// --- Where logind is not there -------------------------------------------------------------------

struct FallbackCase {
    const char *name;
    bool screenSaver;
    QStringList duringJob, atMessage;  // what the screen saver is asked
};

std::ostream &operator<<(std::ostream &os, const FallbackCase &c) {
    return os << c.name;
}

class MainJobFallbackTest : public MainJobDesktopTest,
                            public testing::WithParamInterface<FallbackCase> {};

TEST_P(MainJobFallbackTest, TheScreenSaverHoldsTheJobElseNothingIsShown) {
    const FallbackCase &c = GetParam();
    Options options;
    options.login1 = false;
    options.screenSaver = c.screenSaver;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    auto form = startWindow("AVI (MPEG-4 and MP3)", {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov")});
    smallFrames(*form);
    form->edtOutputFile->setText(path("out/joined.avi"));
    QStringList duringJob, atMessage;
    Watcher during([&] {
        if (form->ltvTask->topLevelItem(1)->text(kStatusColumn) != status::Converting)
            return false;
        duringJob = m_standIns->members(kScreenSaver);
        return true;
    });
    m_fakes.dialogs->onMessage = [&](const fake::Message &) {
        // UnInhibit goes out before the message; the screen saver hears it when it comes.
        DesktopStandIns::waitFor(
            [&] { return m_standIns->members(kScreenSaver).size() == c.atMessage.size(); });
        atMessage = m_standIns->members(kScreenSaver);
    };
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_TRUE(during.fired());
    EXPECT_EQ(duringJob, c.duringJob);
    EXPECT_EQ(atMessage, c.atMessage);
    EXPECT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    if (!c.screenSaver) {
        EXPECT_TRUE(m_standIns->calls().empty());
    }
}

const FallbackCase kFallbacks[] = {
    {"ScreenSaver", true, {"Inhibit"}, {"Inhibit", "UnInhibit"}},
    {"Nobody", false, {}, {}},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobFallbackTest,
                         testing::ValuesIn(kFallbacks),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Power-off -----------------------------------------------------------------------------------

TEST_F(MainJobDesktopTest, TheCountdownRunsOutThenTheComputerIsTurnedOff) {
    ASSERT_NO_FATAL_FAILURE(serve({}));
    auto form = turnOffWindow();
    form->setPowerOffCountdown(3, std::chrono::milliseconds(60));
    QStringList texts;
    bool heldInCountdown = false;
    QStringList askedInCountdown;
    Watcher watcher([&] {
        if (PowerOffCountdown *dialog = countdown()) {
            if (texts.isEmpty()) {
                heldInCountdown = lockHeld();
                askedInCountdown = m_standIns->members(kLogin1);
            }
            if (texts.isEmpty() || texts.back() != dialog->labCountdown->text())
                texts.append(dialog->labCountdown->text());
        }
        return false;
    });
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    // The window closes once logind has said yes and taken the PowerOff.
    EXPECT_TRUE(DesktopStandIns::waitFor([&] { return !form->isVisible(); }));

    EXPECT_EQ(texts, QStringList({PowerOffCountdown::text(3), PowerOffCountdown::text(2),
                                  PowerOffCountdown::text(1)}));
    EXPECT_EQ(texts.front(), "The joining is complete. The computer will turn off in 3 seconds.");
    EXPECT_EQ(texts.back(), "The joining is complete. The computer will turn off in 1 second.");
    EXPECT_TRUE(heldInCountdown) << "an idle machine would sleep the moment the lock went";
    EXPECT_EQ(askedInCountdown, QStringList{"Inhibit"});
    EXPECT_EQ(m_standIns->members(kLogin1), QStringList({"Inhibit", "CanPowerOff", "PowerOff"}));
    EXPECT_EQ(m_standIns->calls().back().arguments, QVariantList{false});
    EXPECT_TRUE(m_fakes.dialogs->messages.empty()) << messageTexts().join('\n').toStdString();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(m_fakes.power->powerOffs, 0) << "the real service asked the stand-in";
}

TEST_F(MainJobDesktopTest, CancelKeepsTheComputerAndTheProgramWithACompletedJob) {
    ASSERT_NO_FATAL_FAILURE(serve({}));
    auto form = turnOffWindow();
    // The real countdown: Cancel is pressed as soon as it shows.
    form->setPowerOffCountdown(60, std::chrono::seconds(1));
    QString shown;
    Watcher canceller([&] {
        PowerOffCountdown *dialog = countdown();
        if (!dialog)
            return false;
        shown = dialog->labCountdown->text();
        // Enter and Escape, too, keep the computer on.
        EXPECT_EQ(dialog->focusWidget(), dialog->btnCancel);
        EXPECT_TRUE(dialog->btnCancel->isDefault());
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_TRUE(canceller.fired());
    // Cancel ended the countdown before it ran out: the power service is never asked (below).

    EXPECT_EQ(shown, "The joining is complete. The computer will turn off in 60 seconds.");
    EXPECT_EQ(m_standIns->members(kLogin1), QStringList{"Inhibit"});
    EXPECT_TRUE(lockGone());
    EXPECT_TRUE(m_fakes.dialogs->messages.empty()) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    EXPECT_EQ(outFiles(), QStringList{"joined.avi"});
    expectIdleWindow(*form);
    EXPECT_EQ(form->job().state(), engine::jsIdle);
}

struct RefusalCase {
    const char *name;
    QString canPowerOff;
    bool refusePowerOff;
    QStringList asked;
    QString reason;
};

std::ostream &operator<<(std::ostream &os, const RefusalCase &c) {
    return os << c.name;
}

class MainJobPowerOffRefusedTest : public MainJobDesktopTest,
                                   public testing::WithParamInterface<RefusalCase> {};

TEST_P(MainJobPowerOffRefusedTest, SaysTheComputerCouldNotBeTurnedOff) {
    const RefusalCase &c = GetParam();
    Options options;
    options.canPowerOff = c.canPowerOff;
    options.refusePowerOff = c.refusePowerOff;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    auto form = turnOffWindow();
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    // logind's answer brings the message, after Start has returned.
    EXPECT_TRUE(DesktopStandIns::waitFor([&] { return !m_fakes.dialogs->messages.empty(); }));

    EXPECT_EQ(m_standIns->members(kLogin1), c.asked);
    EXPECT_EQ(shownMessages(), QStringList{"Turn Off (Warning)"});
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    EXPECT_EQ(m_fakes.dialogs->messages[0].text,
              "The computer could not be turned off.\n" + c.reason);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    expectIdleWindow(*form);
}

const RefusalCase kRefusals[] = {
    {"CanPowerOffSaysNo",
     "no",
     false,
     {"Inhibit", "CanPowerOff"},
     "The system answers \"no\" when asked whether it may be turned off."},
    {"PowerOffFails",
     "yes",
     true,
     {"Inhibit", "CanPowerOff", "PowerOff"},
     "systemd-logind did not do PowerOff: Access denied"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobPowerOffRefusedTest,
                         testing::ValuesIn(kRefusals),
                         [](const auto &info) { return std::string(info.param.name); });

// --- A desktop that hangs ------------------------------------------------------------------------

TEST_F(MainJobDesktopTest, ADesktopThatHangsCostsTheWindowNothing) {
    Options options;
    options.hold = {kLogin1, kScreenSaver, kNotifications};
    ASSERT_NO_FATAL_FAILURE(serve(options));
    auto form = turnOffWindow();
    ASSERT_NO_FATAL_FAILURE(setActive(*form, false));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    // The job is over; logind and the notification server have its calls and answered none.
    ASSERT_TRUE(DesktopStandIns::waitFor([&] {
        return m_standIns->members(kLogin1) == QStringList({"Inhibit", "CanPowerOff"}) &&
               m_standIns->members(kNotifications) == QStringList{"GetCapabilities"};
    }));
    for (const DesktopStandIns::Call &call : m_standIns->calls())
        EXPECT_TRUE(call.held) << call.member.toStdString();
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    EXPECT_EQ(outFiles(), QStringList{"joined.avi"});
    EXPECT_EQ(m_fakes.desktopCalls->locksTaken, 0);
    // Until logind's answer, the window stays as the countdown left it.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->tbtnStart->isEnabled());
    const std::chrono::nanoseconds inside = m_fakes.desktopCalls->inside;
    std::cout << "[ measured ] the window's job in the D-Bus layer: "
              << std::chrono::duration<double, std::milli>(inside).count() << " ms in "
              << m_fakes.desktopCalls->calls << " calls\n";
    EXPECT_LT(inside, 100ms);

    // The answers come after all: the lock, which nobody wants any more, goes as it comes, and
    // logind's yes leads to PowerOff; once that is taken, the window closes.
    ASSERT_TRUE(m_standIns->answerHeld());
    EXPECT_TRUE(DesktopStandIns::waitFor([&] { return m_standIns->released(0); }));
    EXPECT_EQ(m_standIns->programCopies(0), 0);
    ASSERT_TRUE(DesktopStandIns::waitFor([&] { return m_standIns->members(kLogin1).size() == 3; }));
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(m_standIns->answerHeld());
    EXPECT_TRUE(DesktopStandIns::waitFor([&] { return !form->isVisible(); }));
    EXPECT_TRUE(m_fakes.dialogs->messages.empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(m_fakes.desktopCalls->locksTaken, 0);
}

}  // namespace
