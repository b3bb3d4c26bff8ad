/*
 * Exercises the autostart entry on real files: when it counts as enabled, how the program path is
 * quoted, which permissions it gets and how a failure is reported. Each test works in its own
 * temporary directory, so the user's real autostart folder is not touched.
 */
#include "platform/AutostartEntry.h"

#include "support/TemporaryDirectory.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(AutostartEntry, AnEntryTheDesktopTurnedOffIsNotEnabled)
{
    TemporaryDirectory dir;
    const QString path = dir.filePath(QStringLiteral("skylatch.desktop"));
    AutostartEntry entry(path);
    // Either line alone turns off an otherwise complete entry. Opening with WriteOnly truncates
    // the file, so the second round doesn't still hold the first line.
    for (const QByteArray& off :
        { QByteArray("Hidden=true"), QByteArray("X-GNOME-Autostart-enabled=false") }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=skylatch\n" + off + "\n");
        file.close();
        EXPECT_FALSE(entry.isEnabled()) << off.constData();
    }
}

TEST(AutostartEntry, TheProgramPathStaysOneLiteralArgument)
{
    // Two layers of escaping apply. Inside the quoted argument the quote and the dollar sign each
    // get a backslash, and the string layer of the file format then doubles it. The percent sign
    // is doubled so that %u is not taken as a field code.
    const QByteArray text = AutostartEntry::contents(QStringLiteral("/opt/my apps/sky\"latch$1%u"));
    EXPECT_TRUE(text.contains("Exec=\"/opt/my apps/sky\\\\\"latch\\\\$1%%u\"\n"))
        << text.constData();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
}

// Keeps only the permission bits, without the file type, so the result compares directly with an
// octal mode.
mode_t modeOf(const QString& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

// Whoever can write the entry chooses what runs at the next login.
TEST(AutostartEntry, TheEntryAndTheFoldersItMakesArePrivateWhateverTheUmask)
{
    for (const bool loose : { false, true }) {
        SCOPED_TRACE(loose ? "over a loose entry" : "new");
        TemporaryDirectory dir;
        const QString config = dir.filePath(QStringLiteral("config"));
        const QString path = config + QStringLiteral("/autostart/skylatch.desktop");
        if (loose) {
            ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/autostart")));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        }
        // With a umask of 0 nothing is masked off, so the private modes must come from the code
        // itself. The old value is put back before the first ASSERT, which could leave the test
        // early.
        const mode_t previous = ::umask(0);
        const bool written
            = AutostartEntry(path, QStringLiteral("/usr/bin/skylatch")).setEnabled(true, nullptr);
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(modeOf(path), 0600u);
        // In the loose round the folders were made by the test, so their modes say nothing.
        if (!loose) {
            EXPECT_EQ(modeOf(config), 0700u);
            EXPECT_EQ(modeOf(config + QStringLiteral("/autostart")), 0700u);
        }
        EXPECT_TRUE(AutostartEntry(path).isEnabled());
    }
}

TEST(AutostartEntry, AFolderThatCannotBeMadeIsAFailureNotASuccess)
{
    TemporaryDirectory dir;
    // A plain file where the folder should be makes creating it fail even for root, which
    // permission bits would not.
    QFile blocker(dir.filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AutostartEntry entry(dir.filePath(QStringLiteral("autostart/skylatch.desktop")),
        QStringLiteral("/usr/bin/skylatch"));
    QString error;
    EXPECT_FALSE(entry.setEnabled(true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(entry.isEnabled());
}

} // namespace
