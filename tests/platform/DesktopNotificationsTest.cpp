#include "platform/DesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    return QTest::qWaitFor(done, ms);
}

// A notification server on its own connection to the private session bus.
class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received {
        QString appName;
        QString summary;
        QString body;
        int timeout = 0;
    };
    QList<Received> received;

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint, const QString&, const QString& summary,
        const QString& body, const QStringList&, const QVariantMap&, int timeout)
    {
        received.append({ appName, summary, body, timeout });
        return uint(received.size());
    }
};

} // namespace

TEST(DesktopNotificationsTest, NotifyReachesTheServerWithTheBodyEscaped)
{
    QDBusConnection server
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"notification-server"_s);
    ASSERT_TRUE(server.isConnected()) << "needs a session bus (dbus-run-session)";
    FakeNotificationServer fake;
    ASSERT_TRUE(server.registerObject(
        u"/org/freedesktop/Notifications"_s, &fake, QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(server.registerService(u"org.freedesktop.Notifications"_s));

    DBusDesktopNotifications notifications;
    notifications.notify(u"Skylatch can't save your notes: <disk> full"_s, u"a <b> & c"_s);
    ASSERT_TRUE(waitFor([&] { return !fake.received.isEmpty(); }));
    EXPECT_EQ(fake.received.first().appName, u"Skylatch"_s);
    EXPECT_EQ(fake.received.first().summary, u"Skylatch can't save your notes: <disk> full"_s);
    EXPECT_EQ(fake.received.first().body, u"a &lt;b&gt; &amp; c"_s);
    EXPECT_EQ(fake.received.first().timeout, -1);
    QDBusConnection::disconnectFromBus(u"notification-server"_s);
}

#include "DesktopNotificationsTest.moc"
