// The automation interface on a real session bus (run in dbus-run-session):
// what a caller sees, from the introspection to every error's name and text.
#include "app/automation/NotesService.h"

#include "app/ShellFakes.h"
#include "app/automation/AutomationArguments.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString busName = u"app.skylatch"_qs;

// Puts the service and its caller in one process and on one thread, joined by two separate bus
// connections. Requests leave through client, and the service answers them while send turns the
// event loop. The shell is not launched in SetUp, so each test decides when that happens.
class NotesServiceBusTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.isConnected()) << "run this test inside dbus-run-session";
        skipWelcome = true;
        shell = makeDelegate();
        service = new NotesService(*shell, clock, shell.get());
        // The object goes on the connection before the name is claimed, so that whoever sees the
        // name finds the interface already there.
        ASSERT_TRUE(service->registerOn(bus));
        ASSERT_TRUE(bus.registerService(busName));
    }
    // sessionBus() is shared by the whole process, so the object and the name would otherwise
    // outlive the fixture and stand in the way of the next SetUp. This also runs before the
    // members are destroyed, so the path is gone before the shell is.
    void TearDown() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(NotesService::objectPath);
        bus.unregisterService(busName);
    }

    // Sends from a connection of its own, as another program would, and
    // turns the event loop until the answer is in.
    QDBusMessage call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            busName, NotesService::objectPath, NotesService::interfaceName, method);
        message.setArguments(arguments);
        return send(message);
    }
    QDBusMessage send(const QDBusMessage& message)
    {
        // The call must not block: the service answers on this same thread, and a waiting caller
        // would keep it from running. The deadline of 25 seconds is longer than the 20 of the
        // call, so a missing answer normally ends as a timeout error from the bus library rather
        // than as an unfinished call.
        QDBusPendingCall pending = client.asyncCall(message, 20000);
        const QDeadlineTimer deadline(25000);
        while (!pending.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(pending.isFinished()) << method(message);
        return pending.reply();
    }
    static std::string method(const QDBusMessage& message)
    {
        return message.member().toStdString();
    }
    // Without a text the wording is left open, but the message must still not be empty.
    static void expectError(
        const QDBusMessage& reply, const QString& name, const QString& text = {})
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), name);
        if (!text.isEmpty()) {
            EXPECT_EQ(reply.errorMessage(), text);
        }
        EXPECT_FALSE(reply.errorMessage().isEmpty());
    }
    DBusNoteEntityList listNotes()
    {
        // The reply is valid only if it is no error and its contents have the expected type.
        // Otherwise the value returned is an empty list.
        const QDBusReply<DBusNoteEntityList> reply(call(u"ListNotes"_qs));
        EXPECT_TRUE(reply.isValid()) << reply.error().message().toStdString();
        return reply.value();
    }

    // A second connection makes the requests travel through the bus daemon. Over the service's own
    // connection Qt could hand them straight to the object inside the process.
    QDBusConnection client
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"client"_qs);
    std::unique_ptr<AppDelegate> shell;
    NotesService* service = nullptr;
    const QString unknownId = u"0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01"_qs;
};

// The tags of the interface's element, each with its attributes sorted:
// the bus may order attributes and space the text as it likes.
QStringList interfaceTags(QString xml)
{
    // Comments go first, so that tags written inside them aren't counted. The match is the
    // shortest one and may span lines, so it ends at the comment's own end.
    xml.remove(
        QRegularExpression(u"<!--.*?-->"_qs, QRegularExpression::DotMatchesEverythingOption));
    // The end is searched for from the start found here, which skips the other interfaces that
    // introspection lists.
    const qsizetype start = xml.indexOf(u"<interface name=\"app.skylatch.Notes1\">"_qs);
    const qsizetype end = xml.indexOf(u"</interface>"_qs, start);
    if (start < 0 || end < 0) return {};
    // The slash of a closing tag is kept with the name, while that of a self-closing tag is
    // dropped.
    static const QRegularExpression tag(u"<(/?\\w+)([^>]*?)/?>"_qs);
    static const QRegularExpression attribute(u"(\\w[\\w.]*)=\"([^\"]*)\""_qs);
    QStringList tags;
    for (auto it = tag.globalMatch(xml.mid(start, end - start)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QStringList attributes;
        for (auto a = attribute.globalMatch(match.captured(2)); a.hasNext();)
            attributes.append(a.next().captured(0));
        // Sorting makes type="s" name="text" and name="text" type="s" the same entry. The order of
        // the tags themselves is kept and does count.
        attributes.sort();
        tags.append(match.captured(1) + u' ' + attributes.join(u' '));
    }
    return tags;
}

TEST_F(NotesServiceBusTest, IntrospectionIsTheInterfaceFileOfTheSourceTree)
{
    QDBusMessage introspect = QDBusMessage::createMethodCall(busName, NotesService::objectPath,
        u"org.freedesktop.DBus.Introspectable"_qs, u"Introspect"_qs);
    const QDBusReply<QString> xml(send(introspect));
    ASSERT_TRUE(xml.isValid());
    QFile file(QStringLiteral(NOTES_INTERFACE_XML));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList source = interfaceTags(QString::fromUtf8(file.readAll()));
    // interfaceTags returns an empty list when it doesn't find the interface, and two empty lists
    // would compare equal. This makes sure there is something to compare.
    ASSERT_GT(source.size(), 10);
    EXPECT_EQ(interfaceTags(xml.value()), source);
}

// The service is reachable from SetUp on, before the launch, so early callers get a named error to
// retry on instead of finding nobody at that name.
TEST_F(NotesServiceBusTest, CallsBeforeTheLaunchHasFinishedAreNotReady)
{
    expectError(call(u"AddNote"_qs, { u"hello"_qs }), u"app.skylatch.Error.NotReady"_qs,
        u"Skylatch is still starting. Try again in a moment."_qs);
    expectError(call(u"ListNotes"_qs), u"app.skylatch.Error.NotReady"_qs);
    EXPECT_TRUE(shell->notes().panels().isEmpty());
    shell->launch();
    EXPECT_EQ(listNotes().size(), 1);
}

TEST_F(NotesServiceBusTest, EveryErrorCarriesItsNameAndTextAndChangesNothing)
{
    shell->launch();
    ASSERT_EQ(call(u"AddNote"_qs, { u"**bold** start"_qs }).type(), QDBusMessage::ReplyMessage);
    const DBusNoteEntityList before = listNotes();
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before[1].title, u"bold start"_qs);
    const QString id = before[1].id;
    // Makes the fake window refuse, so that CannotTearOff can be provoked on a note that exists.
    window(*shell, 1)->refuseTearOff = true;
    // The list over the bus shows only part of a note, so the full records are kept too and
    // compared at the end.
    const QList<NoteRecord> records = shell->notes().noteRecords();

    const QString invalid = u"org.freedesktop.DBus.Error.InvalidArgs"_qs;
    // Each x is one byte in UTF-8, so this is exactly one byte too long.
    const QString huge(AutomationArguments::maxTextBytes + 1, u'x');
    expectError(call(u"AddNote"_qs, { huge }), invalid, u"The text is longer than 1 MB."_qs);
    expectError(call(u"AddPage"_qs, { id, huge }), invalid, u"The text is longer than 1 MB."_qs);
    expectError(call(u"AddPage"_qs, { u"12"_qs, u"x"_qs }), invalid);
    expectError(call(u"TearOffPage"_qs, { u""_qs }), invalid);
    // Plain int travels as a 32-bit integer, the type the method takes, so these values arrive and
    // are refused for their range.
    for (const int minutes : { 0, -5, 10081, std::numeric_limits<int>::max() })
        expectError(call(u"SetPeelAwayTimer"_qs, { id, minutes }), invalid,
            u"Minutes must be between 1 and 10080 (one week)."_qs);
    expectError(call(u"GetNotes"_qs, { QStringList { id, u"x"_qs } }), invalid);
    for (const auto& [method, arguments] :
        { std::pair { u"AddPage"_qs, QVariantList { unknownId, u"x"_qs } },
            { u"TearOffPage"_qs, { unknownId } }, { u"SetPeelAwayTimer"_qs, { unknownId, 30 } } })
        expectError(call(method, arguments), u"app.skylatch.Error.NotFound"_qs,
            u"That note is no longer on your screen."_qs);
    expectError(call(u"TearOffPage"_qs, { id }), u"app.skylatch.Error.CannotTearOff"_qs,
        u"That page can't be torn off. It may be empty, collapsed or locked."_qs);
    // Wrong types never reach the program.
    for (const auto& [method, arguments] : { std::pair { u"AddNote"_qs, QVariantList { 5 } },
             { u"SetPeelAwayTimer"_qs, { id, u"30"_qs } }, { u"AddPage"_qs, { id } },
             { u"GetNotes"_qs, { id } } }) {
        // Only the type of the reply is checked: a number for a text, a text for a number, a
        // missing argument and a text for a list are turned down while the call is matched to a
        // method, not with one of the program's own errors.
        const QDBusMessage reply = call(method, arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method.toStdString();
    }

    EXPECT_EQ(listNotes(), before);
    EXPECT_EQ(shell->notes().noteRecords(), records);
}

TEST_F(NotesServiceBusTest, ActionsAndLookupsOverTheBus)
{
    shell->launch();
    ASSERT_EQ(call(u"AddNote"_qs, { u"one"_qs }).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(call(u"AddNote"_qs, { u"two"_qs }).type(), QDBusMessage::ReplyMessage);
    const DBusNoteEntityList notes = listNotes();
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[2].id, idText(*shell, 2));

    ASSERT_EQ(call(u"AddPage"_qs, { notes[1].id, u"page"_qs }).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(window(*shell, 1)->model().pagesWithCurrent().size(), 2);
    ASSERT_EQ(call(u"SetPeelAwayTimer"_qs, { notes[1].id, 90 }).type(), QDBusMessage::ReplyMessage);
    // 90 minutes are 5400 seconds, counted from the test clock and not from the time of day.
    EXPECT_EQ(window(*shell, 1)->model().expiresAt(), clock.now().addSecs(5400));
    ASSERT_EQ(call(u"TearOffPage"_qs, { notes[2].id }).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(shell->notes().panels().size(), 4);

    // Listed again, as the actions above changed the notes and the lookup is compared with their
    // present state.
    const DBusNoteEntityList now = listNotes();
    const QDBusReply<DBusNoteEntityList> found(call(
        u"GetNotes"_qs, { QStringList { now[2].id, unknownId, now[1].id.toLower(), now[2].id } }));
    ASSERT_TRUE(found.isValid());
    EXPECT_EQ(found.value(), (DBusNoteEntityList { now[1], now[2] }));
}

} // namespace
