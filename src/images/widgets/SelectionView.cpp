/*
 * Paints one display's selection overlay and runs the drag on it. The whole state is two optional
 * points: a left press sets both, a move or release updates the second, and `selection()` derives
 * the rectangle from them whenever it is needed. The mouse handlers work out the damaged area
 * before and after changing the points and repaint both parts. A usable drag ends in `finished`
 * with the rectangle; a right click or Escape ends in `finished` with nothing.
 */
#include "images/widgets/SelectionView.h"

#include "images/SelectionGeometry.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont badgeFont()
{
    QFont font;
    // A size in pixels keeps the badge text the same whatever font DPI the desktop sets.
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

constexpr double kBadgePaddingX = 8;
constexpr double kBadgePaddingY = 4;

} // namespace

SelectionView::SelectionView(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void SelectionView::setBackdrop(const QImage& still)
{
    m_backdrop = still;
    update();
}

QString SelectionView::hintText()
{
    return tr("Drag to pin an area  \u00B7  Esc to cancel");
}

std::optional<QRect> SelectionView::selection() const
{
    // Both points are needed: a release without a press sets just the second one and must not
    // count as a selection.
    if (!m_start || !m_current) return std::nullopt;
    return SelectionGeometry::integralSelection(*m_start, *m_current);
}

// Painting and `damageFor` both measure here, so the repainted area fits the drawn badge. Text 60
// wide and 15 high gives a pill of 76 × 23.
QSizeF SelectionView::badgeSize(const QString& text) const
{
    const QFontMetricsF metrics(badgeFont());
    return QSizeF(metrics.horizontalAdvance(text) + 2 * kBadgePaddingX,
        metrics.height() + 2 * kBadgePaddingY);
}

void SelectionView::drawBadge(QPainter& painter, const QString& text, const QPointF& topLeft) const
{
    const QSizeF size = badgeSize(text);
    const QRectF pill(topLeft, size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.6F));
    // A radius of half the height makes the ends half circles.
    painter.drawRoundedRect(pill, size.height() / 2, size.height() / 2);
    painter.setFont(badgeFont());
    painter.setPen(Qt::white);
    painter.drawText(
        pill.adjusted(kBadgePaddingX, kBadgePaddingY, -kBadgePaddingX, -kBadgePaddingY),
        Qt::AlignLeft | Qt::AlignVCenter, text);
}

// The part of the view a selection's outline and badge cover, so a drag
// repaints only around the old and new selection.
QRect SelectionView::damageFor(const std::optional<QRect>& selection) const
{
    // Without a selection the hint is what is on screen, so its badge is the area to repaint. The
    // margin of 2 pixels takes in antialiased edges.
    if (!selection) {
        const QSizeF size = badgeSize(hintText());
        return QRectF(SelectionGeometry::hintBadgeOrigin(size, this->size()), size)
            .toAlignedRect()
            .adjusted(-2, -2, 2, 2);
    }
    const QSizeF size = badgeSize(SelectionGeometry::sizeLabel(*selection));
    const QRectF badge(
        SelectionGeometry::sizeBadgeOrigin(*selection, size.height(), height()), size);
    // The size badge may lie outside the selection, so the result is the box around both. Anything
    // new that is drawn for a selection must fit in here, or a drag leaves traces of it behind.
    return selection->adjusted(-2, -2, 2, 2).united(badge.toAlignedRect().adjusted(-2, -2, 2, 2));
}

void SelectionView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The region may be several pieces, while the fill below uses their bounding box; the clip
    // keeps it to the pieces.
    painter.setClipRegion(event->region());
    if (!m_backdrop.isNull()) {
        // The still is scaled to the view, so its pixel size need not match.
        painter.drawImage(rect(), m_backdrop);
    } else {
        // Source mode replaces what is there with transparency. In the usual mode a fully
        // transparent fill would change nothing, and dimming would pile up on dimming.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const auto selected = selection();
    QPainterPath dim;
    // With the odd-even rule a point in the selection lies in two rectangles and stays clear; a
    // point outside lies in one and is dimmed.
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(rect());
    if (selected) dim.addRect(*selected);
    painter.fillPath(dim, QColor::fromRgbF(0, 0, 0, float(SelectionGeometry::kDimAlpha)));
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so half a pixel inwards gives a sharp line inside the
        // selection: from x 10 and 100 wide, it covers pixel columns 10 and 109.
        painter.drawRect(QRectF(*selected).adjusted(0.5, 0.5, -0.5, -0.5));
        const QString label = SelectionGeometry::sizeLabel(*selected);
        drawBadge(painter, label,
            SelectionGeometry::sizeBadgeOrigin(*selected, badgeSize(label).height(), height()));
    } else {
        const QString hint = hintText();
        drawBadge(painter, hint, SelectionGeometry::hintBadgeOrigin(badgeSize(hint), size()));
    }
}

void SelectionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        Q_EMIT finished(std::nullopt);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const QRect before = damageFor(selection());
    m_start = SelectionGeometry::reach(event->position(), size());
    // Setting both points makes a selection exist from the press on, so its size badge replaces
    // the hint at once.
    m_current = m_start;
    update(QRegion(before) + damageFor(selection()));
}

void SelectionView::mouseMoveEvent(QMouseEvent* event)
{
    // After a finished drag the points stay set, so the held button is checked too.
    if (!m_start || !(event->buttons() & Qt::LeftButton)) return;
    const QRect before = damageFor(selection());
    m_current = SelectionGeometry::reach(event->position(), size());
    update(QRegion(before) + damageFor(selection()));
}

void SelectionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_current = SelectionGeometry::reach(event->position(), size());
    const auto selected = selection();
    if (selected && SelectionGeometry::isLargeEnough(*selected)) {
        Q_EMIT finished(selected);
        return;
    }
    // Too small, or a release without a press: the pick goes on.
    const QRect before = damageFor(selected);
    // The old area was computed first, from the selection about to vanish; the hint's area is
    // added because the hint comes back.
    m_start.reset();
    m_current.reset();
    update(QRegion(before) + damageFor(std::nullopt));
}

void SelectionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT finished(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(event);
}
