#pragma once

#include "images/BoundedImage.h"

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
// not tried. Every decode is bounded (BoundedImage): an image over the
// bounds is refused with its size, never decoded into gigabytes.
namespace ClipboardImage {

// The first image that loads; without one, the size of the first image
// refused for its size, if any.
[[nodiscard]] BoundedImage::Decoded read(const ClipboardContent& content);
// One image from bytes, within the bounds.
[[nodiscard]] BoundedImage::Decoded decode(const QByteArray& bytes);
[[nodiscard]] BoundedImage::Decoded decodeFile(const QString& path);

} // namespace ClipboardImage
