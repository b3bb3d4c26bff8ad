/*
 * Runs PamAuthenticator against a password file written afresh for each fixture test, then checks
 * how service names and folders are chosen. The fixture writes one entry and points pam_matrix at
 * it through the environment before a password is tried. Its verify() turns the callback's answer
 * into a return value by running the event loop. The PamServiceNameTest cases call static
 * functions on temporary files and made-up paths, and need no fixture.
 */
#include "platform/PamAuthenticator.h"

#include "support/TemporaryDirectory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

// A real PAM conversation against pam_matrix through pam_wrapper: the test
// runs with libpam_wrapper preloaded, so no system service is ever asked.
namespace {

const QString kService = QStringLiteral("skylatch-test");

class PamAuthenticatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so without the wrapper no
        // password is tried.
        ASSERT_EQ(qgetenv("PAM_WRAPPER"), "1")
            << "run through ctest: pam_wrapper must be preloaded";
        user = PamAuthenticator::currentUserName();
        ASSERT_FALSE(user.isEmpty());
        const QString passdb = directory.path() + u"/passdb";
        QFile file(passdb);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The fields are user, password and service. The entry counts for the service it names,
        // which must be the kService that the authenticator is built with.
        file.write(user + ":correct horse:" + kService.toUtf8() + "\n");
        // Closing writes out QFile's buffer, so the entry is on disk before PAM reads it.
        file.close();
        qputenv("PAM_MATRIX_PASSWD", passdb.toLocal8Bit());
    }

    // Runs one verification and waits for its answer on this thread.
    std::optional<bool> verify(const QByteArray& password)
    {
        std::optional<bool> answer;
        bool answeredInsideCall = false;
        bool calling = true;
        authenticator.verify(password, [&](bool success) {
            // calling is still true if the callback runs before verify() has returned, and the
            // check below then fails: the answer must come later, from the event loop.
            answeredInsideCall = calling;
            answer = success;
        });
        calling = false;
        QElapsedTimer timer;
        timer.start();
        // After ten seconds the loop gives up and the optional stays empty. That equals neither
        // true nor false, so a lost answer cannot pass for a refusal.
        while (!answer && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(answeredInsideCall);
        return answer;
    }

    TemporaryDirectory directory;
    QByteArray user;
    PamAuthenticator authenticator { kService };
};

TEST_F(PamAuthenticatorTest, RightPasswordPassesAndOthersFail)
{
    EXPECT_TRUE(authenticator.isAvailable());
    struct Case {
        QByteArray password;
        bool success;
    };
    // The wrong passwords differ from the stored one by a capital, by a trailing space and by
    // being empty, so folding case or trimming would show.
    const Case cases[] = {
        { "correct horse", true },
        { "Correct horse", false },
        { "correct horse ", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(verify(c.password), std::optional<bool>(c.success)) << c.password.constData();
}

TEST_F(PamAuthenticatorTest, BlockingCallWipesThePassword)
{
    // The password is passed as a named variable because the call empties it in place, whether it
    // was accepted or refused.
    QByteArray password("correct horse");
    EXPECT_TRUE(PamAuthenticator::authenticate(kService, user, password));
    EXPECT_TRUE(password.isEmpty());
    QByteArray wrong("wrong");
    EXPECT_FALSE(PamAuthenticator::authenticate(kService, user, wrong));
    EXPECT_TRUE(wrong.isEmpty());
}

TEST_F(PamAuthenticatorTest, AnswerIsDroppedOnceTheAuthenticatorIsGone)
{
    bool answered = false;
    {
        // No events are processed before the scope ends, so the authenticator goes away with its
        // answer still undelivered.
        PamAuthenticator shortLived(kService);
        shortLived.verify("correct horse", [&](bool) { answered = true; });
    }
    QElapsedTimer timer;
    timer.start();
    // Half a second of event processing gives a late callback its chance to run. answered outlives
    // the authenticator, so such a call would be seen.
    while (timer.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(answered);
}

TEST(PamServiceNameTest, SettingThenInstalledFileThenSystemDefault)
{
    TemporaryDirectory installed;
    TemporaryDirectory empty;
    QFile service(installed.path() + u"/skylatch");
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.close();
    // The first folder holds no such file, so the search must go on to the second.
    EXPECT_EQ(
        PamAuthenticator::defaultServiceName({ empty.path(), installed.path() }), u"skylatch");
    EXPECT_EQ(PamAuthenticator::defaultServiceName({ empty.path() }), u"other");

    EXPECT_EQ(PamAuthenticator::serviceName(QStringLiteral(" login ")), u"login");
    EXPECT_EQ(PamAuthenticator::serviceName(QString()), PamAuthenticator::defaultServiceName());
    // A path is not a service name.
    EXPECT_EQ(PamAuthenticator::serviceName(QStringLiteral("../../tmp/evil")),
        PamAuthenticator::defaultServiceName());
}

TEST(PamServiceNameTest, ServiceOutsidePamsFoldersIsHandedOverWithItsFolder)
{
    TemporaryDirectory installed;
    TemporaryDirectory later;
    const QStringList files { installed.path() + u"/skylatch", later.path() + u"/skylatch",
        later.path() + u"/only-later" };
    // The files stay empty, since being there is enough for a folder to be chosen.
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList directories { QStringLiteral("/etc/pam.d"), installed.path(), later.path() };
    struct Case {
        QString service;
        QString directory;
    };
    const Case cases[] = {
        { QStringLiteral("skylatch"), installed.path() }, // the first folder holding it wins
        { QStringLiteral("only-later"), later.path() },
        { QStringLiteral("other"), QString() }, // PAM reads its own folders itself
        { QStringLiteral("no-such-service"), QString() },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PamAuthenticator::configDirectory(c.service, directories), c.directory)
            << c.service.toStdString();
    }
}

TEST(PamServiceNameTest, TheInstalledFolderFollowsThePrefixTheProgramRunsFrom)
{
    struct Case {
        const char* prefix;
        const char* sysconfdir;
        const char* directory;
    };
    // An absolute sysconfdir replaces the prefix, while "/usr" and "/" both lead to /etc. Any
    // other prefix is put in front: /usr/local with etc gives /usr/local/etc/pam.d. The staging
    // case shows that a prefix merely ending in /usr gets no special treatment.
    const Case cases[] = {
        { "/usr", "etc", "/etc/pam.d" },
        { "/", "etc", "/etc/pam.d" },
        { "/usr/local", "etc", "/usr/local/etc/pam.d" },
        { "/opt/skylatch", "etc", "/opt/skylatch/etc/pam.d" },
        { "/home/me/staging/usr", "etc", "/home/me/staging/usr/etc/pam.d" },
        { "/usr/local", "/etc/skylatch", "/etc/skylatch/pam.d" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PamAuthenticator::installedDirectory(
                      QString::fromUtf8(c.prefix), QString::fromUtf8(c.sysconfdir)),
            QString::fromUtf8(c.directory))
            << c.prefix << " " << c.sysconfdir;
    }
}

} // namespace
