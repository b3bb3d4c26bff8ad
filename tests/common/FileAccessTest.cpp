/*
 * Exercises bounded reading, classification and private writing against real files, links, odd
 * entries and /proc. Each test works in its own temporary directory, and modes are read back with
 * stat to check what reached the disk. The umask belongs to the whole process, so it is changed
 * only within a small scope and restored before the results are examined.
 */
#include "common/FileAccess.h"

#include "support/OddEntries.h"
#include "support/TemporaryDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Keeps the permission, set-id and sticky bits and drops the file type. A failed stat is reported
// without stopping the test, and the zeroed struct then gives mode 0.
mode_t modeOf(const QString& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

// Sets the umask for one scope.
class Umask {
public:
    // umask returns the mask it replaces, which the destructor puts back. Copying is disabled so
    // that the old mask is restored once.
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) { }
    ~Umask() { ::umask(m_previous); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_previous;
};

TEST(FileAccessTest, OnlyARegularFileWithinTheBoundIsRead)
{
    TemporaryDirectory dir;
    const qint64 bound = 1024;
    for (const OddEntry& odd : oddEntries(bound)) {
        SCOPED_TRACE(odd.name);
        // An entry's name may hold a slash, which would otherwise be taken as a folder in the
        // path.
        const QString path = dir.filePath(QString::fromUtf8(odd.name).replace(u'/', u'_'));
        ASSERT_TRUE(odd.make(path));
        EXPECT_FALSE(FileAccess::read(path, bound).has_value());
        EXPECT_EQ(FileAccess::kindOf(path, bound), FileAccess::Kind::Odd);
    }
    const QString file = dir.filePath(u"file"_qs);
    const QString link = dir.filePath(u"link"_qs);
    // Exactly as long as the bound, so the limit itself must still be accepted.
    ASSERT_TRUE(FileAccess::writePrivately(file, QByteArray(bound, 'x')));
    ASSERT_TRUE(QFile::link(file, link));
    for (const QString& path : { file, link }) {
        EXPECT_EQ(FileAccess::read(path, bound), QByteArray(bound, 'x'));
        EXPECT_EQ(FileAccess::kindOf(path, bound), FileAccess::Kind::Regular);
    }
    // Files that say they are empty and are not: read to the end, to the bound.
    EXPECT_TRUE(
        FileAccess::read(u"/proc/self/cmdline"_qs, bound).value_or(QByteArray()).size() > 0);
    // /proc reports a size of 0 for this file, so the 16-byte bound has to be enforced on the
    // bytes read, not on the reported size.
    EXPECT_FALSE(FileAccess::read(u"/proc/self/maps"_qs, 16).has_value());
    EXPECT_EQ(FileAccess::kindOf(dir.filePath(u"none"_qs)), FileAccess::Kind::Missing);
    EXPECT_FALSE(FileAccess::read(dir.filePath(u"none"_qs)).has_value());
}

TEST(FileAccessTest, FoldersAndFilesItMakesArePrivateWhateverTheUmask)
{
    // The last mask also removes the owner's write bit: a plain mkdir with 0700 would give 0500,
    // and "b" could then not be created inside "a".
    for (const mode_t mask : { mode_t(0), mode_t(022), mode_t(0277) }) {
        SCOPED_TRACE(mask);
        TemporaryDirectory dir;
        const QString existing = dir.filePath(u"shared"_qs);
        ASSERT_TRUE(QDir().mkpath(existing));
        // Set explicitly because the mode mkpath gives depends on the umask the tests were started
        // with.
        ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0755), 0);
        const QString file = existing + u"/a/b/c.desktop"_qs;
        {
            const Umask scoped(mask);
            ASSERT_TRUE(FileAccess::writePrivately(file, "x"));
            ASSERT_TRUE(FileAccess::makePrivateFolders(existing + u"/d/e"_qs));
        }
        for (const char* folder : { "/a", "/a/b", "/d", "/d/e" })
            EXPECT_EQ(modeOf(existing + QString::fromLatin1(folder)), 0700u) << folder;
        EXPECT_EQ(modeOf(file), 0600u);
        // What was there before keeps its mode.
        EXPECT_EQ(modeOf(existing), 0755u);
        EXPECT_EQ(FileAccess::read(file), "x");
    }
}

TEST(FileAccessTest, AFolderChainBlockedByAFileIsAFailure)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(FileAccess::writePrivately(dir.filePath(u"file"_qs), "x"));
    EXPECT_FALSE(FileAccess::makePrivateFolders(dir.filePath(u"file/below"_qs)));
    QString error;
    EXPECT_FALSE(FileAccess::writePrivately(dir.filePath(u"file/below/x"_qs), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
