#include "common/ProgramIcon.h"

#include "common/NoteGlyph.h"
#include "common/NotePalette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ProgramIcon {

int margin(int side)
{
    // 8 px of a 128-px icon, as theme icons of square shapes leave; whole
    // pixels, so the edge of the sheet is sharp.
    return std::max(1, int(std::lround(side / 16.0)));
}

QImage image(int side, double ratio)
{
    const int pixels = int(std::lround(side * ratio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const int inset = margin(side);
    const QRect sheetPixels = QRect(0, 0, side, side).adjusted(inset, inset, -inset, -inset);
    const QRectF sheet(sheetPixels);
    // Nothing of the smoothing reaches into the margin.
    painter.setClipRect(sheetPixels);
    const double radius = sheet.width() * 0.18;
    QPainterPath outline;
    outline.addRoundedRect(sheet, radius, radius);
    const QColor paper = paletteColor(0);
    QLinearGradient shade(sheet.topLeft(), sheet.bottomLeft());
    shade.setColorAt(0, paper.lighter(106));
    shade.setColorAt(1, paper.darker(104));
    painter.fillPath(outline, shade);
    // An edge that keeps the sheet apart from a light panel, inside it so
    // the margin stays clear.
    const double edge = std::max(1.0, side / 128.0);
    QPainterPath rim;
    rim.addRoundedRect(sheet.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), radius - edge / 2,
        radius - edge / 2);
    painter.setPen(QPen(paper.darker(135), edge));
    painter.drawPath(rim);

    const double glyphSide = sheet.width() * 0.72;
    QRectF glyph(0, 0, glyphSide, glyphSide);
    glyph.moveCenter(sheet.center());
    NoteGlyph::in(glyph).draw(painter, QColor::fromRgbF(0.2f, 0.2f, 0.22f));
    return image;
}

} // namespace ProgramIcon
