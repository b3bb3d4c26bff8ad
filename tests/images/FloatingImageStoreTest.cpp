/*
 * Tests how pinned images are kept on disk, in a real temporary folder: one compact JSON list and
 * beside it a PNG for each pin, named by its id. Tests write through a store and then read the
 * files themselves or load them again, so both the format and the round trip are checked. Damage
 * is planted directly in the folder: a bad PNG costs only its own pin, while a bad list loads as
 * empty and is put aside by the next save. The delayed save runs on a fake clock, so its test
 * moves time forward instead of waiting.
 */
#include "images/FloatingImageStore.h"

#include "images/BoundedImage.h"
#include "notes/JsonCoding.h"
#include "support/FakeClock.h"
#include "support/FileBytes.h"
#include "support/OddEntries.h"
#include "support/TemporaryDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each call makes a new id, so two records never share a PNG; x makes them easy to tell apart as
// well.
FloatingImageRecord record(double x, std::optional<QString> name = u"Screen area"_s)
{
    return FloatingImageRecord { QUuid::createUuid(), QRectF(x, 20, 300, 200), 0.75, true,
        std::move(name), 300, 200 };
}

// Pixels vary with place and seed, so swapped or shifted images do not compare equal. The
// remainders keep each channel within 0 to 255.
QImage pattern(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 7 + seed) % 256, (y * 13) % 256, seed % 256, 255));
    return image;
}

// The paths are built from one another, so their order matters. There is no store member: each
// test makes its own, some only after planting something in the folder.
class FloatingImageStoreTest : public ::testing::Test {
protected:
    TemporaryDirectory dir;
    FakeClock clock;
    QString dataFolder = dir.filePath(u"Skylatch"_s);
    QString images = QDir(dataFolder).filePath(u"Images"_s);
    QString list = QDir(images).filePath(u"images.json"_s);

    // Lists regular files only; the test with odd entries needs a wider filter of its own.
    QList<QString> unreadableCopies() const
    {
        return QDir(images).entryList({ u"images.unreadable-*.json"_s }, QDir::Files);
    }
};

} // namespace

TEST_F(FloatingImageStoreTest, FirstLaunchMakesAPrivateFolderAndLoadsNothing)
{
    // Building the store is enough to make the folder. Loading from it writes nothing, so the list
    // is still missing at the end.
    FloatingImageStore store(dataFolder, clock);
    EXPECT_EQ(store.folder(), images);
    EXPECT_EQ(store.listURL(), list);
    ASSERT_TRUE(QFileInfo(images).isDir());
    EXPECT_EQ(QFileInfo(images).permissions() & 0x0077, 0); // nothing for group or others
    EXPECT_TRUE(store.load().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(list));
}

TEST_F(FloatingImageStoreTest, SavedPinsComeBackInFileOrderWithTheirPixels)
{
    FloatingImageStore store(dataFolder, clock);
    // The pin in the middle has no name, to cover the optional field between two full records.
    QList<FloatingImageRecord> records { record(1), record(2, std::nullopt), record(3) };
    QList<QImage> stills { pattern(30, 20, 1), pattern(5, 9, 2), pattern(64, 1, 3) };
    // saveNow() writes the list alone, so each PNG has to be saved separately under the id of its
    // record.
    for (qsizetype i = 0; i < records.size(); ++i)
        ASSERT_TRUE(store.saveImage(stills[i], records[i].id));
    ASSERT_TRUE(store.saveNow(records));
    EXPECT_TRUE(
        QFileInfo::exists(QDir(images).filePath(JsonCoding::uuidText(records[1].id) + u".png"_s)));

    const QByteArray bytes = readBytes(list);
    EXPECT_FALSE(bytes.contains('\n')) << "one compact line";
    // An absent source name is left out, not written as null.
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    EXPECT_FALSE(array.at(1).toObject().contains(u"sourceName"_s));
    EXPECT_EQ(array.at(0).toObject().value(u"id"_s).toString(),
        records[0].id.toString(QUuid::WithoutBraces).toUpper());

    // Shares nothing with the first store but the folder, so what it loads must have come from
    // disk.
    FloatingImageStore again(dataFolder, clock);
    const auto loaded = again.load();
    ASSERT_EQ(loaded.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded[i].record, records[i]);
        // The PNG reader picks its own pixel format, and images of different formats do not
        // compare equal; both sides are brought to the one that pattern() uses.
        EXPECT_EQ(loaded[i].image.convertToFormat(QImage::Format_ARGB32), stills[i]) << i;
    }
    EXPECT_FALSE(loaded[1].record.sourceName.has_value());
}

TEST_F(FloatingImageStoreTest, PinsWithoutAUsablePngAreSkipped)
{
    FloatingImageStore store(dataFolder, clock);
    // The second loses its PNG, the third gets junk and the fourth an image that is too wide. The
    // first and fifth have to come through, in order.
    QList<FloatingImageRecord> records { record(1), record(2), record(3), record(4), record(5) };
    for (const auto& r : records)
        ASSERT_TRUE(store.saveImage(pattern(8, 8, 1), r.id));
    ASSERT_TRUE(store.saveNow(records));
    QFile::remove(store.imagePath(records[1].id)); // deleted
    writeBytes(store.imagePath(records[2].id), "not a png at all");
    // A PNG whose header claims more pixels than we ever decode.
    {
        // One pixel over the limit on one side is enough to be refused. One bit per pixel and a
        // single row keep the test image small.
        QImage wide(BoundedImage::kLargestSide + 1, 1, QImage::Format_Mono);
        wide.fill(0);
        ASSERT_TRUE(wide.save(store.imagePath(records[3].id), "PNG"));
    }
    const auto loaded = store.load();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].record.id, records[0].id);
    EXPECT_EQ(loaded[1].record.id, records[4].id);
    // The list itself was fine: saving what is open writes no copy aside.
    ASSERT_TRUE(store.saveNow({ loaded[0].record, loaded[1].record }));
    EXPECT_TRUE(unreadableCopies().isEmpty());
    EXPECT_EQ(FloatingImageRecord::decodeList(readBytes(list))->size(), 2);
}

// A FIFO or a link to /dev/zero as the list or a PNG once kept the program
// from starting: reads are bounded and never wait.
TEST_F(FloatingImageStoreTest, OddEntriesAsTheListOrAPngAreNeitherWaitedForNorLost)
{
    // Each kind starts with an empty folder, so the count of entries put aside is always for this
    // kind alone.
    for (const OddEntry& odd : oddEntries()) {
        SCOPED_TRACE(odd.name);
        QDir(images).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(images));
        // Placed before the store is made, so the store finds it as a leftover of an earlier run
        // would be found.
        ASSERT_TRUE(odd.make(list));
        FloatingImageStore store(dataFolder, clock);
        EXPECT_TRUE(store.load().isEmpty());
        // The entry itself goes aside at the first save; the list is a file again.
        ASSERT_TRUE(store.saveNow({ record(1) }));
        EXPECT_TRUE(QFileInfo(list).isFile());
        // Asked separately because isFile() follows links and would also accept a link to a
        // regular file.
        EXPECT_FALSE(QFileInfo(list).isSymLink());
        // Without the System flag, pipes, devices and broken links would be missing from the
        // listing.
        EXPECT_EQ(QDir(images)
                      .entryList({ u"images.unreadable-*"_s }, QDir::AllEntries | QDir::System)
                      .size(),
            1);
    }
    for (const OddEntry& odd : oddEntries(BoundedImage::kLargestDecodedBytes)) {
        SCOPED_TRACE(std::string(odd.name) + " as a PNG");
        QDir(images).removeRecursively();
        FloatingImageStore store(dataFolder, clock);
        const QList<FloatingImageRecord> records { record(1), record(2) };
        // A good neighbour, to show that the odd entry costs only its own pin.
        ASSERT_TRUE(store.saveImage(pattern(8, 8, 1), records[0].id));
        ASSERT_TRUE(odd.make(store.imagePath(records[1].id)));
        ASSERT_TRUE(store.saveNow(records));
        const auto loaded = store.load();
        ASSERT_EQ(loaded.size(), 1);
        EXPECT_EQ(loaded[0].record.id, records[0].id);
        // Left where it is: no save writes a PNG over another pin's name.
        EXPECT_TRUE(QFileInfo(store.imagePath(records[1].id)).isSymLink()
            || QFileInfo::exists(store.imagePath(records[1].id)));
    }
}

TEST_F(FloatingImageStoreTest, OneBadRecordLosesTheListButTheFileIsKeptAside)
{
    const QByteArray good = FloatingImageRecord::encodeList({ record(1) });
    // Gives the good list with one key of its first record replaced, or removed when the value is
    // Undefined. Only that key differs, so a refusal can be put down to it.
    auto withFirst = [&](const char* key, const QJsonValue& value) {
        QJsonArray array = QJsonDocument::fromJson(good).array();
        QJsonObject object = array.at(0).toObject();
        if (value.isUndefined())
            object.remove(QString::fromLatin1(key));
        else
            object.insert(QString::fromLatin1(key), value);
        // The object is a copy, so the change has to be put back into the array.
        array.replace(0, object);
        return QJsonDocument(array).toJson(QJsonDocument::Compact);
    };
    // A frame is written as two pairs, [[x, y], [width, height]]. The last check reads this one,
    // which shows that the bad frames are refused for their values and not for the form.
    const QJsonArray frame { QJsonArray { 1, 2 }, QJsonArray { 300, 200 } };
    // One bad value is enough to refuse the whole list. The id also names the PNG, so only the
    // plain UUID text is taken: neither a path nor the form in braces.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "not JSON", "[{"_ba },
        { "not an array", R"({"id":"x"})"_ba },
        { "an element that is no object", "[1]"_ba },
        { "no naturalWidth", withFirst("naturalWidth", QJsonValue::Undefined) },
        { "no id", withFirst("id", QJsonValue::Undefined) },
        { "an id that is a path", withFirst("id", u"../../notes"_s) },
        { "an id in braces", withFirst("id", u"{9B2F8A2C-7D1E-4C2B-9E7A-1F2E3D4C5B6A}"_s) },
        { "a number for sourceName", withFirst("sourceName", 3) },
        { "a string for isLocked", withFirst("isLocked", u"yes"_s) },
        { "zero natural height", withFirst("naturalHeight", 0) },
        { "negative natural width", withFirst("naturalWidth", -10) },
        { "huge natural width", withFirst("naturalWidth", 1e300) },
        { "zero opacity", withFirst("opacity", 0) },
        { "opacity above 1", withFirst("opacity", 1.5) },
        { "a frame of zero width",
            withFirst("frame", QJsonArray { QJsonArray { 1, 2 }, QJsonArray { 0, 200 } }) },
        { "a frame of negative height",
            withFirst("frame", QJsonArray { QJsonArray { 1, 2 }, QJsonArray { 10, -5 } }) },
        { "a frame that is short", withFirst("frame", QJsonArray { QJsonArray { 1, 2 } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(images).removeRecursively();
        QDir().mkpath(images);
        writeBytes(list, c.bytes);
        // A new store for each case, since the store remembers that its load failed until the
        // first save.
        FloatingImageStore store(dataFolder, clock);
        EXPECT_TRUE(store.load().isEmpty());
        // load() gives an empty list for bad bytes and for "[]" alike; decodeList() tells them
        // apart by returning no value for bad ones.
        EXPECT_FALSE(FloatingImageRecord::decodeList(c.bytes).has_value());
        ASSERT_TRUE(store.saveNow({}));
        const auto copies = unreadableCopies();
        ASSERT_EQ(copies.size(), 1);
        // The copy holds the same bytes as the bad file, so nothing is lost by the empty save that
        // follows it.
        EXPECT_EQ(readBytes(QDir(images).filePath(copies.first())), c.bytes);
        EXPECT_EQ(readBytes(list), "[]"_ba);
        // Only the first save after the failed load keeps a copy.
        ASSERT_TRUE(store.saveNow({ record(9) }));
        EXPECT_EQ(unreadableCopies().size(), 1);
    }
    // The unmodified record does read, so the cases above fail for their reason.
    EXPECT_TRUE(FloatingImageRecord::decodeList(good).has_value());
    // A missing name is allowed, though a name of the wrong type is not.
    EXPECT_TRUE(FloatingImageRecord::decodeList(withFirst("sourceName", QJsonValue::Undefined))
                    .has_value());
    EXPECT_TRUE(FloatingImageRecord::decodeList(withFirst("frame", frame)).has_value());
}

TEST_F(FloatingImageStoreTest, ScheduledSavesWriteOnceHalfASecondAfterTheLastRequest)
{
    FloatingImageStore store(dataFolder, clock);
    QList<FloatingImageRecord> current { record(1) };
    int snapshots = 0;
    // Counts its calls, to show that the state is taken when the save happens and not when it is
    // requested.
    auto snapshot = [&] {
        ++snapshots;
        return current;
    };
    store.scheduleSave(snapshot);
    clock.advance(0.3);
    current.append(record(2));
    store.scheduleSave(snapshot);
    // Now at 0.79 s: past the 0.5 s of the first request, but only 0.49 s after the second. No
    // file yet means that the second request restarted the wait.
    clock.advance(0.49);
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_TRUE(store.hasPendingSave());
    // At 0.81 s, which is 0.51 s after the last request, the save is due. Two requests led to one
    // snapshot, and it contains the record added in between.
    clock.advance(0.02);
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(FloatingImageRecord::decodeList(readBytes(list)), current);
    EXPECT_FALSE(store.hasPendingSave());

    // A direct save cancels the pending one: only the direct save happens.
    store.scheduleSave(snapshot);
    clock.advance(0.2);
    ASSERT_TRUE(store.saveNow({ record(7) }));
    const QByteArray direct = readBytes(list);
    // Well past the time the pending save was due; had it survived, the snapshot count and the
    // file would both have changed.
    clock.advance(2);
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(readBytes(list), direct);
}

TEST_F(FloatingImageStoreTest, ImagesAreReplacedAndDeletedQuietly)
{
    FloatingImageStore store(dataFolder, clock);
    const QUuid id = QUuid::createUuid();
    store.deleteImage(id); // no file: nothing happens
    ASSERT_TRUE(store.saveImage(pattern(10, 10, 1), id));
    // The same id again: the new image, of another size, takes the place of the first.
    ASSERT_TRUE(store.saveImage(pattern(4, 6, 2), id));
    EXPECT_EQ(QImage(store.imagePath(id)).size(), QSize(4, 6));
    // No list was saved in this test, so the PNG should be the only file.
    EXPECT_EQ(QDir(images).entryList(QDir::Files).size(), 1) << "no temporary files left";
    store.deleteImage(id);
    EXPECT_FALSE(QFileInfo::exists(store.imagePath(id)));
    // A null image has no pixels to write and is reported as a failure.
    EXPECT_FALSE(store.saveImage(QImage(), id));
}

TEST_F(FloatingImageStoreTest, AFailedWriteIsReportedNotTakenForASave)
{
    FloatingImageStore store(dataFolder, clock);
    // Something in the way that no rename can replace.
    ASSERT_TRUE(QDir().mkpath(list + u"/in-the-way"_s));
    // A directory that is not empty stands where the list should go, so the save has to return
    // false.
    EXPECT_FALSE(store.saveNow({ record(2), record(3) }));
    const QUuid id = QUuid::createUuid();
    // The same obstacle for a PNG, under the very path that the store will write to.
    ASSERT_TRUE(QDir().mkpath(store.imagePath(id) + u"/in-the-way"_s));
    EXPECT_FALSE(store.saveImage(pattern(2, 2, 1), id));
    // The failed save did not clear the directory out of its way.
    EXPECT_TRUE(QFileInfo(list).isDir());
}
