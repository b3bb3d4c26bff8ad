// The real program on a private session bus with a notification server of
// the test's own: a note whose time passed while the program was not
// running peels away at the first tick, lands in Recently Deleted, and one
// Notify names it with its title escaped for the server's markup.
#include "app/SingleInstance.h"
#include "support/StandInNotificationServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWait = 30000;
const QString kDueId = u"6A1F3C2E-9B4D-4E8A-8C71-2D5E0F9A1B01"_s;
const QString kStaysId = u"6A1F3C2E-9B4D-4E8A-8C71-2D5E0F9A1B02"_s;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(PeelAwayProgramTest, ADueNoteIsAnnouncedOnceWithItsTitleEscaped)
{
    StandInNotificationServer server;
    ASSERT_TRUE(server.start()) << "needs a private session bus (dbus-run-session)";

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString data = work.filePath(u"data/Skylatch"_s);
    const QString config = work.filePath(u"config/Skylatch"_s);
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(config));
    ASSERT_TRUE(write(config + u"/Skylatch.ini"_s, "[General]\nhasSeenWelcome=true\n"));
    // The first note was due in 2023; its custom title holds markup.
    ASSERT_TRUE(write(data + u"/notes.json"_s,
        QStringLiteral(R"({ "notes" : [
  { "colorIndex" : 3, "frame" : [ [ 200, 400 ], [ 260, 220 ] ], "id" : "%1",
    "isCollapsed" : false, "isPinned" : true, "text" : "Due text",
    "heading" : "<b>& Plans", "expiresAt" : 700000000 },
  { "colorIndex" : 0, "frame" : [ [ 600, 400 ], [ 260, 220 ] ], "id" : "%2",
    "isCollapsed" : false, "isPinned" : true, "text" : "Stays" }
], "version" : 2 })")
            .arg(kDueId, kStaysId)
            .toUtf8()));

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, work.filePath(u"data"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, work.filePath(u"config"_s));
    if (!env.contains(u"DISPLAY"_s)) env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(SKYLATCH_BINARY), {});
    ASSERT_TRUE(app.waitForStarted(kWait));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.received().isEmpty(); }, kWait))
        << "no Notify arrived";
    const StandInNotificationServer::Received& notice = server.received().first();
    EXPECT_EQ(notice.appName, u"Skylatch"_s);
    EXPECT_EQ(notice.summary, u"Note peeled away"_s);
    EXPECT_EQ(notice.body,
        u"\u201c&lt;b&gt;&amp; Plans\u201d is in Recently Deleted in the Skylatch menu, "
        u"if you still need it."_s);

    // Closed into Recently Deleted, without its time; the other note stays.
    const QString trash = data + u"/trash.json"_s;
    const QString notes = data + u"/notes.json"_s;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return readAll(trash).contains(kDueId.toUtf8())
                && !readAll(notes).contains(kDueId.toUtf8());
        },
        kWait))
        << readAll(trash).toStdString() << readAll(notes).toStdString();
    EXPECT_FALSE(readAll(trash).contains("expiresAt")) << readAll(trash).toStdString();
    EXPECT_TRUE(readAll(notes).contains(kStaysId.toUtf8()));

    // A second announcement would have been sent before the program ended;
    // the bus delivers a client's messages before the release of its name.
    app.terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.state() == QProcess::NotRunning; }, kWait));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    QDBusConnectionInterface* bus = server.connection().interface();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !bus->isServiceRegistered(SingleInstance::kBusName).value(); }, kWait));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.received().size(), 1);
    EXPECT_TRUE(readAll(notes).contains(kStaysId.toUtf8()));
}
