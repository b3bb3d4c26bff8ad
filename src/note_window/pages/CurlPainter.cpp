/*
 * Paints a curled page from one number, the fold position c. PeelShape supplies the outlines of
 * the flat part, the lifted corner and the flap; CurlShading supplies the gradients and shadow
 * values laid over the paper colour. The page functions draw the flat or lifted area first and
 * finish with the flap, so that it lies on top. Painter state is saved and restored around each
 * step, because a clip left over from the flat part would cut the flap away.
 */
#include "note_window/pages/CurlPainter.h"

#include "common/NoteGlyph.h"
#include "common/NotePalette.h"
#include "common/WidgetAppearance.h"
#include "note_window/chrome/ChromeStyle.h"
#include "note_window/pages/PeelShape.h"

#include <QLinearGradient>
#include <QPainter>

namespace CurlPainter {

namespace {

constexpr double kNoteCornerRadius = 10;

QPainterPath shape(PeelShape::Kind kind, QSizeF size, double c)
{
    return PeelShape::makePath(kind, size, c);
}

// Covers the whole page and relies on the caller's clip to keep the light on the flat part.
void drawSheen(QPainter& painter, QSizeF size)
{
    QPainterPath page;
    page.addRect(QRectF(QPointF(0, 0), size));
    fillGradient(painter, page, paperSheen(), size);
}

void drawImage(QPainter& painter, const QImage& image, const QRectF& frame)
{
    if (image.isNull()) return;
    // Stretched to the frame's size, centred on the frame's centre.
    QRectF target(QPointF(0, 0), frame.size());
    target.moveCenter(frame.center());
    painter.drawImage(target, image);
}

} // namespace

void fillGradient(
    QPainter& painter, const QPainterPath& path, const UnitGradient& gradient, QSizeF size)
{
    // Reverses the division made in CurlShading: on a page 300 wide, x = 150 is stored as 0.5 and
    // becomes 150 again here.
    const auto toPage
        = [&](QPointF unit) { return QPointF(unit.x() * size.width(), unit.y() * size.height()); };
    // Beyond its two ends a linear gradient goes on with the end colours, so the path may reach
    // past them.
    QLinearGradient linear(toPage(gradient.start), toPage(gradient.end));
    for (const GradientStop& stop : gradient.stops)
        linear.setColorAt(stop.position, stop.color);
    painter.fillPath(path, linear);
}

void drawFlap(QPainter& painter, const QColor& paper, double c, QSizeF size)
{
    const QPainterPath flap = shape(PeelShape::Kind::Flap, size, c);
    // Leaves before save(), so there is no state to restore.
    if (flap.isEmpty()) return;
    const FlapShading shading = flapShading(size, c);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow: widening strokes of the offset flap, fainter outward,
    // stand in for a Gaussian blur of the blur radius.
    const QPainterPath shadow = flap.translated(shading.shadowOffset);
    const int rings = 5;
    // With a blur of 5 the pens are 10, 8, 6, 4 and 2 wide, and half of each lies outside the
    // outline. Five strokes overlap close to the edge and only one reaches 5 units out, which
    // makes the fade.
    for (int ring = rings; ring >= 1; --ring) {
        QColor color = shading.shadowColor;
        // A shadow of 0.3 gives each ring an opacity of 0.05.
        color.setAlphaF(float(shading.shadowColor.alphaF() / (rings + 1)));
        painter.setPen(QPen(color, shading.shadowBlur * ring / rings * 2, Qt::SolidLine,
            Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shadow);
    }
    // The order matters: the shadow's body goes down first, the opaque paper covers the part under
    // the flap, and the translucent gradient comes last so that the paper colour shows through it.
    painter.fillPath(shadow, shading.shadowColor);
    painter.fillPath(flap, paper);
    // A hairline of paper closes the antialiased seam along the fold, where
    // the flat part's clip and the flap meet.
    painter.strokePath(flap, QPen(paper, 1));
    fillGradient(painter, flap, shading.gradient, size);
    painter.restore();
}

void drawCornerCurl(
    QPainter& painter, QSizeF size, double c, const QColor& paper, const QColor& beneath)
{
    const QPainterPath lifted = shape(PeelShape::Kind::Lifted, size, c);
    if (!lifted.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The next page's colour is laid down first, then an even darkening of 7%, then the shadow
        // that fades away from the fold.
        painter.fillPath(lifted, beneath);
        painter.fillPath(lifted, blackAt(0.07));
        // On a 300 by 300 page with c = 578 the fold has moved in by 22.
        const double lift = size.width() + size.height() - c;
        fillGradient(painter, lifted, cornerShadowGradient(size, c, lift), size);
        painter.restore();
    }
    drawFlap(painter, paper, c, size);
}

void drawPageTurn(
    QPainter& painter, const PageTurn& turn, const QColor& paper, double c, QSizeF size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // This clip replaces the painter's current one until restore(); the second clip below only
    // narrows it.
    painter.setClipPath(shape(PeelShape::Kind::Flat, size, c));
    painter.fillRect(QRectF(QPointF(0, 0), size), paper);
    drawSheen(painter, size);
    // The picture ends at a fold 1.5 units shorter than the paper's, so its pixels do not show
    // along the clip edge beside the smooth flap.
    painter.setClipPath(shape(PeelShape::Kind::Flat, size, c - 1.5), Qt::IntersectClip);
    drawImage(painter, turn.image, turn.frame);
    painter.restore();
    drawFlap(painter, paper, c, size);
}

void drawPeelOff(QPainter& painter, const PeelOff& peel, double c, double underside, QSizeF size,
    Appearance appearance)
{
    const QColor paper = paletteColor(peel.colorIndex);
    const QRectF page(QPointF(0, 0), size);
    QPainterPath outline;
    outline.addRoundedRect(page, kNoteCornerRadius, kNoteCornerRadius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The rounded outline stays in force to the end of the function, since later clips intersect
    // with it; it also trims the flap and its shadow.
    painter.setClipPath(outline);

    painter.save();
    painter.setClipPath(shape(PeelShape::Kind::Flat, size, c), Qt::IntersectClip);
    painter.fillRect(page, paper);
    drawSheen(painter, size);
    QLinearGradient lip(0, 0, 0, 8);
    lip.setColorAt(0, whiteAt(0.35));
    lip.setColorAt(1, whiteAt(0.08));
    painter.fillRect(QRectF(0, 0, size.width(), 8), lip);
    // Text and picture stop just short of the fold: their pixels on an
    // unsmoothed clip edge would show beside the flap's smooth edge.
    painter.setClipPath(shape(PeelShape::Kind::Flat, size, c - 1.5), Qt::IntersectClip);
    if (!peel.title.isEmpty()) {
        if (peel.collapsed) {
            painter.setFont(ChromeStyle::systemFont(12.5, QFont::DemiBold));
            painter.setPen(labelColor(appearance, 0.8));
            // The clamp keeps the width from going negative on a narrow note; a width of 300
            // leaves 248 for the elided title.
            const QRectF line(52, 0, std::max(0.0, size.width() - 52), 30);
            const QString text
                = painter.fontMetrics().elidedText(peel.title, Qt::ElideRight, int(line.width()));
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            painter.setFont(ChromeStyle::noteTitleFont());
            painter.setPen(labelColor(appearance, 0.9));
            const QRectF block(8, 62, std::max(0.0, size.width() - 16), size.height());
            const int lineHeight = painter.fontMetrics().lineSpacing();
            // The title wraps inside three line heights, and text that needs more is cut off at
            // the rectangle.
            const QRectF threeLines(block.topLeft(), QSizeF(block.width(), lineHeight * 3));
            painter.drawText(
                threeLines, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, peel.title);
        }
    }
    drawImage(painter, peel.image, peel.frame);
    // Drops the flat part's clip but keeps the rounded outline; the lifted area and the flap lie
    // beyond the fold.
    painter.restore();

    if (underside > 0) {
        const QPainterPath lifted = shape(PeelShape::Kind::Lifted, size, c);
        painter.save();
        // Fades the paper and its 10% darkening together; the restore below brings the flap back
        // to full opacity.
        painter.setOpacity(underside);
        painter.fillPath(lifted, paper);
        painter.fillPath(lifted, blackAt(0.1));
        painter.restore();
    }
    drawFlap(painter, paper, c, size);
    painter.restore();
}

bool drawNoteGlyph(QPainter& painter, const QRectF& rect)
{
    const NoteGlyph glyph = NoteGlyph::in(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // fillPath ignores the pen, so the corner is filled without an outline; the pen is set again
    // for the inner strokes because their width differs.
    painter.setPen(QPen(Qt::black, glyph.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(glyph.outline);
    painter.fillPath(glyph.corner, Qt::black);
    painter.setPen(QPen(Qt::black, glyph.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(glyph.strokes);
    painter.restore();
    return true;
}

} // namespace CurlPainter
