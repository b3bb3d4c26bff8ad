/*
 * Runs Config against real files: what it reads, what it writes back, which permissions the file
 * and its folders end up with, and what it does when something other than a plain file sits at the
 * path. storedBool reports what the file holds, or nullopt, while boolValue fills a gap with the
 * key's own default, so the two together tell a stored value from a default. The umask and
 * XDG_CONFIG_HOME tests change state of the whole process and put it back before they end.
 */
#include "app/Config.h"

#include "support/OddEntries.h"
#include "support/TemporaryDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The result is a path to a closed file, since the QFile is destroyed on return. An EXPECT is used
// because the fatal ASSERT macros only compile in functions that return void.
QString writeIni(const TemporaryDirectory& dir, const QByteArray& body)
{
    // A new file each time: QSettings caches files by path, size and mtime.
    static int counter = 0;
    const QString path = dir.filePath(QStringLiteral("settings-%1.ini").arg(++counter));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\n" + body);
    return path;
}

TEST(ConfigTest, ABoolIsARealBoolOrTheTextQSettingsWritesForOne)
{
    TemporaryDirectory dir;
    struct Case {
        QByteArray stored;
        std::optional<bool> expected;
    };
    // The quotes in the "true, false" case keep it one string; without them QSettings would split
    // it at the comma into a list.
    const Case cases[] = {
        { "fadeWhenIdle=true", true },
        { "fadeWhenIdle=false", false },
        { "fadeWhenIdle=yes", {} },
        { "fadeWhenIdle=1", {} },
        { "fadeWhenIdle=0", {} },
        { "fadeWhenIdle=False", {} },
        { "fadeWhenIdle=", {} },
        { "fadeWhenIdle=\"true, false\"", {} },
        { "somethingElse=false", {} },
    };
    for (const Case& c : cases) {
        Config settings(writeIni(dir, c.stored));
        EXPECT_EQ(settings.storedBool(Config::Key::FadeWhenIdle), c.expected)
            << c.stored.toStdString();
        // Not a Bool counts as absent: fading stays on.
        EXPECT_EQ(settings.boolValue(Config::Key::FadeWhenIdle), c.expected.value_or(true))
            << c.stored.toStdString();
    }
}

TEST(ConfigTest, AStoredFalseReadsBackAsFalseNotAbsent)
{
    TemporaryDirectory dir;
    // A new file each time: QSettings caches files by path, size and mtime.
    static int counter = 0;
    const QString path = dir.filePath(QStringLiteral("settings-%1.ini").arg(++counter));
    {
        Config settings(path);
        settings.setBool(Config::Key::FadeWhenIdle, false);
        settings.setBool(Config::Key::HasSeenWelcome, true);
    }
    // Written at once: a fresh reader sees it without the writer closing.
    Config reread(path);
    EXPECT_EQ(reread.storedBool(Config::Key::FadeWhenIdle), false);
    // The default for this key is true, so a false can only have come from the file.
    EXPECT_FALSE(reread.boolValue(Config::Key::FadeWhenIdle));
    EXPECT_EQ(reread.storedBool(Config::Key::HasSeenWelcome), true);
    EXPECT_EQ(reread.storedBool(Config::Key::HideFromCapture), std::nullopt);
}

TEST(ConfigTest, LayoutNamesMustMatchExactly)
{
    TemporaryDirectory dir;
    // An unknown name falls back to Free, even when it differs from a known one only by case, as
    // "Grid" does. The empty body leaves a file with just the section header and tests the missing
    // key.
    const std::pair<QByteArray, NoteLayout> cases[] = {
        { "layout=stack", NoteLayout::Stack },
        { "layout=grid", NoteLayout::Grid },
        { "layout=free", NoteLayout::Free },
        { "layout=Grid", NoteLayout::Free },
        { "layout=true", NoteLayout::Free },
        { "", NoteLayout::Free },
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(Config(writeIni(dir, stored)).layout(), expected) << stored.toStdString();

    const QString path = dir.filePath(QStringLiteral("layout.ini"));
    Config(path).setLayout(NoteLayout::Grid);
    EXPECT_EQ(Config(path).layout(), NoteLayout::Grid);
}

TEST(ConfigTest, FreeFramesRoundTripAndDamagedValuesReadAsEmpty)
{
    TemporaryDirectory dir;
    const QString path = dir.filePath(QStringLiteral("frames.ini"));
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QHash<QUuid, QRectF> frames { { a, QRectF(10, 20, 260, 220) },
        { b, QRectF(-5.5, 1e3, 300, 200) } };
    Config(path).setFreeFrames(frames);
    EXPECT_EQ(Config(path).freeFrames(), frames);

    QSettings raw(path, QSettings::IniFormat);
    // The key is spelled out instead of taken from Config::name, so renaming it in the table fails
    // here rather than quietly losing users' saved frames.
    const QVariantMap stored = raw.value(u"freeFrames"_qs).toMap();
    EXPECT_EQ(stored.value(a.toString(QUuid::WithoutBraces).toUpper()).toString(),
        u"{{10, 20}, {260, 220}}"_qs);

    raw.setValue(u"freeFrames"_qs,
        QVariantMap { { u"not a uuid"_qs, u"{{1, 2}, {3, 4}}"_qs },
            { a.toString(QUuid::WithoutBraces), u"{{1, 2}, {3, 4}}"_qs } });
    raw.sync();
    EXPECT_EQ(Config(path).freeFrames(), (QHash<QUuid, QRectF> { { a, QRectF(1, 2, 3, 4) } }));

    // A value of the wrong type discards all frames, unlike a string that is no usable frame,
    // which costs only its own entry (see the next test).
    raw.setValue(u"freeFrames"_qs,
        QVariantMap { { a.toString(QUuid::WithoutBraces), u"{{1, 2}, {3, 4}}"_qs },
            { b.toString(QUuid::WithoutBraces), 7 } });
    raw.sync();
    EXPECT_TRUE(Config(path).freeFrames().isEmpty());

    raw.setValue(u"freeFrames"_qs, u"{{1, 2}, {3, 4}}"_qs);
    raw.sync();
    EXPECT_TRUE(Config(path).freeFrames().isEmpty());
}

TEST(ConfigTest, FreeFramesSkipStringsThatAreNoUsableFrame)
{
    TemporaryDirectory dir;
    const QString path = dir.filePath(QStringLiteral("frames.ini"));
    const QUuid good = QUuid::createUuid();
    QVariantMap stored { { good.toString(QUuid::WithoutBraces), u"{{1, 2}, {300, 200}}"_qs } };
    // The first two hold no numbers, so they would parse as a 0 by 0 rectangle. The next two have
    // a zero and a negative width. 1e999 is beyond the range of a double, and is refused in the
    // size as well as in the origin.
    const QString bad[] = { u"garbage"_qs, u""_qs, u"{{1, 2}, {0, 200}}"_qs,
        u"{{1, 2}, {-300, 200}}"_qs, u"{{1, 2}, {1e999, 200}}"_qs, u"{{1e999, 2}, {300, 200}}"_qs };
    // Each bad string gets a fresh UUID as its key, so the map holds seven entries, and a
    // rejection can only be due to the value.
    for (const QString& value : bad)
        stored.insert(QUuid::createUuid().toString(QUuid::WithoutBraces), value);
    QSettings raw(path, QSettings::IniFormat);
    raw.setValue(u"freeFrames"_qs, stored);
    raw.sync();
    EXPECT_EQ(
        Config(path).freeFrames(), (QHash<QUuid, QRectF> { { good, QRectF(1, 2, 300, 200) } }));
}

TEST(ConfigTest, RectanglesParseTolerantly)
{
    const std::pair<QString, QRectF> cases[] = {
        { u"{{10, 20}, {260, 220}}"_qs, { 10, 20, 260, 220 } },
        { u"{{-1.5, 2e2}, {3, 4}}"_qs, { -1.5, 200, 3, 4 } },
        { u"{{7, 8}}"_qs, { 7, 8, 0, 0 } },
        { u"nonsense"_qs, { 0, 0, 0, 0 } },
    };
    for (const auto& [text, rect] : cases)
        EXPECT_EQ(Config::rectFromString(text), rect) << text.toStdString();
    EXPECT_EQ(Config::rectToString(QRectF(1.25, -3, 260, 220)), u"{{1.25, -3}, {260, 220}}"_qs);
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so
// 0600 has to match exactly. stat follows links, so this gives the mode of a link's target. If
// stat fails, the zeroed struct yields 0, which matches none of the expected modes.
mode_t modeOf(const QString& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

TEST(ConfigTest, TheSettingsFileIsPrivateWhateverTheUmask)
{
    struct Case {
        const char* name;
        // The umask only takes bits away: a file created with 0666 ends as 0644 under 022 and as
        // 0666 under 0. Seeing 0600 under both means Config asks for the mode itself.
        mode_t umask;
        // A folder and file left by an earlier run with a loose umask.
        bool existing;
    };
    const Case cases[] = {
        { "umask 022", 022, false },
        { "umask 000", 0, false },
        { "loose folder and file", 0, true },
    };
    TemporaryDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString::fromUtf8(c.name) + u"/config/Skylatch"_qs);
        const QString path = folder + u"/Skylatch.ini"_qs;
        if (c.existing) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[General]\npamService=login\n");
            file.close();
            // chmod ignores the umask, so the loose modes are exact whatever umask the tests were
            // started with.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        }
        // Set only after the setup above, so that it governs what Config creates and nothing else.
        // No ASSERT may stand between here and the restore: it would leave the test with the umask
        // still changed. The inner scope also destroys Config before the restore.
        const mode_t previous = ::umask(c.umask);
        {
            Config settings(path);
            settings.setBool(Config::Key::HasSeenWelcome, true);
            settings.setLayout(NoteLayout::Grid);
        }
        ::umask(previous);
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(modeOf(path), 0600u);
        // The parents it made ($XDG_CONFIG_HOME and above) are private too.
        if (!c.existing) {
            // Left out for the existing case, where mkpath above made these parents and not
            // Config.
            EXPECT_EQ(modeOf(QFileInfo(folder).path()), 0700u);
            EXPECT_EQ(modeOf(dir.filePath(QString::fromUtf8(c.name))), 0700u);
        }
        EXPECT_EQ(Config(path).storedBool(Config::Key::HasSeenWelcome), true);
        // The seeded "login" must still be there: tightening the modes and writing other keys may
        // not drop what the file held.
        EXPECT_EQ(Config(path).pamService(), c.existing ? u"login"_qs : QString());
    }
}

// QSettings reads its file as it opens it; a FIFO there held the start and a
// link to /dev/zero was read without end.
TEST(ConfigTest, AnOddEntryInPlaceOfTheFileIsKeptAsideAndTheSettingsStartAfresh)
{
    TemporaryDirectory dir;
    for (const OddEntry& odd : oddEntries(16LL * 1024 * 1024)) {
        SCOPED_TRACE(odd.name);
        // A slash in the name would add a folder level, so it becomes an underscore.
        const QString folder = dir.filePath(QString::fromUtf8(odd.name).replace(u'/', u'_'));
        const QString path = folder + u"/Skylatch.ini"_qs;
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(odd.make(path));
        {
            Config settings(path);
            // Nothing usable was read, so this is the key's default, false.
            EXPECT_FALSE(settings.boolValue(Config::Key::HasSeenWelcome));
            settings.setBool(Config::Key::HasSeenWelcome, true);
        }
        EXPECT_TRUE(QFileInfo(path).isFile());
        // isFile follows links and would accept a link to a plain file, so the link is ruled out
        // separately.
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(Config(path).storedBool(Config::Key::HasSeenWelcome), true);
        // QDir::System is needed to list FIFOs, device files and broken links. The count is taken
        // after the reopening above, so it also shows that opening the new plain file sets nothing
        // more aside.
        EXPECT_EQ(
            QDir(folder)
                .entryList({ u"Skylatch.unreadable-*.ini"_qs }, QDir::AllEntries | QDir::System)
                .size(),
            1);
    }
}

TEST(ConfigTest, TheUsersFileIsWhereQSettingsKeepsItsIniSettings)
{
    TemporaryDirectory dir;
    // A null result means the variable was unset and an empty one that it was set to nothing; the
    // restore below keeps the two apart.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const QString expected
        = QSettings(QSettings::IniFormat, QSettings::UserScope, u"Skylatch"_qs, u"Skylatch"_qs)
              .fileName();
    // EXPECT rather than ASSERT, so a mismatch still reaches the code that restores the
    // environment.
    EXPECT_EQ(Config().fileName(), expected);
    EXPECT_EQ(expected, dir.filePath(u"Skylatch/Skylatch.ini"_qs));
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

TEST(ConfigTest, ThePamServiceIsReadFromTheTableAsText)
{
    TemporaryDirectory dir;
    EXPECT_EQ(Config::name(Config::Key::PamService), u"pamService"_qs);
    EXPECT_EQ(Config(writeIni(dir, "pamService=login")).pamService(), u"login"_qs);
    // An unquoted comma makes QSettings return a list of two strings. That is not text, so it
    // reads as empty, just like the missing key below.
    EXPECT_EQ(Config(writeIni(dir, "pamService=a, b")).pamService(), QString());
    EXPECT_EQ(Config(writeIni(dir, "other=x")).pamService(), QString());
}

} // namespace
