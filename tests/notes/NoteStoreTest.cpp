/*
 * Checks how a NoteStore puts notes on disk and gets them back: the exact bytes of the file, what
 * the decoder accepts and refuses, the fallback to the backup, and the timing of saves. Records go
 * in through saveNow() at once or through scheduleSave(), which asks for a snapshot later, and
 * come out through load(). The tests move a fake clock forward by hand, so delays are exact.
 * Several tests write files directly or put something odd in their place, and then look at which
 * files the store leaves behind.
 */
#include "notes/NoteStore.h"

#include "notes/DataFolder.h"
#include "notes/NoteModel.h"
#include "notes/SavedNotes.h"
#include "support/FakeClock.h"
#include "support/FileBytes.h"
#include "support/OddEntries.h"
#include "support/TemporaryDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each call makes a new id, so two records with the same text still compare as different.
NoteRecord record(const QString& text)
{
    NoteRecord r;
    r.id = QUuid::createUuid();
    r.text = text;
    r.frame = QRectF(100, 200, 260, 220);
    return r;
}

// Qt returns an empty object when a step of this chain finds nothing, so a broken file shows up as
// absent keys and not as a crash.
QJsonObject firstNoteObject(const QByteArray& file)
{
    return QJsonDocument::fromJson(file).object().value(u"notes"_s).toArray().at(0).toObject();
}

// A valid file with one record whose members `edit` may change.
QByteArray fileWith(const std::function<void(QJsonObject&)>& edit)
{
    // Optional members such as isPinned are left out, so that tests can see what their absence
    // means.
    QJsonObject note {
        { u"id"_s, u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s },
        { u"text"_s, u"hello"_s },
        { u"colorIndex"_s, 1 },
        { u"frame"_s, QJsonArray { QJsonArray { 1, 2 }, QJsonArray { 3, 4 } } },
    };
    edit(note);
    // The indented form writes a space after the colon. Tests that swap the version search for
    // that exact text, and with the compact form they would replace nothing.
    return QJsonDocument(QJsonObject { { u"notes"_s, QJsonArray { note } }, { u"version"_s, 2 } })
        .toJson();
}

class NoteStoreTest : public ::testing::Test {
protected:
    // Members are set up in the order of their declaration, so the directory has to stand before
    // the folder path made from it.
    TemporaryDirectory dir;
    FakeClock clock;
    // Nothing is created here; the two levels below the temporary directory are left for the store
    // or the test to make.
    QString folder = dir.filePath(u"data/Skylatch"_s);

    QString file(const QString& name) const { return QDir(folder).filePath(name); }
};

} // namespace

TEST_F(NoteStoreTest, MakesAPrivateDataFolder)
{
    NoteStore store(folder, clock);
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    // The mask drops the bits for the file type and leaves the permissions: the owner may do
    // everything, everyone else nothing.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(store.fileURL(), file(u"notes.json"_s));
    EXPECT_EQ(store.backupURL(), file(u"notes.backup.json"_s));
}

TEST_F(NoteStoreTest, NewNoteIsStoredWithExactlyItsSevenKeysSorted)
{
    NoteStore store(folder, clock);
    const NoteModel note(QUuid::createUuid(), NoteModel::emptyPage(), 0, QString(),
        QRectF(900, 600, 260, 220), false, std::nullopt, true);
    ASSERT_TRUE(store.saveNow({ note.record() }));
    const QByteArray bytes = readBytes(store.fileURL());
    const QJsonObject object = firstNoteObject(bytes);
    // QJsonObject hands out its keys sorted whatever their order in the file. This check therefore
    // proves which keys there are, and the loop below proves their order from the positions in the
    // bytes.
    EXPECT_EQ(object.keys(),
        (QStringList { u"colorIndex"_s, u"frame"_s, u"id"_s, u"isCollapsed"_s, u"isPinned"_s,
            u"rtf"_s, u"text"_s }));
    // Sorted in the file itself, pretty-printed, upper-case id.
    qsizetype last = -1;
    for (const QString& key : object.keys()) {
        const qsizetype at = bytes.indexOf(u"\"%1\""_s.arg(key).toUtf8());
        EXPECT_GT(at, last) << key.toStdString();
        last = at;
    }
    EXPECT_TRUE(bytes.contains("\n"));
    // A QUuid prints in lower case by default, so the file needs the explicit upper case.
    EXPECT_EQ(object.value(u"id"_s).toString(), note.id().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(object.value(u"frame"_s).toArray(),
        (QJsonArray { QJsonArray { 900, 600 }, QJsonArray { 260, 220 } }));
    EXPECT_TRUE(bytes.contains("\"version\": 2"));
}

// The notes file is written without a trip of its big strings through Qt's
// JSON values; its bytes stay the ones QJsonDocument writes.
TEST_F(NoteStoreTest, TheNotesFileIsTheTextQtWouldWrite)
{
    // The two halves of one surrogate pair, kept apart so that they can also be placed alone or in
    // the wrong order.
    const QChar high(char16_t(0xd83d)), low(char16_t(0xde00));
    struct Case {
        const char* what;
        QString text;
        std::optional<QByteArray> rtf;
    };
    // Besides the escapes, the cases vary the length of the binary data: 1, 2 and 3 bytes end in
    // two, one and no Base64 padding characters. Some texts imitate a key line or a bare number,
    // which must not be mistaken for the structure of the file.
    const std::vector<Case> cases {
        { "empty", u""_s, std::nullopt },
        { "escapes", u"a \"quoted\" \\ back/slash\b\f\n\r\t end"_s, QByteArray("{") },
        { "controls", QString(u"nul\0 one\x01 us\x1f del\x7f"_s), QByteArray("ab") },
        { "two and three bytes", u"é ß ○ \u20ac \uFFFC \uFFFF"_s, QByteArray("abc") },
        { "pair", u"smile "_s + high + low + u" end"_s, QByteArray("\x00\xff\x80\x7f", 4) },
        { "lone surrogates",
            u"hi "_s + high + u" lo "_s + low + u" swapped "_s + low + high + u" last "_s + high,
            QByteArray(1, '\0') },
        { "looks like a placed value", u"0"_s, std::nullopt },
        { "a key line inside", u"\n        \"text\": 0,\n"_s, QByteArray("\"rtf\": 1") },
        { "long", QString(100000, u'x') + u"\"\n"_s, QByteArray(70001, 'r') },
    };
    QList<NoteRecord> records;
    for (const Case& c : cases) {
        NoteRecord r = record(c.text);
        r.rtf = c.rtf;
        records.append(r);
    }
    // Starts from the record with the escapes and adds the optional fields, so that they are
    // written next to each other in one object.
    NoteRecord full = records.at(1);
    full.rtfd = QByteArray("\x00\x01\x02\xff", 4);
    // Heading, app id and app name contain key names on purpose; a writer that searched its output
    // for keys could put a value in the wrong place.
    full.heading = u"\"text\": 1"_s;
    full.expandedHeight = 412.5;
    full.fontStyle = NoteFontStyle::Handwritten;
    full.linkedApp = LinkedApp { u"rtf"_s, u"\"rtfd\": 2"_s };
    full.extraPages = QList<PageRecord> { { u"p1 "_s + high, QByteArray("r"), std::nullopt, 3 },
        { u""_s, std::nullopt, QByteArray("dd"), std::nullopt } };
    full.pageIndex = 2;
    full.expiresAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 891), QTimeZone::utc());
    records.append(full);

    // The reference goes through Qt's JSON values in full. The bytes are compared, so indentation,
    // key order and escapes have to agree as well.
    const auto throughQt = [](const QList<NoteRecord>& notes) {
        QJsonArray array;
        for (const NoteRecord& note : notes)
            array.append(note.toJson(JsonCoding::DateForm::ReferenceSeconds));
        return QJsonDocument(QJsonObject { { u"notes"_s, array }, { u"version"_s, 2 } })
            .toJson(QJsonDocument::Indented);
    };
    // Each record is first written alone so that a failure names its case. Afterwards all go into
    // one file, where the separators between notes count too, and last comes a file without notes.
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QList<NoteRecord> one { records.at(i) };
        EXPECT_EQ((SavedNotes { 2, one }.encode()), throughQt(one))
            << (i < qsizetype(cases.size()) ? cases[std::size_t(i)].what : "every field");
    }
    EXPECT_EQ((SavedNotes { 2, records }.encode()), throughQt(records));
    EXPECT_EQ((SavedNotes { 2, {} }.encode()), throughQt({}));
}

TEST_F(NoteStoreTest, EveryFieldSurvivesARoundTrip)
{
    // Unusual but legal values are chosen on purpose: a heading of blanks, a negative position, a
    // fractional size, and a colour of 0 on the last page that must not turn into an absent one.
    NoteRecord r = record(u"page 0 ○ x\uFFFC"_s);
    r.rtf = QByteArray("{\\rtf1 a}");
    r.rtfd = QByteArray("\x00\x01\x02\xff", 4);
    r.heading = u"   "_s;
    r.colorIndex = 12;
    r.frame = QRectF(-10.25, 1e6, 0.5, 333.125);
    r.isCollapsed = true;
    r.expandedHeight = 412.5;
    r.isPinned = false;
    r.fontStyle = NoteFontStyle::Handwritten;
    r.isPrivate = true;
    r.linkedApp = LinkedApp { u"org.gnome.Terminal"_s, u"Terminal"_s };
    r.isLocked = true;
    r.extraPages = QList<PageRecord> { { u"p1"_s, QByteArray("r"), std::nullopt, 3 },
        { u"p2"_s, std::nullopt, QByteArray("d"), 0 } };
    r.pageIndex = 2;
    r.expiresAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 891), QTimeZone::utc());

    const SavedNotes saved { 2, { r, record(u"second"_s) } };
    const auto back = SavedNotes::decode(saved.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, saved);

    // From the start of 2001 to 4 March 2026 are 9193 days, or 794275200 seconds. The time
    // 05:06:07 adds 18367, which makes 794293567, and the milliseconds follow as .891.
    const QJsonObject object = firstNoteObject(saved.encode());
    // Seconds since 1 January 2001 with the fraction.
    EXPECT_DOUBLE_EQ(object.value(u"expiresAt"_s).toDouble(), 794293567.891);
    // The four bytes 00 01 02 ff fill one group of three and leave one over, hence the two padding
    // characters.
    EXPECT_EQ(object.value(u"rtfd"_s).toString(), u"AAEC/w=="_s);
}

TEST_F(NoteStoreTest, ReadingAcceptsTheLenientForms)
{
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> edit;
        std::function<void(const NoteRecord&)> check;
    };
    const std::vector<Case> cases {
        { "isPinned absent means kept on top", [](QJsonObject&) {},
            [](const NoteRecord& r) {
                // An absent isPinned means true, unlike isCollapsed, for which absence means
                // false.
                EXPECT_TRUE(r.isPinned);
                EXPECT_FALSE(r.isCollapsed);
                EXPECT_FALSE(r.fontStyle);
            } },
        { "isPinned false", [](QJsonObject& o) { o[u"isPinned"_s] = false; },
            [](const NoteRecord& r) { EXPECT_FALSE(r.isPinned); } },
        { "null optionals are absent",
            [](QJsonObject& o) {
                // A null is treated just like an absent key, so isPinned becomes true here as
                // well.
                for (const QString& key : { u"heading"_s, u"rtf"_s, u"isPinned"_s, u"fontStyle"_s,
                         u"linkedApp"_s, u"extraPages"_s, u"expiresAt"_s })
                    o[key] = QJsonValue::Null;
            },
            [](const NoteRecord& r) {
                EXPECT_FALSE(r.heading);
                EXPECT_FALSE(r.rtf);
                EXPECT_TRUE(r.isPinned);
                EXPECT_FALSE(r.extraPages);
            } },
        { "unknown keys are ignored", [](QJsonObject& o) { o[u"future"_s] = QJsonArray { 1 }; },
            [](const NoteRecord& r) { EXPECT_EQ(r.text, u"hello"_s); } },
        { "lower-case id",
            [](QJsonObject& o) { o[u"id"_s] = u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s; },
            [](const NoteRecord& r) {
                // Ids are compared as values, so upper and lower case in the file mean the same
                // id.
                EXPECT_EQ(r.id, QUuid::fromString(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s));
            } },
        { "integral number as integer", [](QJsonObject& o) { o[u"colorIndex"_s] = 7.0; },
            [](const NoteRecord& r) { EXPECT_EQ(r.colorIndex, 7); } },
        { "colour outside the palette kept", [](QJsonObject& o) { o[u"colorIndex"_s] = 42; },
            [](const NoteRecord& r) { EXPECT_EQ(r.colorIndex, 42); } },
        { "negative page index kept for the model", [](QJsonObject& o) { o[u"pageIndex"_s] = -3; },
            [](const NoteRecord& r) { EXPECT_EQ(r.pageIndex, -3); } },
        { "every font style", [](QJsonObject& o) { o[u"fontStyle"_s] = u"rounded"_s; },
            [](const NoteRecord& r) { EXPECT_EQ(r.fontStyle, NoteFontStyle::Rounded); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same valid file, so its one edit is all that can change the
        // result.
        const auto saved = SavedNotes::decode(fileWith(c.edit));
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->notes.size(), 1);
        c.check(saved->notes.first());
    }
    // Versions below and above the one written are both accepted; the number alone does not make a
    // file unreadable.
    for (const int version : { 1, 3 }) {
        QByteArray bytes = fileWith([](QJsonObject&) {});
        const QByteArray replacement
            = QByteArray("\"version\": ").append(QByteArray::number(version));
        bytes.replace("\"version\": 2", replacement);
        EXPECT_TRUE(SavedNotes::decode(bytes)) << version;
    }
}

TEST_F(NoteStoreTest, DatesKeepEveryDigitThroughFileAndModel)
{
    // A QDateTime holds whole milliseconds and would bring this back as 756000000.123. The
    // remaining digits have to be carried along separately, through the file and through the
    // model.
    constexpr double kDate = 756000000.1234567;
    const auto saved
        = SavedNotes::decode(fileWith([](QJsonObject& o) { o[u"expiresAt"_s] = kDate; }));
    ASSERT_TRUE(saved);
    EXPECT_EQ(firstNoteObject(saved->encode()).value(u"expiresAt"_s).toDouble(), kDate);
    const NoteModel note(saved->notes.first(), clock);
    EXPECT_EQ(firstNoteObject(SavedNotes { 2, { note.record() } }.encode())
                  .value(u"expiresAt"_s)
                  .toDouble(),
        kDate);
}

TEST_F(NoteStoreTest, IntegersBeyond32BitsAreKeptAndClampedWhereUsed)
{
    // The low 32 bits of both numbers are zero. Cutting them down to an int would give 0, a valid
    // colour and a valid page, and the loss would go unnoticed.
    constexpr qint64 kWideColor = qint64(1) << 32;
    constexpr qint64 kWidePage = qint64(1) << 40;
    QByteArray bytes = fileWith([](QJsonObject& o) {
        o[u"colorIndex"_s] = kWideColor;
        o[u"pageIndex"_s] = kWidePage;
        o[u"extraPages"_s] = QJsonArray { QJsonObject {
            { u"text"_s, u"second"_s }, { u"colorIndex"_s, -kWideColor } } };
    });
    // The version, too, may be larger than 32 bits and written with an exponent.
    bytes.replace("\"version\": 2", "\"version\": 1e15");
    const auto saved = SavedNotes::decode(bytes);
    ASSERT_TRUE(saved);
    const NoteRecord& read = saved->notes.first();
    EXPECT_EQ(read.colorIndex, kWideColor);
    EXPECT_EQ(read.pageIndex, kWidePage);
    EXPECT_EQ(read.extraPages->first().colorIndex, -kWideColor);
    // toInteger() is needed because toInt() would return its default for a number this large.
    EXPECT_EQ(firstNoteObject(saved->encode()).value(u"colorIndex"_s).toInteger(), kWideColor);

    // Used, they are clamped: the last page shows, and the colours stay
    // outside the palette, which draws them as colour 0.
    const NoteModel note(read, clock);
    // There are two pages, so the huge index becomes 1. The colours clamp to the largest and
    // smallest int, one for each sign.
    EXPECT_EQ(note.pageIndex(), 1);
    EXPECT_EQ(note.pageColors(),
        (QList<int> { std::numeric_limits<int>::max(), std::numeric_limits<int>::min() }));
}

// Decoding is all or nothing: one bad value in one note refuses the whole file. The store can then
// turn to the backup instead of dropping or altering a note without a word.
TEST_F(NoteStoreTest, OneBadValueMakesTheWholeFileUnreadable)
{
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> edit;
    };
    const std::vector<Case> cases {
        { "unknown font style", [](QJsonObject& o) { o[u"fontStyle"_s] = u"fancy"_s; } },
        { "missing text", [](QJsonObject& o) { o.remove(u"text"_s); } },
        { "null id", [](QJsonObject& o) { o[u"id"_s] = QJsonValue::Null; } },
        { "id with braces",
            [](QJsonObject& o) { o[u"id"_s] = u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s; } },
        { "id too short", [](QJsonObject& o) { o[u"id"_s] = u"6F9619FF-8B86-D011-B42D"_s; } },
        { "rtf not Base64", [](QJsonObject& o) { o[u"rtf"_s] = u"not base64!"_s; } },
        { "rtf without padding", [](QJsonObject& o) { o[u"rtf"_s] = u"AAEC/w"_s; } },
        { "colour as text", [](QJsonObject& o) { o[u"colorIndex"_s] = u"1"_s; } },
        { "fractional colour", [](QJsonObject& o) { o[u"colorIndex"_s] = 1.5; } },
        { "pinned as number", [](QJsonObject& o) { o[u"isPinned"_s] = 1; } },
        { "frame too short",
            [](QJsonObject& o) {
                // Only the position is given; a frame needs a size as well.
                o[u"frame"_s] = QJsonArray { QJsonArray { 1, 2 } };
            } },
        { "frame of text",
            [](QJsonObject& o) {
                // Numbers written as text are not converted, not even inside the frame.
                o[u"frame"_s] = QJsonArray { QJsonArray { u"1"_s, 2 }, QJsonArray { 3, 4 } };
            } },
        { "date as text", [](QJsonObject& o) { o[u"expiresAt"_s] = u"2026-01-01T00:00:00Z"_s; } },
        { "linked app without name",
            [](QJsonObject& o) {
                // A linked app is optional as a whole, but once it is there its name is required.
                o[u"linkedApp"_s] = QJsonObject { { u"bundleID"_s, u"x"_s } };
            } },
        { "extra page without text",
            [](QJsonObject& o) {
                o[u"extraPages"_s] = QJsonArray { QJsonObject { { u"colorIndex"_s, 1 } } };
            } },
        { "extra pages not an array", [](QJsonObject& o) { o[u"extraPages"_s] = QJsonObject {}; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SavedNotes::decode(fileWith(c.edit)));
    }
    // In order: no bytes, an object that is never closed, a top level of the wrong type, no
    // version, and notes that are not an array.
    for (const QByteArray& bytes : { QByteArray(), QByteArray("{"), QByteArray("[]"),
             QByteArray("{\"notes\": []}"), QByteArray("{\"version\": 2, \"notes\": {}}") }) {
        EXPECT_FALSE(SavedNotes::decode(bytes)) << bytes.toStdString();
    }
}

TEST_F(NoteStoreTest, LoadFallsBackToTheBackupThenToNothing)
{
    NoteStore store(folder, clock);
    // With neither file there, loading gives an empty list and is not treated as an error.
    EXPECT_TRUE(store.load().isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()); // the load never writes

    const QByteArray good = SavedNotes { 2, { record(u"from backup"_s) } }.encode();
    writeBytes(store.backupURL(), good);
    // This file is valid JSON with an unknown font style, so the fallback depends on full decoding
    // and not merely on parsing.
    writeBytes(store.fileURL(), fileWith([](QJsonObject& o) { o[u"fontStyle"_s] = u"comic"_s; }));
    const QList<NoteRecord> notes = store.load();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().text, u"from backup"_s);

    // The backup is still in place, so this shows that a readable main file comes first.
    writeBytes(store.fileURL(), SavedNotes { 2, { record(u"main"_s) } }.encode());
    EXPECT_EQ(store.load().first().text, u"main"_s);
}

TEST_F(NoteStoreTest, EachSaveKeepsThePreviousFileAsBackup)
{
    NoteStore store(folder, clock);
    ASSERT_TRUE(store.saveNow({ record(u"one"_s) }));
    EXPECT_FALSE(QFileInfo::exists(store.backupURL())); // nothing to keep yet
    const QByteArray first = readBytes(store.fileURL());

    ASSERT_TRUE(store.saveNow({ record(u"two"_s) }));
    // The backup equals the earlier file byte for byte.
    EXPECT_EQ(readBytes(store.backupURL()), first);
    const QByteArray second = readBytes(store.fileURL());
    EXPECT_EQ(SavedNotes::decode(second)->notes.first().text, u"two"_s);

    // An empty list is a real save: it replaces the notes and moves the previous file to the
    // backup.
    ASSERT_TRUE(store.saveNow({}));
    EXPECT_EQ(readBytes(store.backupURL()), second);
    EXPECT_TRUE(SavedNotes::decode(readBytes(store.fileURL()))->notes.isEmpty());
}

TEST_F(NoteStoreTest, AnUnreadableFileIsSetAsideBeforeItIsReplaced)
{
    NoteStore store(folder, clock);
    const QByteArray unreadable = fileWith([](QJsonObject& o) { o[u"fontStyle"_s] = u"x"_s; });
    const QByteArray backup = SavedNotes { 2, { record(u"backup"_s) } }.encode();
    writeBytes(store.fileURL(), unreadable);
    writeBytes(store.backupURL(), backup);
    const QList<NoteRecord> notes = store.load();

    // Three saves in a row show that the file is set aside once and not again each time. Were it
    // handled like a good file, the first save would put it in place of the backup, and the next
    // would drop it for good.
    ASSERT_TRUE(store.saveNow(notes));
    ASSERT_TRUE(store.saveNow(notes));
    ASSERT_TRUE(store.saveNow(notes));
    const QStringList aside = QDir(folder).entryList({ u"notes.unreadable-*.json"_s }, QDir::Files);
    // The time in the name comes from the fake clock, so it can be compared literally.
    ASSERT_EQ(aside, QStringList { u"notes.unreadable-20260101T120000Z.json"_s });
    EXPECT_EQ(readBytes(QDir(folder).filePath(aside.first())), unreadable);
    EXPECT_EQ(SavedNotes::decode(readBytes(store.fileURL()))->notes, notes);

    // A good file is never set aside.
    NoteStore again(folder, clock);
    // The second store finds a good file, so the count stays at the one entry from before.
    again.load();
    ASSERT_TRUE(again.saveNow(notes));
    EXPECT_EQ(QDir(folder).entryList({ u"notes.unreadable-*"_s }, QDir::Files).size(), 1);
}

TEST_F(NoteStoreTest, NonFiniteNumbersNeverReachTheFile)
{
    NoteStore store(folder, clock);
    NoteRecord r = record(u"nan"_s);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // JSON has no form for NaN or infinity. In the frame such numbers become 0, while the finite
    // 260 is kept; the optional height is dropped altogether.
    r.frame = QRectF(nan, std::numeric_limits<double>::infinity(), 260, nan);
    r.expandedHeight = nan;
    ASSERT_TRUE(store.saveNow({ r }));
    const QList<NoteRecord> back = store.load();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first().frame, QRectF(0, 0, 260, 0));
    EXPECT_FALSE(back.first().expandedHeight);
    // With no backup on disk the notes can only have come from the main file, so the file written
    // was itself readable.
    EXPECT_FALSE(QFileInfo::exists(store.backupURL())); // read from the main file
}

TEST_F(NoteStoreTest, DebouncedSaveWritesOnceWithTheLatestSnapshot)
{
    NoteStore store(folder, clock);
    int snapshots = 0;
    QString latest = u"first"_s;
    // The store calls this when the save falls due, not when it is scheduled. That is why the text
    // set after the last scheduleSave() still gets saved.
    const auto snapshot = [&] {
        ++snapshots;
        return QList<NoteSnapshot> { NoteSnapshot(record(latest)) };
    };
    store.scheduleSave(snapshot);
    clock.advance(0.3);
    // The second call moves the due time from 0.5 to 0.8 seconds. After the next advance the clock
    // stands at 0.79 and nothing may have happened; one hundredth later the save is due.
    store.scheduleSave(snapshot);
    latest = u"latest"_s;
    clock.advance(0.49);
    EXPECT_EQ(snapshots, 0);
    EXPECT_FALSE(QFileInfo::exists(store.fileURL()));
    EXPECT_TRUE(store.hasPendingSave());
    clock.advance(0.01);
    EXPECT_EQ(snapshots, 1);
    EXPECT_FALSE(store.hasPendingSave());
    // No finishSaves() comes before this, so load() itself has to return the notes of the save
    // that has just begun.
    EXPECT_EQ(store.load().first().text, u"latest"_s);
    // Two calls to scheduleSave() lead to one save; no second timer is left to fire.
    clock.advance(5);
    EXPECT_EQ(snapshots, 1);
}

TEST_F(NoteStoreTest, SaveNowCancelsThePendingSave)
{
    NoteStore store(folder, clock);
    int snapshots = 0;
    store.scheduleSave([&] {
        ++snapshots;
        return QList<NoteSnapshot> { NoteSnapshot(record(u"late"_s)) };
    });
    clock.advance(0.2);
    // The pending snapshot is older than these records. If it still ran it would overwrite them,
    // so saveNow() cancels it.
    ASSERT_TRUE(store.saveNow({ record(u"now"_s) }));
    clock.advance(1);
    EXPECT_EQ(snapshots, 0);
    // A second save would have turned the first file into a backup, so its absence proves a single
    // write.
    EXPECT_FALSE(QFileInfo::exists(store.backupURL()));
    EXPECT_EQ(store.load().first().text, u"now"_s);
}

TEST_F(NoteStoreTest, APendingSaveDiesWithItsStore)
{
    int snapshots = 0;
    {
        // The inner scope ends the store while its save is still waiting.
        NoteStore store(folder, clock);
        store.scheduleSave([&] {
            ++snapshots;
            return QList<NoteSnapshot> {};
        });
    }
    clock.advance(1);
    EXPECT_EQ(snapshots, 0);
    // The timer has to be removed from the clock, not just ignored, because the clock outlives the
    // store and would call into a destroyed object.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(NoteStoreTest, AFailedWriteIsReportedAndTouchesNothing)
{
    NoteStore store(folder, clock);
    // A folder where the file should be: no user, root included, can replace it.
    ASSERT_TRUE(QDir().mkpath(store.fileURL() + u"/inside"_s));
    // The failure comes back as false, and neither the folder nor its contents change. No backup
    // appears either, so nothing was moved before the write was known to fail.
    EXPECT_FALSE(store.saveNow({ record(u"lost"_s) }));
    EXPECT_TRUE(QFileInfo(store.fileURL()).isDir());
    EXPECT_TRUE(QFileInfo::exists(store.fileURL() + u"/inside"_s));
    EXPECT_FALSE(QFileInfo::exists(store.backupURL()));
}

TEST_F(NoteStoreTest, ContinuousTypingIsSavedWithinTwoSecondsOfItsFirstChange)
{
    NoteStore store(folder, clock);
    int saves = 0;
    const auto snapshot = [&] {
        ++saves;
        return QList<NoteSnapshot> { NoteSnapshot(record(u"typing"_s)) };
    };
    // A key every 0.3 s never leaves the half-second pause.
    for (int key = 0; key < 6; ++key) {
        // Keys fall at 0, 0.3 and so on up to 1.5 seconds, each pushing the half-second pause
        // further out. No save can come from the pause during this loop.
        store.scheduleSave(snapshot);
        clock.advance(0.3);
    }
    // This key falls at 1.8 seconds and would by itself put the save at 2.3. The limit counted
    // from the first key comes sooner: nothing at 1.99, one save at 2.0.
    store.scheduleSave(snapshot);
    clock.advance(0.19);
    EXPECT_EQ(saves, 0);
    clock.advance(0.01);
    EXPECT_EQ(saves, 1);
    // The next burst starts a new two-second window, and a pause still
    // saves half a second after the last key.
    store.scheduleSave(snapshot);
    // No time has passed since the last save, so a limit still counted from the old burst would
    // already have run out here.
    clock.advance(0.49);
    EXPECT_EQ(saves, 1);
    clock.advance(0.01);
    EXPECT_EQ(saves, 2);
}

// Typing goes on while a debounced save is converted and written.
TEST_F(NoteStoreTest, ABackgroundSaveWritesTheNoteAsItStoodWhenItsTimeCame)
{
    NoteStore store(folder, clock);
    // A long text makes the conversion take noticeable time, so the edit below may overlap it.
    const QString paragraph(200000, u'a');
    NoteModel note(QUuid::createUuid(), RichText(paragraph), 0, QString(), QRectF(0, 0, 260, 220),
        false, std::nullopt, true);
    // The note is captured by reference and read when the timer fires. The snapshot must then
    // stand apart from the model, or the next setContent() would alter what is being written.
    const auto snapshot = [&note] { return QList<NoteSnapshot> { note.snapshot() }; };
    store.scheduleSave(snapshot);
    clock.advance(NoteStore::kSaveDelay);
    note.setContent(RichText(u"typed after"_s));
    // Waits for the writer to finish, so that the file can be read without a race.
    store.finishSaves();
    const QList<NoteRecord> saved = store.load();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().text, paragraph);
    // The record saved from a snapshot carries the RTF as well, not only the plain text.
    EXPECT_TRUE(saved.first().rtf);

    store.scheduleSave(snapshot);
    clock.advance(NoteStore::kSaveDelay);
    store.finishSaves();
    EXPECT_EQ(store.load().first().text, u"typed after"_s);
}

TEST_F(NoteStoreTest, AFailedBackgroundSaveIsReportedOnTheStoresThread)
{
    NoteStore store(folder, clock);
    // A folder in place of the file makes the write fail for every user, root included.
    ASSERT_TRUE(QDir().mkpath(store.fileURL() + u"/inside"_s));
    QList<std::pair<bool, QString>> outcomes;
    QList<QThread*> reportedOn;
    QObject::connect(
        &store, &NoteStore::saveFinished, &store, [&](bool saved, const QString& error) {
            outcomes.append({ saved, error });
            reportedOn.append(QThread::currentThread());
        });
    store.scheduleSave([] { return QList<NoteSnapshot> { NoteSnapshot(record(u"lost"_s)) }; });
    clock.advance(NoteStore::kSaveDelay);
    // The outcome arrives through the event loop, which has to run for the signal to be delivered;
    // a plain wait would block it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }));
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_FALSE(outcomes.first().first);
    EXPECT_FALSE(outcomes.first().second.isEmpty());
    // The application object belongs to the main thread, where the store was created. Receivers
    // can therefore touch objects of that thread without locking.
    EXPECT_EQ(reportedOn.first(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(QFileInfo(store.fileURL()).isDir());
}

// The quit save: whatever the writer is doing ends first, and the quit's
// records are the last written and the last reported.
TEST_F(NoteStoreTest, SaveNowWaitsForTheBackgroundSaveAndIsWrittenLast)
{
    NoteStore store(folder, clock);
    int reports = 0;
    QObject::connect(
        &store, &NoteStore::saveFinished, &store, [&](bool saved, const QString& error) {
            ++reports;
            EXPECT_TRUE(saved) << error.toStdString();
        });
    // Long enough to be still under way when the quit save begins.
    std::vector<std::unique_ptr<NoteModel>> notes;
    // Eight notes of 300000 characters make 2.4 million to convert and write.
    for (int i = 0; i < 8; ++i) {
        notes.push_back(std::make_unique<NoteModel>(QUuid::createUuid(),
            RichText(QString(300000, QChar(u'a' + i))), 0, QString(), QRectF(0, 0, 260, 220), false,
            std::nullopt, true));
    }
    store.scheduleSave([&notes] {
        QList<NoteSnapshot> snapshots;
        for (const auto& note : notes)
            snapshots.append(note->snapshot());
        return snapshots;
    });
    clock.advance(NoteStore::kSaveDelay);
    // The call returns only once these records are on disk, and a background save must not land
    // after them. Otherwise the last state before quitting would be overwritten by an older one.
    ASSERT_TRUE(store.saveNow({ record(u"quit"_s) }));
    EXPECT_EQ(store.load().first().text, u"quit"_s);
    // The background save had either begun, and was written and reported
    // first, or not, and was dropped as older than the quit's records.
    const auto kept = SavedNotes::decode(readBytes(store.backupURL()));
    // Two reports mean that both saves were written in turn, so the backup holds the eight notes
    // of the earlier one. With one report only the quit save ran, and there was no file to back
    // up.
    if (reports == 2) {
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->notes.size(), 8);
    } else {
        EXPECT_EQ(reports, 1);
        EXPECT_FALSE(QFileInfo::exists(store.backupURL()));
    }
}

// What can stand where "notes.json" should be; none of it may hang, exhaust
// memory or be written through.
TEST_F(NoteStoreTest, OnlyARegularFileOfBoundedSizeIsRead)
{
    struct Case {
        const char* name;
        // Puts the entry at the given path and returns false if that did not work, so a failed
        // setup is not mistaken for a passed case.
        std::function<bool(const QString& path)> make;
        bool readable;
    };
    // The good file says "main" and the backup says "backup", so the text loaded tells which of
    // them was read.
    const QByteArray good = SavedNotes { 2, { record(u"main"_s) } }.encode();
    const QString outside = dir.filePath(u"outside.json"_s);
    writeBytes(outside, good);
    std::vector<Case> cases;
    for (const OddEntry& odd : oddEntries())
        cases.push_back({ odd.name, odd.make, false });
    cases.push_back({ "link to a good file",
        [&outside](const QString& p) { return QFile::link(outside, p); }, true });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        // The store is made before the odd entry because its constructor creates the folder the
        // entry goes into.
        NoteStore store(folder, clock);
        ASSERT_TRUE(c.make(store.fileURL()));
        writeBytes(store.backupURL(), SavedNotes { 2, { record(u"backup"_s) } }.encode());
        const QList<NoteRecord> notes = store.load();
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes.first().text, c.readable ? u"main"_s : u"backup"_s);

        // Saving must succeed even when something odd occupies the path: the entry is moved out of
        // the way and a regular file takes its place.
        ASSERT_TRUE(store.saveNow(notes));
        EXPECT_EQ(store.load(), notes);
        if (!c.readable) {
            // The odd entry itself is kept aside, never its contents.
            EXPECT_TRUE(QFileInfo(store.fileURL()).isFile());
            EXPECT_FALSE(QFileInfo(store.fileURL()).isSymLink());
            // Pipes, sockets and dangling links are listed only with the System filter; without it
            // such an entry would seem to have vanished.
            EXPECT_EQ(QDir(folder)
                          .entryList({ u"notes.unreadable-*"_s }, QDir::AllEntries | QDir::System)
                          .size(),
                1);
        }
    }
    // The case with the link saves the very notes it has read, so writing through the link
    // produces the same bytes again.
    EXPECT_EQ(readBytes(outside), good);
}

TEST_F(NoteStoreTest, ALinkedNotesFileIsWrittenThroughAndBackedUpByContents)
{
    const QString sync = dir.filePath(u"sync"_s);
    ASSERT_TRUE(QDir().mkpath(sync));
    const QString target = sync + u"/notes.json"_s;
    writeBytes(target, SavedNotes { 2, { record(u"zero"_s) } }.encode());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The first argument is the existing file, the second the link to create.
    ASSERT_TRUE(QFile::link(target, file(u"notes.json"_s)));

    NoteStore store(folder, clock);
    ASSERT_EQ(store.load().first().text, u"zero"_s);
    // The first save backs up "zero", the second backs up "one". After both, the target holds
    // "two" and the backup the state before it.
    ASSERT_TRUE(store.saveNow({ record(u"one"_s) }));
    ASSERT_TRUE(store.saveNow({ record(u"two"_s) }));

    EXPECT_TRUE(QFileInfo(store.fileURL()).isSymLink());
    EXPECT_EQ(SavedNotes::decode(readBytes(target))->notes.first().text, u"two"_s);
    // The backup must be a file of its own. A copy of the link would point to the same target and
    // change with each save.
    EXPECT_FALSE(QFileInfo(store.backupURL()).isSymLink());
    EXPECT_EQ(SavedNotes::decode(readBytes(store.backupURL()))->notes.first().text, u"one"_s);
    // The full listings of both folders also show that no temporary file stays behind, neither
    // beside the link nor beside its target.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        (QStringList { u"notes.backup.json"_s, u"notes.json"_s }));
    EXPECT_EQ(QDir(sync).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        QStringList { u"notes.json"_s });
}

TEST_F(NoteStoreTest, AnUnreadableBackupIsKeptAsideWhateverTheMainFile)
{
    // The backup is bad in both rounds; the main file is absent in the first and unreadable in the
    // second.
    const std::optional<QByteArray> mains[] = { std::nullopt, QByteArray("not json") };
    for (const std::optional<QByteArray>& main : mains) {
        SCOPED_TRACE(main ? "notes.json unreadable" : "no notes.json");
        QDir(folder).removeRecursively();
        NoteStore store(folder, clock);
        if (main) writeBytes(store.fileURL(), *main);
        writeBytes(store.backupURL(), "not json either");
        ASSERT_TRUE(store.load().isEmpty());
        ASSERT_TRUE(store.saveNow({ record(u"new"_s) }));
        // The second save is the one that has a readable file to keep and so needs the backup's
        // name. The unreadable backup must have been moved aside by then, or it would be lost.
        ASSERT_TRUE(store.saveNow({ record(u"newer"_s) }));
        // This pattern does not match names that begin with "notes.backup.unreadable-", so the two
        // lists are counted separately.
        const QStringList aside = QDir(folder).entryList({ u"notes.unreadable-*"_s }, QDir::Files);
        const QStringList backup
            = QDir(folder).entryList({ u"notes.backup.unreadable-*"_s }, QDir::Files);
        ASSERT_EQ(aside.size(), main ? 1 : 0);
        if (main) {
            EXPECT_EQ(readBytes(file(aside.first())), *main);
        }
        ASSERT_EQ(backup.size(), 1);
        EXPECT_EQ(readBytes(file(backup.first())), "not json either");
    }
}

TEST_F(NoteStoreTest, EveryFileIsPrivateWhateverTheUmask)
{
    // With this mask a file created in the ordinary way gets 0644, readable by everyone, so 0600
    // has to be asked for explicitly. The mask applies to the whole process, so the old value is
    // kept and put back for the other tests.
    const mode_t previous = ::umask(022);
    {
        NoteStore store(folder, clock);
        ASSERT_TRUE(store.saveNow({ record(u"one"_s) }));
        ASSERT_TRUE(store.saveNow({ record(u"two"_s) }));
        writeBytes(file(u"broken.json"_s), "x");
        ASSERT_TRUE(DataFolder::setAsideUnreadable(file(u"broken.json"_s), clock.now()));
    }
    ::umask(previous);
    for (const QString& name :
        QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        // The test's own writer made this one, so its mode says nothing about the store.
        if (name == u"broken.json"_s) continue;
        SCOPED_TRACE(name.toStdString());
        struct stat status { };
        ASSERT_EQ(::stat(QFile::encodeName(file(name)).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

TEST_F(NoteStoreTest, ADataFolderThatCannotBeKeptPrivateIsRefused)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        bool usable;
    };
    // Only root may give a folder to another user. For everyone else that case leaves an ordinary
    // folder of their own, which is usable, and its expected result is therefore !root.
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        { "new", [](const QString&) {}, true },
        { "group and world readable",
            [](const QString& p) {
                ASSERT_TRUE(QDir().mkpath(p));
                // A folder that is too open but belongs to the user is accepted and tightened from
                // 0775 to 0700.
                ASSERT_EQ(::chmod(QFile::encodeName(p), 0775), 0);
            },
            true },
        { "a file", [](const QString& p) { writeBytes(p, "x"); }, false },
        { "another user's",
            [root](const QString& p) {
                ASSERT_TRUE(QDir().mkpath(p));
                if (root) {
                    ASSERT_EQ(::chown(QFile::encodeName(p), 65534, 65534), 0);
                }
            },
            !root },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name) + u"/Skylatch"_s);
        // Only the parent is created, so each case decides for itself what stands at the path.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        c.make(path);
        // An empty string means success; otherwise the text says why the folder was refused.
        const QString error = DataFolder::ensurePrivate(path);
        EXPECT_EQ(error.isEmpty(), c.usable) << error.toStdString();
        if (c.usable) {
            struct stat status { };
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0700u);
        }
    }
}
