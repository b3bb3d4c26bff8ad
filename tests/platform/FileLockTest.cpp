/*
 * Checks that a lock file admits one holder across processes: the parent takes it, a forked child
 * tries the same path, and the parent takes it again once the first holder's scope has ended.
 */
#include "platform/FileLock.h"

#include "support/TemporaryDirectory.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

TEST(FileLockTest, OneHolderAtATimeAcrossProcesses)
{
    TemporaryDirectory dir;
    const QString path = dir.filePath(u"skylatch.lock"_s);
    {
        const FileLock first(path);
        ASSERT_EQ(first.state(), FileLock::State::Held);
        struct stat status { };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);

        // Another process finds it taken and does not wait.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports through its exit code and leaves by _exit, so it neither runs
        // destructors on its copies of first and dir nor goes on into the remaining tests.
        if (child == 0) {
            const FileLock second(path);
            ::_exit(second.state() == FileLock::State::HeldByAnother ? 0 : 1);
        }
        int status2 = 0;
        ASSERT_EQ(::waitpid(child, &status2, 0), child);
        EXPECT_TRUE(WIFEXITED(status2) && WEXITSTATUS(status2) == 0);
    }
    // Released with its holder; the file may stay.
    const FileLock again(path);
    EXPECT_EQ(again.state(), FileLock::State::Held);
}

TEST(FileLockTest, ALockFileThatCannotBeOpenedFails)
{
    TemporaryDirectory dir;
    // The folder "missing" is never created, so the lock file cannot be created in it.
    const FileLock lock(dir.filePath(u"missing/skylatch.lock"_s));
    EXPECT_EQ(lock.state(), FileLock::State::Failed);
    EXPECT_FALSE(lock.error().isEmpty());
}
