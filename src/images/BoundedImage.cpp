#include "images/BoundedImage.h"

#include "images/ImagesLog.h"

#include <QImageReader>

namespace BoundedImage {

bool fits(const QSize& size, int bytesPerPixel)
{
    return size.width() <= kLargestSide && size.height() <= kLargestSide
        && qint64(size.width()) * size.height() * bytesPerPixel <= kLargestDecodedBytes;
}

Decoded read(QImageReader& reader)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    // A 16-bit PNG decodes to 8 bytes a pixel.
    const QImage::Format format = reader.imageFormat();
    const int depth = format == QImage::Format_Invalid
        ? 4
        : std::max(4, QImage::toPixelFormat(format).bitsPerPixel() / 8);
    if (!fits(size, depth)) {
        qCInfo(lcImages) << "image refused for its size" << size;
        return { {}, size };
    }
    // Qt's cap is process-wide and below ours by default (128 MB): raise it
    // to ours, never lower it, so what fits here also decodes.
    constexpr int ourLimitMb = int(kLargestDecodedBytes / (1024 * 1024));
    if (const int limit = QImageReader::allocationLimit(); limit != 0 && limit < ourLimitMb)
        QImageReader::setAllocationLimit(ourLimitMb);
    QImage image = reader.read();
    if (image.isNull()) qCInfo(lcImages) << "image unreadable:" << reader.errorString();
    return { std::move(image), {} };
}

} // namespace BoundedImage
