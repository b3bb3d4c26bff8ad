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

bool isImageFile(const QUrl& url)
{
    if (!url.isLocalFile()) return false;
    static const QMimeDatabase database;
    return database.mimeTypeForFile(url.toLocalFile()).name().startsWith(u"image/");
}

} // namespace

BoundedImage::Decoded decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    return BoundedImage::read(reader);
}

BoundedImage::Decoded decodeFile(const QString& path)
{
    // Read whole first: bounded, and never blocking on a FIFO or a device.
    const std::optional<QByteArray> bytes = FileAccess::read(path, kLargestFileBytes);
    return bytes ? decode(*bytes) : BoundedImage::Decoded();
}

namespace {

// The first that loads, else the first refused for its size.
template <typename List, typename Decode>
BoundedImage::Decoded firstOf(const List& list, Decode decodeOne)
{
    BoundedImage::Decoded refused;
    for (const auto& item : list) {
        BoundedImage::Decoded decoded = decodeOne(item);
        if (!decoded.image.isNull()) return decoded;
        if (!refused.tooLarge.isValid()) refused.tooLarge = decoded.tooLarge;
    }
    return refused;
}

} // namespace

BoundedImage::Decoded read(const ClipboardContent& content)
{
    if (content.urls) {
        QList<QUrl> files;
        for (const QUrl& url : *content.urls)
            if (isImageFile(url)) files.append(url);
        // Listed image files that do not load: the image data is not tried.
        if (!files.isEmpty())
            return firstOf(files, [](const QUrl& url) { return decodeFile(url.toLocalFile()); });
    }
    return firstOf(content.imageData, [](const auto& data) { return decode(data.second); });
}

} // namespace ClipboardImage
