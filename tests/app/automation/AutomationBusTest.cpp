// The automation connection on a real session bus (run in dbus-run-session):
// it keeps answering after calls of any size and after losing the bus.
#include "app/automation/AutomationBus.h"

#include "app/ShellFakes.h"
#include "app/automation/NotesService.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <sys/socket.h>

#include <functional>

namespace {

const QString busName = u"app.skylatch.test"_qs;

// Turns the event loop (the service answers on this thread) until `done`.
bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

class AutomationBusTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.isConnected()) << "run this test inside dbus-run-session";
        skipWelcome = true;
        shell = makeDelegate();
        shell->launch();
        ASSERT_EQ(bus.claimName(), SingleInstance::Claim::Owned);
        ASSERT_TRUE(bus.serve(new NotesService(*shell, clock, shell.get())));
    }

    // Sent from a connection of its own, as another program would.
    QDBusMessage call(const QString& method, const QVariantList& arguments, int timeout)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            busName, NotesService::objectPath, NotesService::interfaceName, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client.asyncCall(message, timeout);
        waitFor([&pending] { return pending.isFinished(); }, timeout + 5000);
        return pending.isFinished() ? pending.reply() : QDBusMessage();
    }
    bool listNotesAnswers(int timeout = 10000)
    {
        const QDBusMessage reply = call(u"ListNotes"_qs, {}, timeout);
        return reply.type() == QDBusMessage::ReplyMessage;
    }
    QString nameOwner() { return client.interface()->serviceOwner(busName).value(); }

    QDBusConnection client
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"client"_qs);
    std::unique_ptr<AppDelegate> shell;
    AutomationBus bus { busName };
};

TEST_F(AutomationBusTest, CallsOfAnySizeLeaveTheInterfaceAnswering)
{
    // Above 63 MiB libdbus paused reading, and whether it ever read again
    // was a race: several calls in a row lose it almost surely.
    for (const qsizetype megabytes : { 2, 64, 64, 100, 64 }) {
        SCOPED_TRACE(megabytes);
        const QDBusMessage reply
            = call(u"AddNote"_qs, { QString(megabytes * 1024 * 1024, u'x') }, 120000);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), u"org.freedesktop.DBus.Error.InvalidArgs"_qs);
        ASSERT_TRUE(listNotesAnswers());
    }
    EXPECT_EQ(shell->notes().panels().size(), 1);
}

TEST_F(AutomationBusTest, ALostConnectionIsMadeAgainAndTakesTheNameBack)
{
    ASSERT_TRUE(listNotesAnswers());
    // Connected: nothing is polled.
    EXPECT_FALSE(bus.isReconnecting());
    const QString before = nameOwner();
    ASSERT_EQ(before, bus.connection().baseService());
    bool reconnected = false;
    QObject::connect(
        &bus, &AutomationBus::reconnected, &bus, [&reconnected] { reconnected = true; });

    // The bus hangs up on us, as a daemon does on a message it refuses.
    int fd = -1;
    ASSERT_TRUE(dbus_connection_get_socket(
        static_cast<DBusConnection*>(bus.connection().internalPointer()), &fd));
    ASSERT_EQ(::shutdown(fd, SHUT_RDWR), 0);

    ASSERT_TRUE(waitFor([&reconnected] { return reconnected; }, 20000));
    ASSERT_TRUE(bus.connection().isConnected());
    const QString after = bus.connection().baseService();
    EXPECT_NE(after, before);
    // Taken at once, or as soon as the bus has dropped the old connection.
    EXPECT_TRUE(waitFor([&] { return nameOwner() == after; }, 20000)) << nameOwner().toStdString();
    EXPECT_TRUE(listNotesAnswers());
    EXPECT_FALSE(bus.isReconnecting());
}

} // namespace
