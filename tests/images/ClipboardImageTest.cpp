#include "images/ClipboardImage.h"

#include "support/FileBytes.h"
#include "support/TemporaryDirectory.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray png(const QSize& size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A real PNG whose header claims `width` × `height`, with a valid CRC, so
// only the size can refuse it.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes = png(QSize(2, 2), Qt::red);
    // Signature (8), length (4), "IHDR" (4), then width and height.
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + 12), 17));
    qToBigEndian(crc, bytes.data() + 29);
    return bytes;
}

} // namespace

TEST(ClipboardImage, ImageFilesComeFirstAndTheFirstThatLoadsWins)
{
    TemporaryDirectory dir;
    writeBytes(dir.filePath(u"broken.png"_s), "not a png");
    writeBytes(dir.filePath(u"green.png"_s), png(QSize(30, 20), Qt::green));
    writeBytes(dir.filePath(u"notes.txt"_s), "text");
    ClipboardContent content;
    content.urls = QList<QUrl> { QUrl::fromLocalFile(dir.filePath(u"notes.txt"_s)),
        QUrl::fromLocalFile(dir.filePath(u"broken.png"_s)),
        QUrl::fromLocalFile(dir.filePath(u"green.png"_s)) };
    content.imageData.append({ u"image/png"_s, png(QSize(5, 5), Qt::blue) });
    const QImage image = ClipboardImage::read(content).image;
    ASSERT_EQ(image.size(), QSize(30, 20));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::green));
}

TEST(ClipboardImage, ImageFilesThatDoNotLoadMeanNothingEvenWithImageData)
{
    TemporaryDirectory dir;
    writeBytes(dir.filePath(u"broken.png"_s), "not a png");
    ClipboardContent content;
    content.urls = QList<QUrl> { QUrl::fromLocalFile(dir.filePath(u"broken.png"_s)) };
    content.imageData.append({ u"image/png"_s, png(QSize(5, 5), Qt::blue) });
    EXPECT_TRUE(ClipboardImage::read(content).image.isNull());
}

TEST(ClipboardImage, WithoutImageFilesTheImageDataIsUsed)
{
    ClipboardContent content;
    // A URL list of no image files (a web page) does not stop the data.
    content.urls = QList<QUrl> { QUrl(u"https://example.org/page"_s) };
    content.imageData.append({ u"image/png"_s, "garbage" });
    content.imageData.append({ u"image/png"_s, png(QSize(7, 3), Qt::blue) });
    EXPECT_EQ(ClipboardImage::read(content).image.size(), QSize(7, 3));
    EXPECT_TRUE(ClipboardImage::read({}).image.isNull());
}

TEST(ClipboardImage, ImagesOverTheBoundsAreRefusedWithTheirSize)
{
    // Real images: the limit is ours, not the decoder's. 8000 × 8000 is
    // over Qt's default allocation cap but within ours.
    const std::pair<QSize, bool> cases[] = {
        { QSize(16384, 1), true },
        { QSize(16385, 1), false },
        { QSize(1, 16384), true },
        { QSize(1, 16385), false },
        { QSize(17000, 100), false },
        { QSize(8000, 8000), true },
    };
    for (const auto& [size, loads] : cases) {
        ClipboardContent content;
        content.imageData.append({ u"image/png"_s, png(size, Qt::red) });
        const BoundedImage::Decoded decoded = ClipboardImage::read(content);
        const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height());
        EXPECT_EQ(decoded.image.size(), loads ? size : QSize(0, 0)) << what;
        EXPECT_EQ(decoded.tooLarge, loads ? QSize() : size) << what;
    }
    // Headers that claim gigabytes: nothing is decoded, from data or file,
    // and the claimed size is what the user is told.
    for (const QSize claimed : { QSize(16000, 16000), QSize(100000, 100000) }) {
        const BoundedImage::Decoded decoded = ClipboardImage::decode(
            pngClaiming(quint32(claimed.width()), quint32(claimed.height())));
        EXPECT_TRUE(decoded.image.isNull());
        EXPECT_EQ(decoded.tooLarge, claimed);
    }
    TemporaryDirectory dir;
    writeBytes(dir.filePath(u"huge.png"_s), pngClaiming(50000, 50000));
    writeBytes(dir.filePath(u"broken.png"_s), "not a png");
    ClipboardContent files;
    files.urls = QList<QUrl> { QUrl::fromLocalFile(dir.filePath(u"broken.png"_s)),
        QUrl::fromLocalFile(dir.filePath(u"huge.png"_s)) };
    files.imageData.append({ u"image/png"_s, png(QSize(5, 5), Qt::blue) });
    const BoundedImage::Decoded fromFiles = ClipboardImage::read(files);
    EXPECT_TRUE(fromFiles.image.isNull());
    EXPECT_EQ(fromFiles.tooLarge, QSize(50000, 50000));
    // Bytes that are no image are not "too large".
    EXPECT_FALSE(ClipboardImage::decode("not a png").tooLarge.isValid());
    // The header forger itself makes a readable PNG when the size is honest.
    EXPECT_FALSE(ClipboardImage::decode(pngClaiming(2, 2)).image.isNull());
}
