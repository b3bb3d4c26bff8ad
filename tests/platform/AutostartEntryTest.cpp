#include "platform/AutostartEntry.h"

#include "support/TemporaryDirectory.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(AutostartEntry, AnEntryTheDesktopTurnedOffIsNotEnabled)
{
    TemporaryDirectory dir;
    const QString path = dir.filePath(QStringLiteral("skylatch.desktop"));
    AutostartEntry entry(path);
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
    const QByteArray text = AutostartEntry::contents(QStringLiteral("/opt/my apps/sky\"latch$1%u"));
    EXPECT_TRUE(text.contains("Exec=\"/opt/my apps/sky\\\\\"latch\\\\$1%%u\"\n"))
        << text.constData();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
}

TEST(AutostartEntry, AFolderThatCannotBeMadeIsAFailureNotASuccess)
{
    TemporaryDirectory dir;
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
