#include "app/tray/widgets/TrayIconImage.h"

#include "note_window/widgets/pages/CurlPainter.h"

#include <QPainter>

namespace TrayIconImage {

QImage glyph(int pixels, bool darkTray)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CurlPainter::drawNoteGlyph(painter, QRectF(0, 0, pixels, pixels));
    // The glyph is a template: its shape in the tray's ink.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), darkTray ? Qt::white : Qt::black);
    return image;
}

QIcon icon(bool darkTray)
{
    QIcon icon;
    // 18 points at 1×, 1.5×, 2× and 3×; trays pick the size they draw.
    for (const int pixels : { 18, 22, 24, 27, 36, 48, 54 })
        icon.addPixmap(QPixmap::fromImage(glyph(pixels, darkTray)));
    return icon;
}

} // namespace TrayIconImage
