/*
 * Drives TrashStore over a temporary folder with a fake clock and checks both the list in memory
 * and the bytes of trash.json. The store loads the file and purges old items while it is being
 * constructed, so a test that needs existing content writes the file first and builds the store
 * afterwards. Building a second store on the same folder is how the tests see what really reached
 * the disk. The TrashedNote tests at the end use no files and check the title and age texts on
 * values made in place.
 */
#include "notes/TrashStore.h"

#include "support/FakeClock.h"
#include "support/FileBytes.h"
#include "support/TemporaryDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The default id is evaluated at each call, so two records with the same text are still different
// notes. Pass an id to make two versions of one note.
NoteRecord record(const QString& text, const QUuid& id = QUuid::createUuid())
{
    NoteRecord r;
    r.id = id;
    r.text = text;
    r.frame = QRectF(1, 2, 3, 4);
    return r;
}

// Members are initialised in the order they are declared: folder is derived from dir, and file
// from folder, so they must stay in this order. Each test gets its own fixture, so no trash
// carries over.
class TrashStoreTest : public ::testing::Test {
protected:
    TemporaryDirectory dir;
    FakeClock clock;
    QString folder = dir.filePath(u"Skylatch"_s);
    QString file = QDir(folder).filePath(u"trash.json"_s);

    // Call this before constructing the TrashStore under test, which reads the file only as it is
    // built here. It also makes the folder, which the fixture only names.
    void writeItems(const QList<TrashedNote>& items)
    {
        QDir().mkpath(folder);
        writeBytes(file, TrashStore::encode(items));
    }
};

} // namespace

TEST_F(TrashStoreTest, AddPutsTheNoteOnTopOnceAndWritesCompactIsoDates)
{
    TrashStore trash(folder, clock);
    // Opening a store where there is no trash writes nothing; the first add creates the file.
    EXPECT_FALSE(QFileInfo::exists(file));
    const QUuid id = QUuid::createUuid();
    trash.add(record(u"old content"_s, id));
    clock.advance(60);
    trash.add(record(u"other"_s));
    clock.advance(60);
    // The id is already in the trash, below "other". Adding it again replaces the old entry and
    // moves it to the top, so the count stays at 2 and not 3.
    trash.add(record(u"new content"_s, id));

    ASSERT_EQ(trash.items().size(), 2);
    EXPECT_EQ(trash.items().at(0).record.text, u"new content"_s);
    EXPECT_EQ(trash.items().at(0).deletedAt, clock.now());
    EXPECT_EQ(trash.items().at(1).record.text, u"other"_s);

    const QByteArray bytes = readBytes(file);
    EXPECT_FALSE(bytes.contains('\n'));
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 2);
    // The clock was advanced by 60 seconds twice, which puts the last add two minutes after the
    // start, at 12:02:00.
    EXPECT_EQ(array.at(0).toObject().value(u"deletedAt"_s).toString(), u"2026-01-01T12:02:00Z"_s);
    // QUuid prints lower case, but the file holds ids in upper case without braces.
    EXPECT_EQ(array.at(0).toObject().value(u"record"_s).toObject().value(u"id"_s).toString(),
        id.toString(QUuid::WithoutBraces).toUpper());

    TrashStore reread(folder, clock);
    EXPECT_EQ(reread.items(), trash.items());
}

TEST_F(TrashStoreTest, RestoreAndEmpty)
{
    TrashStore trash(folder, clock);
    const NoteRecord kept = record(u"kept"_s);
    trash.add(kept);
    trash.add(record(u"top"_s));
    const QByteArray before = readBytes(file);

    // A random id matches nothing: restore returns no record, and neither the list nor the file
    // may change.
    EXPECT_FALSE(trash.restore(QUuid::createUuid()));
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(trash.items().size(), 2);

    // Restoring hands the whole record back and takes it out of the trash, on disk too, as the
    // fresh store below shows.
    EXPECT_EQ(trash.restore(kept.id), kept);
    ASSERT_EQ(trash.items().size(), 1);
    EXPECT_EQ(TrashStore(folder, clock).items(), trash.items());

    trash.empty();
    EXPECT_TRUE(trash.items().isEmpty());
    // An emptied trash keeps its file, holding an empty array.
    EXPECT_EQ(readBytes(file), "[]");
}

TEST_F(TrashStoreTest, LaunchPurgeDropsItemsOlderThanThirtyDays)
{
    struct Case {
        qint64 ageSeconds;
        bool survives;
    };
    // The limit is 30 * 86400 = 2592000 seconds and is inclusive: that exact age is kept, and one
    // second more is purged. A negative age gives a deletion date one day in the future, as after
    // a clock was set back, and such an item stays.
    for (const Case c : { Case { 2'592'000, true }, Case { 2'592'001, false }, Case { 0, true },
             Case { -86400, true }, Case { 40 * 86400, false } }) {
        SCOPED_TRACE(c.ageSeconds);
        const NoteRecord r = record(u"x"_s);
        writeItems({ TrashedNote { r, clock.now().addSecs(-c.ageSeconds) } });
        const QByteArray before = readBytes(file);
        TrashStore trash(folder, clock);
        EXPECT_EQ(trash.items().size(), c.survives ? 1 : 0);
        // Only a purge that removed something rewrites the file.
        EXPECT_EQ(readBytes(file) == before, c.survives);
    }
}

TEST_F(TrashStoreTest, UnreadableFileGivesNothingAndIsSetAsideBeforeTheFirstChange)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // A valid record as compact JSON, to be spliced into the hand-written arrays below so that
    // each of those has a single thing wrong with it.
    const QByteArray goodRecord
        = QJsonDocument(record(u"r"_s).toJson(JsonCoding::DateForm::Iso8601))
              .toJson(QJsonDocument::Compact);
    // In the last case chopped(1) takes off the closing brace of the record, so that expiresAt
    // lands inside it; the brace after 1.5 closes it again. A number there is refused because this
    // file holds ISO dates only, and one bad record makes the whole file unreadable.
    const std::vector<Case> cases {
        { "not JSON", "[{" },
        { "an object", "{}" },
        { "missing deletedAt", "[{\"record\":" + goodRecord + "}]" },
        { "date with fraction",
            "[{\"record\":" + goodRecord + ",\"deletedAt\":\"2026-01-01T12:00:00.5Z\"}]" },
        { "date with offset",
            "[{\"record\":" + goodRecord + ",\"deletedAt\":\"2026-01-01T12:00:00+01:00\"}]" },
        { "date as seconds", "[{\"record\":" + goodRecord + ",\"deletedAt\":0}]" },
        { "reference date inside the record",
            "[{\"record\":" + goodRecord.chopped(1)
                + ",\"expiresAt\":1.5},\"deletedAt\":\"2026-01-01T12:00:00Z\"}]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from an empty folder, or the file set aside in the previous case would be counted
        // again below.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        writeBytes(file, c.bytes);
        TrashStore trash(folder, clock);
        EXPECT_TRUE(trash.items().isEmpty());
        EXPECT_EQ(readBytes(file), c.bytes); // the launch purge does not rewrite it
        trash.add(record(u"new"_s));
        // The second add finds a file the store wrote itself, so it must not set anything aside:
        // one copy remains, with the original bytes.
        trash.add(record(u"newer"_s));
        const QStringList aside = QDir(folder).entryList({ u"trash.unreadable-*.json"_s });
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readBytes(QDir(folder).filePath(aside.first())), c.bytes);
        EXPECT_EQ(TrashStore(folder, clock).items().size(), 2);
    }
    {
        // The counterpart of the cases above: with the same set-up and valid content the item is
        // loaded, so the empty lists come from the content alone.
        SCOPED_TRACE("a good file read back");
        QDir(folder).removeRecursively();
        writeItems({ TrashedNote { record(u"ok"_s), clock.now() } });
        EXPECT_EQ(TrashStore(folder, clock).items().size(), 1);
    }
}

TEST_F(TrashStoreTest, PeelAwayTimeSurvivesToTheSecond)
{
    TrashStore trash(folder, clock);
    NoteRecord r = record(u"timed"_s);
    // The 789 milliseconds are cut off, not rounded: the file says 04:05:06Z, where rounding would
    // give 04:05:07Z. The restored time therefore differs from r.expiresAt.
    r.expiresAt = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 789), QTimeZone::utc());
    trash.add(r);
    EXPECT_TRUE(readBytes(file).contains("\"expiresAt\":\"2026-02-03T04:05:06Z\""));
    TrashStore reread(folder, clock);
    const auto restored = reread.restore(r.id);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->expiresAt, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), QTimeZone::utc()));
}

TEST(TrashedNote, Title)
{
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> heading;
        std::optional<bool> locked;
        QString title;
    };
    const QString fifty = QString(50, u'h');
    const QString thirtySeven = QString(37, u'l');
    // A locked note never shows its text, only its trimmed heading or a fixed title. Otherwise a
    // heading that isn't blank wins and is kept whole, even at 50 characters. Failing that, the
    // first line with content is used, without its leading list mark, and cut after 36 characters:
    // 37 letters become 36 and an ellipsis. Lines holding only check marks count as empty.
    const std::vector<Case> cases {
        { "locked with title", u"secret"_s, u" Diary "_s, true, u"Diary"_s },
        { "locked without title", u"secret"_s, std::nullopt, true, u"Locked Note"_s },
        { "locked with blank title", u"secret"_s, u"  "_s, true, u"Locked Note"_s },
        { "long heading whole", u"x"_s, fifty, std::nullopt, fifty },
        { "blank heading uses text", u"\n ○ Buy milk \nmore"_s, u"\t"_s, false, u"Buy milk"_s },
        { "first line cut", thirtySeven, std::nullopt, std::nullopt, QString(36, u'l') + u"…"_s },
        { "36 characters kept", QString(36, u'l'), std::nullopt, std::nullopt, QString(36, u'l') },
        { "no text", u" \n☐ ☑\n"_s, std::nullopt, std::nullopt, u"Empty note"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoteRecord r = record(c.text);
        r.heading = c.heading;
        r.isLocked = c.locked;
        EXPECT_EQ((TrashedNote { r, QDateTime() }).title(), c.title);
    }
    // Titled from page 0, whatever page was shown.
    NoteRecord r = record(u"first page"_s);
    // The record's own text is page 0 and extraPages follow it, so pageIndex 1 means the second
    // page was showing.
    r.extraPages = QList<PageRecord> { { u"second page"_s, {}, {}, 0 } };
    r.pageIndex = 1;
    EXPECT_EQ((TrashedNote { r, QDateTime() }).title(), u"first page"_s);
}

TEST(TrashedNote, DeletedAgoCountsCalendarDaysInTheUsersZone)
{
    const QTimeZone zone(3600 * 5); // the user's time zone
    const QDateTime now(QDate(2026, 5, 10), QTime(0, 1), zone);
    struct Case {
        const char* name;
        QDateTime deletedAt;
        QString ago;
    };
    // Dates are compared, not elapsed time: 23:59 is only two minutes before now, yet it is
    // yesterday. The UTC case is 19:00 on 9 May, which is 00:00 on 10 May five hours ahead, so the
    // conversion must come before the comparison. A future date counts as today.
    const std::vector<Case> cases {
        { "23:59 yesterday", QDateTime(QDate(2026, 5, 9), QTime(23, 59), zone), u"Yesterday"_s },
        { "00:01 today", QDateTime(QDate(2026, 5, 10), QTime(0, 1), zone), u"Today"_s },
        { "00:00 today as UTC", QDateTime(QDate(2026, 5, 9), QTime(19, 0), QTimeZone::utc()),
            u"Today"_s },
        { "three days back", QDateTime(QDate(2026, 5, 7), QTime(12, 0), zone), u"3 days ago"_s },
        { "in the future", QDateTime(QDate(2026, 6, 1), QTime(12, 0), zone), u"Today"_s },
        { "two days", QDateTime(QDate(2026, 5, 8), QTime(0, 0), zone), u"2 days ago"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((TrashedNote { NoteRecord(), c.deletedAt }).deletedAgo(now), c.ago);
    }
}
