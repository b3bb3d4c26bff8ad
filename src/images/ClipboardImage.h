#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the clipboard offers for pinning, read once: the file URLs it lists
// and the raw bytes of its image formats. Nothing is decoded while reading.
struct ClipboardContent {
    // Present when the clipboard holds a URL list, whatever it lists.
    std::optional<QList<QUrl>> urls;
    // (MIME type, bytes) of each image format offered, in the owner's order.
    QList<std::pair<QString, QByteArray>> imageData;
};

// The image to pin from the clipboard. Image files come first and the first
// that loads wins; when files are listed but none loads, the image data is
// not tried. Every decode is bounded: an image over 16384 pixels on a side
// (or more than 256 MiB decoded) counts as no image, never as gigabytes.
namespace ClipboardImage {

inline constexpr int kLargestSide = 16384;
inline constexpr qint64 kLargestDecodedBytes = 256LL * 1024 * 1024;

QImage read(const ClipboardContent& content);
// One image from bytes, within the bounds; null otherwise.
QImage decode(const QByteArray& bytes);
QImage decodeFile(const QString& path);

} // namespace ClipboardImage
