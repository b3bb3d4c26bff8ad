#include "editor/ClipboardContents.h"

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
            // The reader's allocation limit bounds what a hostile file can cost.
            QImageReader reader(url.toLocalFile());
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            if (!image.isNull()) {
                contents.image = image;
                break;
            }
        }
        if (contents.image.isNull() && !contents.text) contents.text = data.text();
    }
    return contents;
}
