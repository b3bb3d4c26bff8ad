/*
 * Collects the text and at most one image from mime data, in order of preference: image data
 * first, then local files, and the text form of the URLs only when neither a plain text nor an
 * image was found. Files go through imageFromFile, where a null image stands for every failure, so
 * the loop simply tries the next URL.
 */
#include "editor/ClipboardContents.h"

#include "common/FileAccess.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

ClipboardContents ClipboardContents::fromMimeData(const QMimeData& data)
{
    ClipboardContents contents;
    // hasText() also answers for URLs; a dropped image file is an image.
    if (data.hasFormat(QStringLiteral("text/plain"))) contents.text = data.text();
    if (data.hasImage()) contents.image = qvariant_cast<QImage>(data.imageData());
    if (contents.image.isNull() && data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            if (!url.isLocalFile()) continue;
            const QImage image = imageFromFile(url.toLocalFile());
            if (!image.isNull()) {
                contents.image = image;
                break;
            }
        }
        if (contents.image.isNull() && !contents.text) contents.text = data.text();
    }
    return contents;
}

QImage ClipboardContents::imageFromFile(const QString& path)
{
    const std::optional<QByteArray> bytes = FileAccess::read(path);
    if (!bytes) return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    // The reader's allocation limit bounds what a hostile file can cost.
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, which the reader ignores by default.
    reader.setAutoTransform(true);
    return reader.read();
}
