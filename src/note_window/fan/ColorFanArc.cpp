#include "note_window/fan/ColorFanArc.h"

#include <QLineF>

#include <cmath>
#include <numbers>

QPointF ColorFanArc::point(int swatch, int count) const
{
    const double t = count < 2 ? 0.0 : double(swatch) / double(count - 1);
    const double angle
        = (startDegrees + (endDegrees - startDegrees) * t) * std::numbers::pi / 180.0;
    return { std::cos(angle) * radius, std::sin(angle) * radius };
}

QPointF ColorFanArc::center(const QRectF& noteFrame)
{
    return { noteFrame.right() - kCenterInset.x(), noteFrame.bottom() - kCenterInset.y() };
}

ColorFanArc ColorFanArc::choose(QPointF center, const std::optional<QRectF>& visibleFrame)
{
    if (!visibleFrame) return aboveRight();
    // y up: the frame's bottom() is its top edge on screen.
    const double above = visibleFrame->bottom() - center.y();
    const double right = visibleFrame->right() - center.x();
    return (above >= kRoomNeeded && right >= kRoomNeeded) ? aboveRight() : belowLeft();
}

bool ColorFanArc::reaches(QPointF center, QPointF pointer) const
{
    return QLineF(center, pointer).length() <= radius + kReach;
}

std::optional<int> ColorFanArc::hit(QPointF center, QPointF pointer, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (QLineF(center + point(i, count), pointer).length() <= kHitRadius) return i;
    }
    return std::nullopt;
}
