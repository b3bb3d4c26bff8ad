// Stands in for logind on the "system" bus ($DBUS_SYSTEM_BUS_ADDRESS, a
// private bus in tests) and for the screen saver on the session bus. It
// answers GetSession and GetSessionByPID with one session object and sends
// the signals a line on standard input names:
//   screensaver  org.freedesktop.ScreenSaver.ActiveChanged(true)
//   lock         the session's Lock
//   sleep        the manager's PrepareForSleep(true)
//   inactive     the session's Active property turning false
// "ready" on standard output once both names are owned; "asked" once a
// client asked for its session.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QVariantMap>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/test");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// Flushes after each line because output to a pipe is buffered in blocks, and a test waiting for
// the line would otherwise not see it.
void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Manager final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false tells Qt that the message was not handled here. The interface must match
        // as well as the member, so a call sent without an interface is not answered.
        if (message.interface() != kManager) return false;
        if (message.member() != u"GetSession" && message.member() != u"GetSessionByPID")
            return false;
        // The arguments are not read: whichever session or process is asked about, the reply is
        // the same path. It is sent before "asked" is printed, so a signal requested after that
        // line follows the reply on the same connection.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kSessionPath))));
        say("asked");
        return true;
    }
};

// Answers no calls. It gives the screen saver path an object to register, while the signal itself
// is sent from main's run.
class ScreenSaver final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }
};

// The connection is passed by value because QDBusConnection is a light handle to a shared
// connection. A successful send means the message was queued, not that a client received it.
void send(QDBusConnection bus, const QString& path, const QString& interface, const QString& member,
    const QVariantList& arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, member);
    signal.setArguments(arguments);
    if (!bus.send(signal)) say("could not send");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection system = QDBusConnection::systemBus();
    QDBusConnection session = QDBusConnection::sessionBus();
    Manager manager;
    ScreenSaver screenSaver;
    // The object is registered before the name, so a client that sees the name appear already
    // finds the object at its path.
    if (!system.registerVirtualObject(kLoginPath, &manager) || !system.registerService(kLogin)) {
        say("cannot own org.freedesktop.login1");
        return 1;
    }
    if (!session.registerVirtualObject(kScreenSaverPath, &screenSaver)
        || !session.registerService(kScreenSaver)) {
        say("cannot own org.freedesktop.ScreenSaver");
        return 1;
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Holds the bytes of a line whose end has not arrived yet, between one read and the next.
    QByteArray pending;
    const auto run = [&](const QByteArray& line) {
        if (line == "screensaver")
            send(
                session, kScreenSaverPath, kScreenSaver, QStringLiteral("ActiveChanged"), { true });
        else if (line == "lock")
            send(system, kSessionPath, kSession, QStringLiteral("Lock"), {});
        else if (line == "sleep")
            send(system, kLoginPath, kManager, QStringLiteral("PrepareForSleep"), { true });
        else if (line == "inactive")
            send(system, kSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"),
                { kSession, QVariantMap { { QStringLiteral("Active"), false } }, QStringList() });
        else
            return;
        // Reached only for a known command, since an unknown or empty line returns above without
        // any output.
        say(QByteArray("sent " + line).constData());
    };
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // Zero means the writing end was closed, so the process ends with the test that started
        // it. A read error ends it too.
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        // One read can bring several lines or part of one. With "lock\nsle" the loop runs "lock"
        // and keeps "sle"; when "ep\n" follows, it runs "sleep".
        while ((end = pending.indexOf('\n')) >= 0) {
            run(pending.left(end).trimmed());
            pending.remove(0, end + 1);
        }
    });
    // Printed after both names are owned and the input handler is connected, so a command written
    // in response is picked up when the event loop starts.
    say("ready");
    return QCoreApplication::exec();
}
