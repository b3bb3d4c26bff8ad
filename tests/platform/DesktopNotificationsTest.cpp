#include "platform/DesktopNotifications.h"

#include "support/StandInNotificationServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the event loop while waiting, and returns false if the condition is still unmet after ms
// milliseconds.
bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    return QTest::qWaitFor(done, ms);
}

} // namespace

TEST(DesktopNotificationsTest, NotifyReachesTheServerWithTheBodyEscaped)
{
    StandInNotificationServer server;
    ASSERT_TRUE(server.start()) << "needs a session bus (dbus-run-session)";

    DBusDesktopNotifications notifications;
    notifications.notify(u"Skylatch can't save your notes"_s, u"a <b> & c"_s);
    ASSERT_TRUE(waitFor([&] { return !server.received().isEmpty(); }));
    EXPECT_EQ(server.received().first().appName, u"Skylatch"_s);
    EXPECT_EQ(server.received().first().icon, u"skylatch"_s);
    EXPECT_EQ(server.received().first().hints.value(u"desktop-entry"_s).toString(), u"skylatch"_s);
    EXPECT_EQ(server.received().first().summary, u"Skylatch can't save your notes"_s);
    EXPECT_EQ(server.received().first().body, u"a &lt;b&gt; &amp; c"_s);
    // In the notification protocol, -1 leaves the display time to the server.
    EXPECT_EQ(server.received().first().timeout, -1);
}
