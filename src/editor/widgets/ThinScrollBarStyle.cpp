/*
 * Draws slim scroll bars that show just a rounded, translucent handle, leaving other controls to a
 * base style. The size overrides fix how thick a bar is, and subControlRect() divides its length
 * into the handle and the page areas on either side. Painting asks subControlRect() for the
 * handle, so what is drawn matches the geometry reported to the widget. One instance, created on
 * first use, is shared through the application object.
 */
#include "editor/widgets/ThinScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

constexpr int kWidth = 6;
// Room kept free above and below the handle's track.
constexpr int kEndMargin = 2;
constexpr int kHandleMinLength = 24;
constexpr qreal kHandleRadius = 3;

} // namespace

// Passing the style's name makes the proxy create a base instance of its own; passing the
// application's style object would take ownership of it.
ThinScrollBarStyle::ThinScrollBarStyle(QObject* parent) : QProxyStyle(QApplication::style()->name())
{
    setParent(parent);
}

// Needs a live application object, which is both where the instance is looked up and its parent.
ThinScrollBarStyle& ThinScrollBarStyle::shared()
{
    // Owned by the application rather than by any note, so every editor's
    // scroller shares it and it outlives them all.
    QCoreApplication* const app = QCoreApplication::instance();
    if (auto* style = app->findChild<ThinScrollBarStyle*>(QString(), Qt::FindDirectChildrenOnly))
        return *style;
    return *new ThinScrollBarStyle(app);
}

QColor ThinScrollBarStyle::handleColor(const QColor& ink)
{
    QColor handle = ink;
    // Replaces the ink's own alpha rather than scaling it.
    handle.setAlphaF(0.25f);
    return handle;
}

int ThinScrollBarStyle::pixelMetric(
    PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: return kWidth;
    case PM_ScrollBarSliderMin: return kHandleMinLength;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize ThinScrollBarStyle::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    // Returned as it came, so the base style cannot enlarge the bar.
    if (type == CT_ScrollBar) return size;
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

// For a bar 204 long, the groove is 200. With values 0 to 300 and a page step of 100, the handle
// is 100 * 200 / 400 = 50 long, leaving 150 to travel; position 150 puts it 75 into the groove.
QRect ThinScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
    SubControl subControl, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect groove = horizontal ? bar->rect.adjusted(kEndMargin, 0, -kEndMargin, 0)
                                    : bar->rect.adjusted(0, kEndMargin, 0, -kEndMargin);
    const int length = horizontal ? groove.width() : groove.height();
    int handleLength = length;
    if (bar->maximum != bar->minimum) {
        // Widened before subtracting, as the span between two ints can overflow an int.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        handleLength = int(qint64(bar->pageStep) * length / (range + bar->pageStep));
        if (handleLength < kHandleMinLength || range > INT_MAX / 2) handleLength = kHandleMinLength;
        // In a groove shorter than the minimum the handle fills it, so the travel left is never
        // negative.
        handleLength = std::min(handleLength, length);
    }
    const int handleStart = sliderPositionFromValue(
        bar->minimum, bar->maximum, bar->sliderPosition, length - handleLength, bar->upsideDown);
    const QRect handle = horizontal
        ? QRect(groove.left() + handleStart, groove.top(), handleLength, groove.height())
        : QRect(groove.left(), groove.top() + handleStart, groove.width(), handleLength);
    QRect rect;
    switch (subControl) {
    case SC_ScrollBarGroove: rect = groove; break;
    case SC_ScrollBarSlider: rect = handle; break;
    // QRect corners are inclusive, hence the one-pixel steps; with the handle at the groove's
    // start this area is empty.
    case SC_ScrollBarSubPage:
        rect = horizontal ? QRect(groove.topLeft(), QPoint(handle.left() - 1, groove.bottom()))
                          : QRect(groove.topLeft(), QPoint(groove.right(), handle.top() - 1));
        break;
    case SC_ScrollBarAddPage:
        rect = horizontal ? QRect(QPoint(handle.right() + 1, groove.top()), groove.bottomRight())
                          : QRect(QPoint(groove.left(), handle.bottom() + 1), groove.bottomRight());
        break;
    default: break; // No arrows.
    }
    // The rectangles above assume left to right; this mirrors them within the bar for
    // right-to-left layouts.
    return visualRect(bar->direction, bar->rect, rect);
}

void ThinScrollBarStyle::drawComplexControl(ComplexControl control,
    const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // A bar with nothing to scroll keeps only its room.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (bar && bar->minimum == bar->maximum) return;
    const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
    if (handle.isEmpty()) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(handlePath(handle), handleColor(option->palette.color(QPalette::Text)));
    painter->restore();
}

QPainterPath ThinScrollBarStyle::handlePath(const QRect& handle)
{
    const QRectF r(handle);
    // Capped at half the shorter side: a handle 6 wide gets fully round ends, one 4 wide a radius
    // of 2.
    const qreal radius = std::min({ kHandleRadius, r.width() / 2, r.height() / 2 });
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}
