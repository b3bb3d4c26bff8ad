/*
 * Paints a note's curled paper in page units for three scenes: a lifted corner, a turning page and
 * a whole note peeling off. Each scene clips to the rounded note, takes its regions from PeelShape
 * at fold c, paints the flat or lifted part first and lays the flap over it last. The flap brings
 * its own blurred shadow, so drawFlap() relies on its caller's clip to keep that shadow inside the
 * note. The scenes keep nothing between calls and restore the painter's state. cornerCurlBounds()
 * repeats the geometry of the corner scene and must change together with it.
 */
#include "note_window/widgets/pages/CurlPainter.h"

#include "common/NoteGlyph.h"
#include "common/NotePalette.h"
#include "common/widgets/WidgetAppearance.h"
#include "note_window/pages/PeelShape.h"
#include "note_window/widgets/chrome/ChromeStyle.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace CurlPainter {

namespace {

constexpr double kNoteCornerRadius = 10;

QPainterPath shape(PeelShape::Kind kind, QSizeF size, double c)
{
    return PeelShape::makePath(kind, size, c);
}

// Goes over the paper and under text and pictures, across the whole page; the caller's clip cuts
// it at the fold.
void drawSheen(QPainter& painter, QSizeF size)
{
    QPainterPath page;
    page.addRect(QRectF(QPointF(0, 0), size));
    fillGradient(painter, page, paperSheen(), size);
}

// The note's rounded outline: nothing of a curl shows outside it.
QPainterPath noteOutline(QSizeF size)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size), kNoteCornerRadius, kNoteCornerRadius);
    return outline;
}

// Three passes of a box blur of radius 1 approximate a Gaussian.
void boxBlur(QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    // Holds an untouched copy of the row or column being blurred, since the result is written in
    // place and each pixel needs its neighbour's old value. The longer side is long enough for
    // both directions.
    std::vector<QRgb> line(std::size_t(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::copy(row, row + w, line.begin());
            for (int x = 0; x < w; ++x) {
                // At the borders the missing neighbour is replaced by the edge pixel itself, which
                // then counts twice.
                const QRgb a = line[std::size_t(std::max(x - 1, 0))];
                const QRgb b = line[std::size_t(x)];
                const QRgb c = line[std::size_t(std::min(x + 1, w - 1))];
                // Averaging the channels separately is right because the pixels are premultiplied:
                // no colour channel exceeds alpha before, and the rounded-down averages keep it
                // so. With plain ARGB, transparent pixels would bleed their colour into the edge.
                row[x] = qRgba((qRed(a) + qRed(b) + qRed(c)) / 3,
                    (qGreen(a) + qGreen(b) + qGreen(c)) / 3, (qBlue(a) + qBlue(b) + qBlue(c)) / 3,
                    (qAlpha(a) + qAlpha(b) + qAlpha(c)) / 3);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[std::size_t(y)] = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
            for (int y = 0; y < h; ++y) {
                const QRgb a = line[std::size_t(std::max(y - 1, 0))];
                const QRgb b = line[std::size_t(y)];
                const QRgb c = line[std::size_t(std::min(y + 1, h - 1))];
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(
                    (qRed(a) + qRed(b) + qRed(c)) / 3, (qGreen(a) + qGreen(b) + qGreen(c)) / 3,
                    (qBlue(a) + qBlue(b) + qBlue(c)) / 3, (qAlpha(a) + qAlpha(b) + qAlpha(c)) / 3);
            }
        }
    }
}

// `path` filled with `color` and blurred by about `blur`: drawn at a quarter
// of its size, blurred there and scaled back smoothly, which costs little
// even for a flap as large as the page.
void drawSoftShadow(QPainter& painter, const QPainterPath& path, const QColor& color, double blur)
{
    constexpr double kScale = 0.25;
    // Room for the blur to fade out on every side. With a blur of 8, a path of 100 x 60 gets
    // bounds of 132 x 92 and an image of 33 x 23 pixels.
    const QRectF bounds = path.boundingRect().adjusted(-2 * blur, -2 * blur, 2 * blur, 2 * blur);
    const QSize pixels(std::max(1, int(std::ceil(bounds.width() * kScale))),
        std::max(1, int(std::ceil(bounds.height() * kScale))));
    QImage small(pixels, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    {
        // The inner block ends this painter before boxBlur() reads and writes the pixels directly.
        QPainter shape(&small);
        shape.setRenderHint(QPainter::Antialiasing);
        // The later call acts first on a point: the translation moves the bounds' corner to the
        // origin in page units, then the scale shrinks. In the other order the offset would count
        // in small pixels and misplace the shadow.
        shape.scale(kScale, kScale);
        shape.translate(-bounds.topLeft());
        shape.fillPath(path, color);
    }
    boxBlur(small);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is computed from the rounded-up pixel size, not from the bounds, so the scale
    // back is exactly 4. Bounds 130 wide give 33 pixels, drawn 132 wide; squeezing them into 130
    // would shift the shadow against its flap.
    painter.drawImage(QRectF(bounds.topLeft(), QSizeF(pixels) / kScale), small);
    painter.restore();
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
    // Unit (0.5, 1) on a page of 300 x 200 becomes (150, 200). The gradient belongs to the page,
    // not to the path's own bounds, so where the path lies decides which part of it shows.
    const auto toPage
        = [&](QPointF unit) { return QPointF(unit.x() * size.width(), unit.y() * size.height()); };
    QLinearGradient linear(toPage(gradient.start), toPage(gradient.end));
    for (const GradientStop& stop : gradient.stops)
        linear.setColorAt(stop.position, stop.color);
    painter.fillPath(path, linear);
}

// Paints from the bottom up: shadow, paper, hairline, then the light across the curve. The shadow
// reaches beyond the flap, so callers draw the flap after whatever it should darken.
void drawFlap(QPainter& painter, const QColor& paper, double c, QSizeF size)
{
    const QPainterPath flap = shape(PeelShape::Kind::Flap, size, c);
    if (flap.isEmpty()) return;
    const FlapShading shading = flapShading(size, c);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawSoftShadow(
        painter, flap.translated(shading.shadowOffset), shading.shadowColor, shading.shadowBlur);
    painter.fillPath(flap, paper);
    // A hairline of paper closes the antialiased seam along the fold, where
    // the flat part's clip and the flap meet.
    painter.strokePath(flap, QPen(paper, 1));
    fillGradient(painter, flap, shading.gradient, size);
    painter.restore();
}

// Fills the lifted region with the next page's colour, darkens it slightly and adds the fold's
// shadow. The flat part is left unpainted, so the note's own content stays visible there.
void drawCornerCurl(
    QPainter& painter, QSizeF size, double c, const QColor& paper, const QColor& beneath)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(noteOutline(size), Qt::IntersectClip);
    const QPainterPath lifted = shape(PeelShape::Kind::Lifted, size, c);
    if (!lifted.isEmpty()) {
        painter.fillPath(lifted, beneath);
        painter.fillPath(lifted, blackAt(0.07));
        // What is left between the fold and the bottom-right corner, measured as x + y: on a page
        // of 300 x 200 with c = 460 the lift is 40.
        const double lift = size.width() + size.height() - c;
        fillGradient(painter, lifted, cornerShadowGradient(size, c, lift), size);
    }
    drawFlap(painter, paper, c, size);
    painter.restore();
}

// PageCurlLayer skips repaints outside this rectangle and sizes its cached picture by it, so a
// result too small would cut off the curl. It ignores the note's outline and can therefore reach
// past the page.
QRectF cornerCurlBounds(QSizeF size, double c)
{
    const QRectF lifted = shape(PeelShape::Kind::Lifted, size, c).boundingRect();
    const QPainterPath flap = shape(PeelShape::Kind::Flap, size, c);
    // drawFlap() draws nothing for an empty flap, so no shadow needs room either.
    if (flap.isEmpty()) return lifted;
    const FlapShading shading = flapShading(size, c);
    // The flap's soft shadow spreads by twice its blur, plus the rounding
    // of its scaled-down image; its outline by half a pen.
    const double spread = 2 * shading.shadowBlur + 4;
    return lifted | flap.boundingRect().adjusted(-1, -1, 1, 1)
        | flap.boundingRect()
              .translated(shading.shadowOffset)
              .adjusted(-spread, -spread, spread, spread);
}

// Paints only the flat part and the flap. The lifted region stays untouched, so whatever lies
// under the sheet shows through there.
void drawPageTurn(
    QPainter& painter, const PageTurn& turn, const QColor& paper, double c, QSizeF size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(noteOutline(size), Qt::IntersectClip);
    painter.save();
    painter.setClipPath(shape(PeelShape::Kind::Flat, size, c), Qt::IntersectClip);
    painter.fillRect(QRectF(QPointF(0, 0), size), paper);
    drawSheen(painter, size);
    // Intersecting narrows the clip already set, so paper and sheen reach the fold while the
    // picture ends 1.5 earlier.
    painter.setClipPath(shape(PeelShape::Kind::Flat, size, c - 1.5), Qt::IntersectClip);
    drawImage(painter, turn.image, turn.frame);
    // Drops the flat part's clip but keeps the rounded outline; the flap lies beyond the fold and
    // would otherwise be cut away.
    painter.restore();
    drawFlap(painter, paper, c, size);
    painter.restore();
}

// Works like drawPageTurn(), but adds a lit top edge, the title and, on request, an underside over
// the lifted region.
void drawPeelOff(QPainter& painter, const PeelOff& peel, double c, double underside, QSizeF size,
    Appearance appearance)
{
    const QColor paper = paletteColor(peel.colorIndex);
    const QRectF page(QPointF(0, 0), size);
    const QPainterPath outline = noteOutline(size);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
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
            // The title starts 52 from the left and is cut with an ellipsis: a note 300 wide
            // leaves it 248. The lower limit of zero keeps the width valid on a narrower note.
            const QRectF line(52, 0, std::max(0.0, size.width() - 52), 30);
            const QString text
                = painter.fontMetrics().elidedText(peel.title, Qt::ElideRight, int(line.width()));
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            painter.setFont(ChromeStyle::noteTitleFont());
            painter.setPen(labelColor(appearance, 0.9));
            const QRectF block(8, 62, std::max(0.0, size.width() - 16), size.height());
            const int lineHeight = painter.fontMetrics().lineSpacing();
            // Wrapped text is clipped to this rectangle, so a long title shows three lines at
            // most.
            const QRectF threeLines(block.topLeft(), QSizeF(block.width(), lineHeight * 3));
            painter.drawText(
                threeLines, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, peel.title);
        }
    }
    drawImage(painter, peel.image, peel.frame);
    painter.restore();

    if (underside > 0) {
        const QPainterPath lifted = shape(PeelShape::Kind::Lifted, size, c);
        painter.save();
        // The opacity scales both fills: at 0.5 the paper covers half and the black lies at 0.05.
        // The inner save and restore keep it from fading the flap.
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
    NoteGlyph::in(rect).draw(painter, Qt::black);
    return true;
}

} // namespace CurlPainter
