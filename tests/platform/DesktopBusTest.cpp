// The desktop's services over D-Bus against stand-ins on a private bus: the sleep lock and its
// fallback, notifications, the taskbar entry.
#include "platform/DesktopBus.h"

#include "../common/DesktopStandIns.h"
#include "../common/PrivateBus.h"
#include "../common/QtPrinters.h"
#include "base/Program.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

class DesktopBusTest : public testing::Test {
protected:
    void serve(DesktopStandIns::Options options) {
        ASSERT_TRUE(m_bus.running());
        m_standIns = std::make_unique<DesktopStandIns>(m_bus.address(), std::move(options));
        ASSERT_TRUE(m_standIns->ready());
        m_services = platform::busServices(m_bus.buses());
    }

    PrivateBus m_bus;
    std::unique_ptr<DesktopStandIns> m_standIns;
    platform::DesktopServices m_services;
};

// --- The sleep lock ------------------------------------------------------------------------------

struct InhibitCase {
    const char *name;
    bool login1, screenSaver;
    // What each service is asked while the lock is held, and once it is let go.
    QStringList login1WhileHeld, screenSaverWhileHeld, screenSaverAfter;
};

std::ostream &operator<<(std::ostream &os, const InhibitCase &c) {
    return os << c.name;
}

class SleepLock : public DesktopBusTest, public testing::WithParamInterface<InhibitCase> {};

TEST_P(SleepLock, IsLogindsWhereItIsThereElseTheScreenSavers) {
    const InhibitCase &c = GetParam();
    DesktopStandIns::Options options;
    options.login1 = c.login1;
    options.screenSaver = c.screenSaver;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    {
        Result<std::unique_ptr<platform::SleepGuard>> guard =
            m_services.inhibitor->inhibit("Splicora", "Joining videos");
        ASSERT_TRUE(guard) << guard.error().toStdString();
        EXPECT_EQ(m_standIns->members(kLogin1), c.login1WhileHeld);
        EXPECT_EQ(m_standIns->members(kScreenSaver), c.screenSaverWhileHeld);
        const std::vector<DesktopStandIns::Call> calls = m_standIns->calls();
        ASSERT_FALSE(calls.empty());
        const DesktopStandIns::Call &inhibit = calls.back();
        if (c.login1) {
            EXPECT_EQ(inhibit.arguments,
                      QVariantList({"sleep:idle", "Splicora", "Joining videos", "block"}));
            ASSERT_EQ(m_standIns->locks(), 1);
            EXPECT_TRUE(m_standIns->programCopiesSettleAt(0, 1)) << m_standIns->programCopies(0);
            EXPECT_FALSE(m_standIns->released(0));
        } else {
            EXPECT_EQ(inhibit.arguments, QVariantList({"Splicora", "Joining videos"}));
            EXPECT_EQ(m_standIns->locks(), 0);
        }
    }
    EXPECT_EQ(m_standIns->members(kLogin1), c.login1WhileHeld);
    EXPECT_EQ(m_standIns->members(kScreenSaver), c.screenSaverAfter);
    if (c.login1) {
        EXPECT_EQ(m_standIns->programCopies(0), 0) << "the descriptor must go with the guard";
        // Nobody else kept one: logind would see the lock end.
        EXPECT_TRUE(DesktopStandIns::waitFor([&] { return m_standIns->released(0); }));
    } else {
        // UnInhibit names the cookie that Inhibit gave.
        EXPECT_EQ(m_standIns->calls().back().arguments, QVariantList{1001});
    }
}

const InhibitCase kInhibitCases[] = {
    {"Logind", true, true, {"Inhibit"}, {}, {}},
    {"LogindAlone", true, false, {"Inhibit"}, {}, {}},
    {"ScreenSaverWithoutLogind", false, true, {}, {"Inhibit"}, {"Inhibit", "UnInhibit"}},
};
INSTANTIATE_TEST_SUITE_P(Table, SleepLock, testing::ValuesIn(kInhibitCases), [](const auto &info) {
    return std::string(info.param.name);
});

TEST_F(DesktopBusTest, NeitherLogindNorAScreenSaverIsAFailureNamingBoth) {
    DesktopStandIns::Options options;
    options.login1 = false;
    options.screenSaver = false;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    const Result<std::unique_ptr<platform::SleepGuard>> guard =
        m_services.inhibitor->inhibit("Splicora", "Joining videos");
    ASSERT_FALSE(guard);
    EXPECT_TRUE(guard.error().contains("systemd-logind")) << guard.error().toStdString();
    EXPECT_TRUE(guard.error().contains("screen saver")) << guard.error().toStdString();
}

TEST(DesktopWithoutBus, EveryServiceFailsOrIsSilent) {
    const auto none = [] { return QDBusConnection(QStringLiteral("no-such-connection")); };
    const platform::DesktopServices services = platform::busServices({none, none});
    EXPECT_FALSE(services.inhibitor->inhibit("Splicora", "Joining videos"));
    EXPECT_FALSE(services.notifier->notify("Joining complete", "/videos/joined.avi"));
    EXPECT_FALSE(services.power->canPowerOff());
    EXPECT_FALSE(services.power->powerOff());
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

class Notification : public DesktopBusTest, public testing::WithParamInterface<NotifyCase> {};

TEST_P(Notification, CarriesTheProgramSummaryAndBodyAsTheServerReadsIt) {
    const NotifyCase &c = GetParam();
    DesktopStandIns::Options options;
    options.capabilities = c.capabilities;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    const Result<void> sent = m_services.notifier->notify("Joining failed", c.body);
    ASSERT_TRUE(sent) << sent.error().toStdString();
    ASSERT_EQ(m_standIns->members(kNotifications), QStringList({"GetCapabilities", "Notify"}));
    const QVariantList arguments = m_standIns->calls().back().arguments;
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[0].toString(), kProgramName);
    EXPECT_EQ(arguments[1].toUInt(), 0u);
    EXPECT_EQ(arguments[2].toString(), kAppId);
    EXPECT_EQ(arguments[3].toString(), "Joining failed");
    EXPECT_EQ(arguments[4].toString(), c.received);
    EXPECT_TRUE(arguments[5].toStringList().isEmpty());
    EXPECT_EQ(arguments[7].toInt(), -1);
}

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

TEST_F(DesktopBusTest, NoNotificationServerIsAFailure) {
    DesktopStandIns::Options options;
    options.notifications = false;
    ASSERT_NO_FATAL_FAILURE(serve(options));
    const Result<void> sent = m_services.notifier->notify("Joining complete", "/videos/out.avi");
    ASSERT_FALSE(sent);
    EXPECT_TRUE(sent.error().contains("notification")) << sent.error().toStdString();
}

// --- The taskbar entry ---------------------------------------------------------------------------

TEST_F(DesktopBusTest, TheTaskbarEntryShowsAFractionAndHidesIt) {
    ASSERT_NO_FATAL_FAILURE(serve({}));
    m_services.taskbar->showProgress(0.25);
    m_services.taskbar->showProgress(1.5);
    m_services.taskbar->showProgress(std::nullopt);
    ASSERT_TRUE(
        DesktopStandIns::waitFor([&] { return m_standIns->launcherUpdates().size() == 3; }));
    const auto updates = m_standIns->launcherUpdates();
    for (const auto &update : updates)
        EXPECT_EQ(update.appUri, "application://" + kAppId + ".desktop");
    EXPECT_EQ(updates[0].properties, QVariantMap({{"progress", 0.25}, {"progress-visible", true}}));
    // Past the end is the end.
    EXPECT_EQ(updates[1].properties, QVariantMap({{"progress", 1.0}, {"progress-visible", true}}));
    EXPECT_EQ(updates[2].properties, QVariantMap({{"progress-visible", false}}));
}

}  // namespace
