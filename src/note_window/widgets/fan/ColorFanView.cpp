/*
 * Draws the swatches at sizes driven by springs: one shared spring for the entrance and one per
 * swatch for hovering. Showing the view or a change of the hovered swatch sets new spring targets
 * and starts the ticker, which steps the springs, repaints and stops once they rest. scaleOf()
 * combines the springs, and painting, click testing and the window mask all use it, so the three
 * agree at any moment of the animation. The colour state is held by reference and must outlive the
 * view.
 */
#include "note_window/widgets/fan/ColorFanView.h"

#include "common/NotePalette.h"
#include "note_window/fan/ColorFanState.h"
#include "note_window/widgets/chrome/ChromeStyle.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kSwatch = ColorFanArc::kSwatchSize;
constexpr double kHoverScale = 1.3;
constexpr double kHiddenScale = 0.2;

} // namespace

ColorFanView::ColorFanView(ColorFanState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_appear(0.25, 0.75, 0.0)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int side = int(std::lround(state.arc().side()));
    setFixedSize(side, side);
    // One spring per swatch; scaleOf() indexes this without a check, so the two counts must match.
    m_hover.assign(ColorFanArc::kSwatchCount, Spring(0.18, 0.7, 1.0));
    m_ticker.setInterval(16);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &ColorFanView::tick);
    connect(&m_state, &ColorFanState::hoveredChanged, this, &ColorFanView::hoveredChanged);
}

QPointF ColorFanView::swatchCenter(int swatch) const
{
    const double half = m_state.arc().side() / 2;
    const QPointF offset = m_state.arc().point(swatch);
    // The arc's offsets have y up and the view has y down. With a half side of 100, an offset of
    // (30, 40) gives (130, 60).
    return { half + offset.x(), half - offset.y() };
}

QRegion ColorFanView::swatchRegion() const
{
    // Circles as regions of their own: one polygon of all of them would
    // cut holes where its closing edges cross the swatches.
    QRegion all;
    for (int i = 0; i < ColorFanArc::kSwatchCount; ++i) {
        // The present scale, not the final one, so the mask grows with the swatches.
        const double r = kSwatch / 2 * scaleOf(i);
        const QPointF c = swatchCenter(i);
        all += QRegion(QRect(int(std::lround(c.x() - r)), int(std::lround(c.y() - r)),
                           int(std::lround(2 * r)), int(std::lround(2 * r))),
            QRegion::Ellipse);
    }
    return all;
}

void ColorFanView::setShapesWindow(bool on)
{
    m_shapesWindow = on;
    if (on)
        applyShape();
    else
        window()->clearMask();
}

void ColorFanView::applyShape()
{
    QWidget* top = window();
    if (top == this) {
        setMask(swatchRegion());
        return;
    }
    // A mask is set in the coordinates of the window it cuts, so the region is moved by the view's
    // place in that window.
    top->setMask(swatchRegion().translated(mapTo(top, QPoint(0, 0))));
}

void ColorFanView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show plays the entrance; hiding and showing again leaves the swatches as they
    // were.
    if (!m_appeared) animateIn();
}

void ColorFanView::animateIn()
{
    m_appeared = true;
    m_appear.setTarget(1.0);
    startTicking();
}

void ColorFanView::hoveredChanged()
{
    const std::optional<int> hovered = m_state.hovered();
    // An empty hover equals no index, so every swatch is then sent back to 1.0.
    for (int i = 0; i < int(m_hover.size()); ++i)
        m_hover[std::size_t(i)].setTarget(hovered == i ? kHoverScale : 1.0);
    startTicking();
}

void ColorFanView::startTicking()
{
    // A running ticker keeps its clock: restarting it here would drop the time since the last
    // tick.
    if (m_ticker.isActive()) return;
    m_lastTick.start();
    m_ticker.start();
}

void ColorFanView::tick()
{
    // Capped at 50 ms, so after a stall of 300 ms the springs move on by 0.05 s rather than
    // leaping.
    const double dt = std::min(0.05, double(m_lastTick.restart()) / 1000.0);
    bool moving = m_appear.step(dt);
    // step() stands before the ||, since the other way round a moving spring would short-circuit
    // the test and leave the later ones unstepped.
    for (Spring& spring : m_hover)
        moving = spring.step(dt) || moving;
    if (m_shapesWindow) applyShape();
    update();
    // Stopped only after update(), so the resting position is painted as well.
    if (!moving) m_ticker.stop();
}

double ColorFanView::scaleOf(int swatch) const
{
    // From 0.2 while hidden to the hover spring's scale once appeared.
    const double appear = m_appear.value();
    const double hover = m_hover[std::size_t(swatch)].value();
    // For a hover scale of 1.3 this gives 0.2 at appear 0, 0.75 at 0.5 and 1.3 at 1.
    return kHiddenScale + (hover - kHiddenScale) * appear;
}

void ColorFanView::paintEvent(QPaintEvent*)
{
    ++m_paints;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Opacity has to stay within 0 to 1 even if the spring overshoots; scaleOf() takes the value
    // unclamped, so an overshoot shows in the size.
    painter.setOpacity(std::clamp(m_appear.value(), 0.0, 1.0));
    // In index order: later swatches lie on top.
    for (int i = 0; i < ColorFanArc::kSwatchCount; ++i) {
        const double scale = scaleOf(i);
        const QPointF center = swatchCenter(i);
        painter.save();
        painter.translate(center);
        painter.scale(scale, scale);
        const QRectF circle(-kSwatch / 2, -kSwatch / 2, kSwatch, kSwatch);
        // A soft shadow 1.5 pt down: rings of fading black stand in for a
        // blur of radius 3.
        painter.setPen(Qt::NoPen);
        // The rings are full discs that overlap, so the shadow darkens inwards: 0.075 at the outer
        // edge, and about 0.21 where all three lie on one another.
        for (int ring = 3; ring >= 1; --ring) {
            painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.3F / 4));
            painter.drawEllipse(circle.translated(0, 1.5).adjusted(-ring, -ring, ring, ring));
        }
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.3F));
        painter.drawEllipse(circle.translated(0, 1.5));
        painter.setBrush(paletteColor(i));
        painter.drawEllipse(circle);
        ChromeStyle::paintGlossOverlay(painter, circle);
        const bool selected = i == m_state.selected();
        // Half of this width is taken off each side below, so the thicker outline of the selected
        // swatch does not make it larger.
        const double width = selected ? 2.5 : 1.0;
        QPen ring(QColor::fromRgbF(1, 1, 1, selected ? 1.0F : 0.7F), width, Qt::SolidLine,
            Qt::FlatCap, Qt::MiterJoin);
        ring.setMiterLimit(10);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        // A stroke inside the circle's edge.
        painter.drawEllipse(circle.adjusted(width / 2, width / 2, -width / 2, -width / 2));
        painter.restore();
    }
}

void ColorFanView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The top-most swatch under the click, as drawn.
    for (int i = ColorFanArc::kSwatchCount - 1; i >= 0; --i) {
        // Tests the disc at its present size; a click between the swatches emits nothing.
        const double r = kSwatch / 2 * scaleOf(i);
        if (QLineF(swatchCenter(i), event->position()).length() <= r) {
            // At most one pick per press: where swatches overlap, the loop ends at the upper one.
            Q_EMIT picked(i);
            return;
        }
    }
}
