#include "images/ClipboardImage.h"

#include "common/FileAccess.h"
#include "images/ImagesLog.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeDatabase>

namespace ClipboardImage {
namespace {

// Larger files are not even read: no image this program pins is that big.
constexpr qint64 kLargestFileBytes = 512LL * 1024 * 1024;

QImage decodeFrom(QImageReader& reader)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kLargestSide
        || size.height() > kLargestSide
        || qint64(size.width()) * size.height() * 4 > kLargestDecodedBytes) {
        qCInfo(lcImages) << "clipboard image refused, size" << size;
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) qCInfo(lcImages) << "clipboard image unreadable:" << reader.errorString();
    return image;
}

bool isImageFile(const QUrl& url)
{
    if (!url.isLocalFile()) return false;
    static const QMimeDatabase database;
    return database.mimeTypeForFile(url.toLocalFile()).name().startsWith(u"image/");
}

} // namespace

QImage decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    return decodeFrom(reader);
}

QImage decodeFile(const QString& path)
{
    // Read whole first: bounded, and never blocking on a FIFO or a device.
    const std::optional<QByteArray> bytes = FileAccess::read(path, kLargestFileBytes);
    return bytes ? decode(*bytes) : QImage();
}

QImage read(const ClipboardContent& content)
{
    if (content.urls) {
        QList<QUrl> files;
        for (const QUrl& url : *content.urls)
            if (isImageFile(url)) files.append(url);
        if (!files.isEmpty()) {
            for (const QUrl& url : files) {
                QImage image = decodeFile(url.toLocalFile());
                if (!image.isNull()) return image;
            }
            // Listed image files that do not load: nothing usable.
            return {};
        }
    }
    for (const auto& [type, bytes] : content.imageData) {
        QImage image = decode(bytes);
        if (!image.isNull()) return image;
    }
    return {};
}

} // namespace ClipboardImage
