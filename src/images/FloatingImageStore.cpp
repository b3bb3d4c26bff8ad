/*
 * Keeps the pin list as one JSON file and the pixels of each pin as a PNG named after the pin's
 * id. Loading joins the two: the list is decoded first, then the PNG of each record in it. List
 * saves can be delayed through one timer, and a direct save cancels that timer first. load() sets
 * a flag when the list exists but can't be used, and saveNow() acts on that flag by moving the old
 * file aside, so load() has to run before the first save for a damaged list to be kept.
 */
#include "images/FloatingImageStore.h"

#include "common/FileAccess.h"
#include "images/BoundedImage.h"
#include "images/ImagesLog.h"
#include "notes/DataFolder.h"
#include "notes/JsonCoding.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

FloatingImageStore::FloatingImageStore(const QString& dataFolder, Clock& clock)
    : m_clock(clock),
      m_folder(QDir(dataFolder).filePath(QStringLiteral("Images"))),
      m_listURL(QDir(m_folder).filePath(QStringLiteral("images.json")))
{
    DataFolder::ensure(m_folder);
}

FloatingImageStore::~FloatingImageStore() = default;

QString FloatingImageStore::imagePath(const QUuid& id) const
{
    // The name depends on the id alone, so saving again under the same id replaces the earlier
    // PNG.
    return QDir(m_folder).filePath(JsonCoding::uuidText(id) + QStringLiteral(".png"));
}

QImage FloatingImageStore::readImage(const QString& path) const
{
    // Read whole first, bounded and never blocking on a FIFO or a device in
    // its place; a file that is not a PNG of ours stays where it is.
    const std::optional<QByteArray> bytes
        = FileAccess::read(path, BoundedImage::kLargestDecodedBytes);
    if (!bytes) {
        qCWarning(lcImages) << "pinned image not loaded: not a readable file:" << path;
        return {};
    }
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    BoundedImage::Decoded decoded = BoundedImage::read(reader);
    if (decoded.image.isNull())
        qCWarning(lcImages) << "pinned image not loaded:" << path << decoded.tooLarge
                            << reader.errorString();
    return std::move(decoded.image);
}

QList<FloatingImageStore::Loaded> FloatingImageStore::load()
{
    // No list at all is an ordinary first start: no warning, and the flag stays unset, so the next
    // save has nothing to set aside.
    if (FileAccess::kindOf(m_listURL) == FileAccess::Kind::Missing) return {};
    const std::optional<QByteArray> bytes = FileAccess::read(m_listURL);
    const auto records = bytes ? FloatingImageRecord::decodeList(*bytes) : std::nullopt;
    if (!records) {
        // Kept aside before the next save replaces it.
        m_listUnreadable = true;
        qCWarning(lcImages) << "unreadable image list:" << m_listURL;
        return {};
    }
    QList<Loaded> loaded;
    for (const FloatingImageRecord& record : *records) {
        QImage image = readImage(imagePath(record.id));
        if (image.isNull()) continue;
        loaded.append({ record, std::move(image) });
    }
    return loaded;
}

void FloatingImageStore::cancelPending()
{
    if (m_timer) m_timer->cancel();
    // The timer object lives on after a cancel, so this flag is what makes a late callback do
    // nothing.
    m_pending = false;
}

bool FloatingImageStore::saveNow(const QList<FloatingImageRecord>& records)
{
    cancelPending();
    const QByteArray bytes = FloatingImageRecord::encodeList(records);
    if (bytes.isEmpty()) return false;
    if (m_listUnreadable) {
        // When this fails the flag stays set and the old list stays in place, so the next save
        // tries again.
        if (!DataFolder::setAsideUnreadable(m_listURL, m_clock.now())) {
            qCWarning(lcImages) << "could not keep the unreadable image list aside";
            return false;
        }
        m_listUnreadable = false;
    }
    if (!DataFolder::writeAtomically(m_listURL, bytes)) {
        qCWarning(lcImages) << "image list not saved:" << m_listURL;
        return false;
    }
    return true;
}

void FloatingImageStore::scheduleSave(Snapshot snapshot)
{
    cancelPending();
    // Must follow cancelPending(), which clears the flag. Requests at 0.0 s and 0.3 s give one
    // save at 0.8 s, with the records as they are then.
    m_pending = true;
    // The timer belongs to the store, so it dies with it.
    m_timer = m_clock.schedule(kSaveDelay, [this, snapshot = std::move(snapshot)] {
        if (m_pending) saveNow(snapshot());
    });
}

bool FloatingImageStore::saveImage(const QImage& image, const QUuid& id)
{
    if (image.isNull()) return false;
    // The PNG is encoded in memory first, so a failed encoding leaves a file already on disk
    // untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty()) {
        qCWarning(lcImages) << "could not encode pinned image" << id;
        return false;
    }
    if (!DataFolder::writeAtomically(imagePath(id), bytes)) {
        qCWarning(lcImages) << "pinned image not saved:" << imagePath(id);
        return false;
    }
    return true;
}

void FloatingImageStore::deleteImage(const QUuid& id)
{
    QFile::remove(imagePath(id));
}
