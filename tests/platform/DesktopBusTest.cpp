// The desktop's services over D-Bus against stand-ins on a private bus: the sleep lock and its
// fallback, notifications, the taskbar entry, power-off; and services that hang, whose answers
// nobody waits for.
#include "platform/DesktopBus.h"

#include "../common/DesktopStandIns.h"
#include "../common/PrivateBus.h"
#include "../common/QtPrinters.h"
#include "base/Program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Well-known bus names of the three services; members() and the hold option are keyed by them, so
// a typo here would make those checks look at a service nobody calls.
const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

// What a test hears of one answer, once it has come.
template <typename T>
class Heard {
public:
    // The callback captures the shared slot by value, so it stays valid even if it runs after this
    // Heard is gone. A second answer would replace the first through emplace.
    platform::Answer<T> receiver() const {
        return [slot = m_slot](const Result<T> &outcome) { slot->emplace(outcome); };
    }
    // True once any answer has been stored; it never goes back to false.
    bool came() const { return m_slot->has_value(); }
    // Polls through DesktopStandIns::waitFor until an answer is stored and returns waitFor's
    // verdict. The caller asserts on it before dereferencing.
    bool wait() const {
        return DesktopStandIns::waitFor([&] { return came(); });
    }
    // Both accessors require came() to be true; dereferencing an empty optional is undefined
    // behaviour, which is why every test waits or asserts first.
    const Result<T> &operator*() const { return **m_slot; }
    const Result<T> *operator->() const { return &**m_slot; }

private:
    // Shared between this object and every receiver it hands out, so they all see one slot.
    std::shared_ptr<std::optional<Result<T>>> m_slot = std::make_shared<std::optional<Result<T>>>();
};

// Each test calls serve before touching m_services; until then m_services holds no services built
// against the private bus.
class DesktopBusTest : public testing::Test {
protected:
    // Uses ASSERT macros, which only return from this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. The default timeout is the one a
    // default-constructed platform::Buses carries.
    void serve(DesktopStandIns::Options options,
               std::chrono::milliseconds answerTimeout = platform::Buses().answerTimeout) {
        ASSERT_TRUE(m_bus.running());
        // The services are started and checked ready before busServices builds the client side.
        m_standIns = std::make_unique<DesktopStandIns>(m_bus.address(), std::move(options));
        ASSERT_TRUE(m_standIns->ready());
        platform::Buses buses = m_bus.buses();
        // Only the timeout test changes this, passing 200ms so a kept reply turns into a failure
        // quickly.
        buses.answerTimeout = answerTimeout;
        m_services = platform::busServices(buses);
    }

    // Declared first, so it is destroyed last, after m_services and m_standIns that use its
    // address.
    PrivateBus m_bus;
    std::unique_ptr<DesktopStandIns> m_standIns;
    platform::DesktopServices m_services;
};

// --- The sleep lock ------------------------------------------------------------------------------

struct InhibitCase {
    // Also used as the generated test name and by the operator<< printers below.
    const char *name;
    // Whether each service is present on the bus for this case.
    bool login1, screenSaver;
    // What each service is asked while the lock is held, and once it is let go.
    QStringList login1WhileHeld, screenSaverWhileHeld, screenSaverAfter;
};

// Lets gtest print the case by name rather than as raw bytes.
std::ostream &operator<<(std::ostream &os, const InhibitCase &c) {
    return os << c.name;
}

class SleepLock : public DesktopBusTest, public testing::WithParamInterface<InhibitCase> {};

// The guard is held inside the inner block; leaving the block destroys it, and everything after
// the block checks what that release did.
TEST_P(SleepLock, IsLogindsWhereItIsThereElseTheScreenSavers) {
    const InhibitCase &c = GetParam();
    DesktopStandIns::Options options;
    options.login1 = c.login1;
    options.screenSaver = c.screenSaver;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    {
        Heard<void> taken;
        const std::unique_ptr<platform::SleepGuard> guard =
            m_services.inhibitor->inhibit("Splicora", "Joining videos", taken.receiver());
        // Waits for the Inhibit answer, then requires success, printing the error text if it
        // failed.
        ASSERT_TRUE(taken.wait());
        ASSERT_TRUE(*taken) << taken->error().toStdString();
        EXPECT_EQ(m_standIns->members(kLogin1), c.login1WhileHeld);
        EXPECT_EQ(m_standIns->members(kScreenSaver), c.screenSaverWhileHeld);
        const std::vector<DesktopStandIns::Call> calls = m_standIns->calls();
        ASSERT_FALSE(calls.empty());
        // The last recorded call is taken to be the Inhibit request, whichever service got it.
        const DesktopStandIns::Call &inhibit = calls.back();
        if (c.login1) {
            // logind gets what, who, why and mode: both sleep and idle, blocking rather than
            // delaying.
            EXPECT_EQ(inhibit.arguments,
                      QVariantList({"sleep:idle", "Splicora", "Joining videos", "block"}));
            // logind answers with a lock descriptor; index 0 is the first one handed out, and
            // exactly one is expected.
            ASSERT_EQ(m_standIns->locks(), 1);
            // While the guard lives, the program holds exactly one copy of that descriptor once
            // the count settles.
            EXPECT_TRUE(m_standIns->programCopiesSettleAt(0, 1)) << m_standIns->programCopies(0);
            EXPECT_FALSE(m_standIns->released(0));
        } else {
            // The screen saver is asked with just the application name and the reason.
            EXPECT_EQ(inhibit.arguments, QVariantList({"Splicora", "Joining videos"}));
            // No descriptor is handed out on the screen-saver path.
            EXPECT_EQ(m_standIns->locks(), 0);
        }
    }
    // The screen saver hears UnInhibit when it comes: nobody waits for it.
    ASSERT_TRUE(DesktopStandIns::waitFor(
        [&] { return m_standIns->members(kScreenSaver).size() == c.screenSaverAfter.size(); }));
    // logind gets no call when the lock ends: it is ended only by closing the descriptor.
    EXPECT_EQ(m_standIns->members(kLogin1), c.login1WhileHeld);
    EXPECT_EQ(m_standIns->members(kScreenSaver), c.screenSaverAfter);
    if (c.login1) {
        // Once the guard is destroyed, no copy of descriptor 0 is left in the program.
        EXPECT_EQ(m_standIns->programCopies(0), 0) << "the descriptor must go with the guard";
        // Nobody else kept one: logind would see the lock end.
        EXPECT_TRUE(DesktopStandIns::waitFor([&] { return m_standIns->released(0); }));
    } else {
        // UnInhibit names the cookie that Inhibit gave.
        EXPECT_EQ(m_standIns->calls().back().arguments, QVariantList{1001});
    }
}

// Where logind is present the screen saver is never asked, even if it is there too; only without
// logind does the screen saver see Inhibit and then UnInhibit.
const InhibitCase kInhibitCases[] = {
    {"Logind", true, true, {"Inhibit"}, {}, {}},
    {"LogindAlone", true, false, {"Inhibit"}, {}, {}},
    {"ScreenSaverWithoutLogind", false, true, {}, {"Inhibit"}, {"Inhibit", "UnInhibit"}},
};
// The case name becomes the test name, so it must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SleepLock, testing::ValuesIn(kInhibitCases), [](const auto &info) {
    return std::string(info.param.name);
});

// With no lock service at all, the one error text must name both that were tried.
TEST_F(DesktopBusTest, NeitherLogindNorAScreenSaverIsAFailureNamingBoth) {
    DesktopStandIns::Options options;
    options.login1 = false;
    options.screenSaver = false;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    Heard<void> taken;
    const std::unique_ptr<platform::SleepGuard> guard =
        m_services.inhibitor->inhibit("Splicora", "Joining videos", taken.receiver());
    ASSERT_TRUE(taken.wait());
    ASSERT_FALSE(*taken);
    EXPECT_TRUE(taken->error().contains("systemd-logind")) << taken->error().toStdString();
    EXPECT_TRUE(taken->error().contains("screen saver")) << taken->error().toStdString();
}

TEST(DesktopWithoutBus, EveryServiceFailsAtOnceOrIsSilent) {
    // A QDBusConnection looked up by a name that was never opened is not connected, so every call
    // through it fails at once.
    const auto none = [] { return QDBusConnection(QStringLiteral("no-such-connection")); };
    // The same unconnected getter is given for both buses, so no service can reach any bus.
    const platform::DesktopServices services = platform::busServices({none, none});
    Heard<void> taken, sent, off;
    Heard<QString> may;
    const std::unique_ptr<platform::SleepGuard> guard =
        services.inhibitor->inhibit("Splicora", "Joining videos", taken.receiver());
    services.notifier->notify("Joining complete", "/videos/joined.avi", sent.receiver());
    services.power->canPowerOff(may.receiver());
    services.power->powerOff(off.receiver());
    // With nobody to ask, each answer is in before its request returns.
    ASSERT_TRUE(taken.came() && sent.came() && may.came() && off.came());
    EXPECT_FALSE(*taken);
    EXPECT_FALSE(*sent);
    EXPECT_FALSE(*may);
    EXPECT_FALSE(*off);
    // The power-off failure names logind as the service that could not be asked.
    EXPECT_TRUE(off->error().startsWith("systemd-logind cannot be asked"))
        << off->error().toStdString();
    // The taskbar takes no receiver; this only requires that it returns without a bus.
    services.taskbar->showProgress(0.5);
}

// --- Notifications -------------------------------------------------------------------------------

struct NotifyCase {
    const char *name;
    QStringList capabilities;
    QString body;      // as the program gives it
    QString received;  // as the server gets it
};

std::ostream &operator<<(std::ostream &os, const NotifyCase &c) {
    return os << c.name;
}

// Parameterised over kNotifyCases, which differ only in the server's capabilities.
class Notification : public DesktopBusTest, public testing::WithParamInterface<NotifyCase> {};

TEST_P(Notification, CarriesTheProgramSummaryAndBodyAsTheServerReadsIt) {
    const NotifyCase &c = GetParam();
    DesktopStandIns::Options options;
    options.capabilities = c.capabilities;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    Heard<void> sent;
    m_services.notifier->notify("Joining failed", c.body, sent.receiver());
    ASSERT_TRUE(sent.wait());
    ASSERT_TRUE(*sent) << sent->error().toStdString();
    // Capabilities are fetched before Notify, and exactly one Notify follows.
    ASSERT_EQ(m_standIns->members(kNotifications), QStringList({"GetCapabilities", "Notify"}));
    const QVariantList arguments = m_standIns->calls().back().arguments;
    // Notify's eight arguments follow the Desktop Notifications specification: app name, replaced
    // id, icon, summary, body, actions, hints, timeout. The hints at index 6 are not checked.
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[0].toString(), kProgramName);
    // Zero asks for a new notification rather than replacing one.
    EXPECT_EQ(arguments[1].toUInt(), 0u);
    // The application id is sent as the icon name.
    EXPECT_EQ(arguments[2].toString(), kAppId);
    EXPECT_EQ(arguments[3].toString(), "Joining failed");
    EXPECT_EQ(arguments[4].toString(), c.received);
    EXPECT_TRUE(arguments[5].toStringList().isEmpty());
    // Minus one leaves the expiry to the server.
    EXPECT_EQ(arguments[7].toInt(), -1);
}

// The body is escaped only when the server lists body-markup: "a & <b>" becomes "a &amp;
// &lt;b&gt;", while the quotes are left as they are.
const NotifyCase kNotifyCases[] = {
    {"PlainText", {"body"}, "'/videos/a & <b>.avi' failed", "'/videos/a & <b>.avi' failed"},
    {"Markup",
     {"body", "body-markup"},
     "'/videos/a & <b>.avi' failed",
     "'/videos/a &amp; &lt;b&gt;.avi' failed"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         Notification,
                         testing::ValuesIn(kNotifyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Without a notification service, notify still answers, with an error mentioning notifications.
TEST_F(DesktopBusTest, NoNotificationServerIsAFailure) {
    DesktopStandIns::Options options;
    options.notifications = false;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    Heard<void> sent;
    m_services.notifier->notify("Joining complete", "/videos/out.avi", sent.receiver());
    ASSERT_TRUE(sent.wait());
    ASSERT_FALSE(*sent);
    EXPECT_TRUE(sent->error().contains("notification")) << sent->error().toStdString();
}

// --- The taskbar entry ---------------------------------------------------------------------------

TEST_F(DesktopBusTest, TheTaskbarEntryShowsAFractionAndHidesIt) {
    // Default options: all services present.
    ASSERT_NO_FATAL_FAILURE(serve({}));
    m_services.taskbar->showProgress(0.25);
    // 1.5 is beyond the end, so the entry is expected to show 1.0.
    m_services.taskbar->showProgress(1.5);
    // nullopt hides the progress instead of showing a value.
    m_services.taskbar->showProgress(std::nullopt);
    // Updates reach the service asynchronously, so the test waits until all three have arrived
    // before indexing them.
    ASSERT_TRUE(
        DesktopStandIns::waitFor([&] { return m_standIns->launcherUpdates().size() == 3; }));
    const auto updates = m_standIns->launcherUpdates();
    for (const auto &update : updates)
        EXPECT_EQ(update.appUri, "application://" + kAppId + ".desktop");
    EXPECT_EQ(updates[0].properties, QVariantMap({{"progress", 0.25}, {"progress-visible", true}}));
    // Past the end is the end.
    EXPECT_EQ(updates[1].properties, QVariantMap({{"progress", 1.0}, {"progress-visible", true}}));
    // Hiding sends only the visibility flag, with no progress value.
    EXPECT_EQ(updates[2].properties, QVariantMap({{"progress-visible", false}}));
}

// --- Power-off -----------------------------------------------------------------------------------

struct PowerCase {
    const char *name;
    // What the served CanPowerOff replies.
    QString canPowerOff;
    // Whether the served PowerOff refuses the call.
    bool refusePowerOff;
    QString mayAnswer;   // what canPowerOff hears
    QString offFailure;  // why powerOff failed; empty: it did not
};

std::ostream &operator<<(std::ostream &os, const PowerCase &c) {
    return os << c.name;
}

class PowerOff : public DesktopBusTest, public testing::WithParamInterface<PowerCase> {};

TEST_P(PowerOff, AsksLogindWithoutAPasswordPrompt) {
    const PowerCase &c = GetParam();
    DesktopStandIns::Options options;
    options.canPowerOff = c.canPowerOff;
    options.refusePowerOff = c.refusePowerOff;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    Heard<QString> may;
    m_services.power->canPowerOff(may.receiver());
    ASSERT_TRUE(may.wait());
    ASSERT_TRUE(*may) << may->error().toStdString();
    // The reply is passed on unchanged, "challenge" included.
    EXPECT_EQ(**may, c.mayAnswer);
    Heard<void> off;
    m_services.power->powerOff(off.receiver());
    ASSERT_TRUE(off.wait());
    // Both members are asked, in this order, whatever CanPowerOff replied.
    EXPECT_EQ(m_standIns->members(kLogin1), QStringList({"CanPowerOff", "PowerOff"}));
    // PowerOff's only argument is the interactive flag; false asks logind not to prompt for a
    // password.
    EXPECT_EQ(m_standIns->calls().back().arguments, QVariantList{false});
    if (c.offFailure.isEmpty()) {
        EXPECT_TRUE(*off) << off->error().toStdString();
    } else {
        ASSERT_FALSE(*off);
        // A refusal is reported as the service, the method and the bus error's message.
        EXPECT_EQ(off->error(), c.offFailure);
    }
}

// A "challenge" answer does not stop powerOff; only the refusal case expects a failure.
const PowerCase kPowerCases[] = {
    {"Yes", "yes", false, "yes", ""},
    {"Challenge", "challenge", false, "challenge", ""},
    {"Refused", "yes", true, "yes", "systemd-logind did not do PowerOff: Access denied"},
};
INSTANTIATE_TEST_SUITE_P(Table, PowerOff, testing::ValuesIn(kPowerCases), [](const auto &info) {
    return std::string(info.param.name);
});

// --- Services that hang --------------------------------------------------------------------------

// One request of a service, and what the test hears of it.
struct Asking {
    // Kept in the Asking for the whole test: LateLock shows that a guard dropped before the answer
    // means nobody is told.
    std::unique_ptr<platform::SleepGuard> guard;  // kept while the answer is awaited
    // Shared so the receiver's copy stays valid; each answer appends its ok(), so the size counts
    // answers and the values show success.
    std::shared_ptr<std::vector<bool>> answers = std::make_shared<std::vector<bool>>();
    template <typename T>
    platform::Answer<T> receiver() const {
        // Templated, so one Asking serves both the void and the QString answers.
        return [answers = answers](const Result<T> &outcome) { answers->push_back(outcome.ok()); };
    }
};

struct HangCase {
    const char *name;
    QString service;
    QStringList members;  // asked in turn, each once the one before has been answered
    // Captureless lambdas in kHangCases convert to this plain function pointer.
    void (*request)(const platform::DesktopServices &, Asking &);
};

std::ostream &operator<<(std::ostream &os, const HangCase &c) {
    return os << c.name;
}

class HungService : public DesktopBusTest, public testing::WithParamInterface<HangCase> {};

// All three services keep their replies until the test lets them go, so any request that waited
// for a reply would block here.
TEST_P(HungService, TheRequestReturnsAtOnceAndTheAnswerComesWhenItComes) {
    const HangCase &c = GetParam();
    DesktopStandIns::Options options;
    options.hold = {kLogin1, kScreenSaver, kNotifications};
    ASSERT_NO_FATAL_FAILURE(serve(options));
    Asking asking;
    // Only the request itself is timed, not the waiting that follows.
    const auto start = std::chrono::steady_clock::now();
    c.request(m_services, asking);
    const std::chrono::nanoseconds spent = std::chrono::steady_clock::now() - start;
    // One round per member: for notify, GetCapabilities is kept and let go before Notify is sent.
    for (qsizetype i = 0; i < c.members.size(); ++i) {
        // The service has the call and keeps its answer, and the request has returned all the
        // same: it did not wait.
        ASSERT_TRUE(DesktopStandIns::waitFor(
            [&] { return m_standIns->members(c.service).size() == i + 1; }));
        EXPECT_TRUE(m_standIns->calls().back().held);
        EXPECT_TRUE(asking.answers->empty()) << "no answer before the service gave one";
        // The loop relies on answerHeld() sending the kept reply: only then is the next member
        // asked, and after the last one the answer reaches the receiver.
        ASSERT_TRUE(m_standIns->answerHeld());
    }
    ASSERT_TRUE(DesktopStandIns::waitFor([&] { return !asking.answers->empty(); }));
    // Exactly one answer, and a successful one.
    EXPECT_EQ(*asking.answers, std::vector<bool>{true});
    EXPECT_EQ(m_standIns->members(c.service), c.members);
    // Far below the answer's timeout, which a call that waited would have spent.
    EXPECT_LT(spent, 100ms) << std::chrono::duration<double, std::milli>(spent).count() << " ms";
}

const HangCase kHangCases[] = {
    {"SleepLock",
     kLogin1,
     {"Inhibit"},
     [](const platform::DesktopServices &s, Asking &a) {
         // The guard goes into the Asking so it outlives this lambda and the answer is still
         // reported.
         a.guard = s.inhibitor->inhibit("Splicora", "Joining videos", a.receiver<void>());
     }},
    {"Notification",
     kNotifications,
     {"GetCapabilities", "Notify"},
     [](const platform::DesktopServices &s, Asking &a) {
         s.notifier->notify("Joining complete", "/videos/joined.avi", a.receiver<void>());
     }},
    {"CanPowerOff",
     kLogin1,
     {"CanPowerOff"},
     [](const platform::DesktopServices &s, Asking &a) {
         s.power->canPowerOff(a.receiver<QString>());
     }},
    {"PowerOff",
     kLogin1,
     {"PowerOff"},
     [](const platform::DesktopServices &s, Asking &a) { s.power->powerOff(a.receiver<void>()); }},
};
INSTANTIATE_TEST_SUITE_P(Table, HungService, testing::ValuesIn(kHangCases), [](const auto &info) {
    return std::string(info.param.name);
});

struct LateLockCase {
    const char *name;
    // The screen saver is left at its default presence, so without logind it is the one asked.
    bool login1;  // else the screen saver gives the lock
};

std::ostream &operator<<(std::ostream &os, const LateLockCase &c) {
    return os << c.name;
}

class LateLock : public DesktopBusTest, public testing::WithParamInterface<LateLockCase> {};

TEST_P(LateLock, ALockThatComesAfterItsGuardIsGoneIsLetGoAsItComes) {
    const LateLockCase &c = GetParam();
    DesktopStandIns::Options options;
    options.login1 = c.login1;
    // Both lock services keep their replies, whichever of them is asked.
    options.hold = {kLogin1, kScreenSaver};
    ASSERT_NO_FATAL_FAILURE(serve(options));
    // The one service expected to get Inhibit for this case.
    const QString service = c.login1 ? kLogin1 : kScreenSaver;
    Asking asking;
    asking.guard =
        m_services.inhibitor->inhibit("Splicora", "Joining videos", asking.receiver<void>());
    ASSERT_TRUE(DesktopStandIns::waitFor(
        [&] { return m_standIns->members(service) == QStringList{"Inhibit"}; }));
    // The job is over before the answer comes.
    asking.guard.reset();
    // The reply reaches the program only after the guard is gone.
    ASSERT_TRUE(m_standIns->answerHeld());
    if (c.login1) {
        // Exactly one descriptor was handed out by the late reply.
        ASSERT_EQ(m_standIns->locks(), 1);
        EXPECT_TRUE(DesktopStandIns::waitFor([&] { return m_standIns->released(0); }))
            << "the descriptor that the answer brought is closed as it comes";
        // No copy of it is kept once it has been closed.
        EXPECT_EQ(m_standIns->programCopies(0), 0);
    } else {
        // The release is asynchronous, so the test waits for the second call before comparing.
        ASSERT_TRUE(DesktopStandIns::waitFor(
            [&] { return m_standIns->members(kScreenSaver).size() == 2; }));
        EXPECT_EQ(m_standIns->members(kScreenSaver), QStringList({"Inhibit", "UnInhibit"}));
        EXPECT_EQ(m_standIns->calls().back().arguments, QVariantList{1001})
            << "the cookie that the answer brought goes back at once";
    }
    // The receiver is never called for a lock that arrived after its guard was dropped.
    EXPECT_TRUE(asking.answers->empty()) << "nobody is told of a lock that nobody waits for";
}

// One case per lock service that can answer late.
const LateLockCase kLateLocks[] = {{"Logind", true}, {"ScreenSaver", false}};
INSTANTIATE_TEST_SUITE_P(Table, LateLock, testing::ValuesIn(kLateLocks), [](const auto &info) {
    return std::string(info.param.name);
});

// Uses a 200ms timeout so the kept logind replies fail quickly.
TEST_F(DesktopBusTest, AnAnswerThatNeverComesIsAFailureAfterTheTimeout) {
    DesktopStandIns::Options options;
    // Only logind keeps its replies; the screen saver and notifications answer normally.
    options.hold = {kLogin1};
    ASSERT_NO_FATAL_FAILURE(serve(options, 200ms));
    Heard<void> taken;
    Heard<QString> may;
    const std::unique_ptr<platform::SleepGuard> guard =
        m_services.inhibitor->inhibit("Splicora", "Joining videos", taken.receiver());
    m_services.power->canPowerOff(may.receiver());
    // logind keeps quiet: the screen saver gives the lock in its stead.
    ASSERT_TRUE(taken.wait());
    // The lock still succeeds, through the screen saver.
    EXPECT_TRUE(*taken) << taken->error().toStdString();
    EXPECT_EQ(m_standIns->members(kScreenSaver), QStringList{"Inhibit"});
    // CanPowerOff has no fallback, so its answer is the timeout failure.
    ASSERT_TRUE(may.wait());
    ASSERT_FALSE(*may);
    // The timeout is written in seconds: 200ms appears as 0.2.
    EXPECT_EQ(may->error(), "systemd-logind did not do CanPowerOff: no answer within 0.2 seconds");
}

}  // namespace
