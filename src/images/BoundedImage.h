#pragma once

#include <QImage>
#include <QSize>

class QImageReader;

// Decoding an image from outside within the program's bounds: a corrupt or
// hostile file must not make us allocate gigabytes, and an image within the
// bounds must decode whatever Qt's own default cap is.
namespace BoundedImage {

inline constexpr int kLargestSide = 16384;
inline constexpr qint64 kLargestDecodedBytes = 256LL * 1024 * 1024;

struct Decoded {
    QImage image;
    // The image's size in pixels when it was refused for its size; invalid
    // otherwise (it loaded, or its bytes are no image).
    QSize tooLarge;
};

// True when an image of `size` decoded with `bytesPerPixel` fits the bounds.
[[nodiscard]] bool fits(const QSize& size, int bytesPerPixel = 4);
[[nodiscard]] Decoded read(QImageReader& reader);

} // namespace BoundedImage
