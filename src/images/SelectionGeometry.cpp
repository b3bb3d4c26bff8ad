#include "images/SelectionGeometry.h"

#include <algorithm>
#include <cmath>

namespace SelectionGeometry {

QRect integralSelection(QPointF a, QPointF b)
{
    const int left = int(std::floor(std::min(a.x(), b.x())));
    const int top = int(std::floor(std::min(a.y(), b.y())));
    const int right = int(std::ceil(std::max(a.x(), b.x())));
    const int bottom = int(std::ceil(std::max(a.y(), b.y())));
    return QRect(left, top, right - left, bottom - top);
}

bool isLargeEnough(const QRect& selection)
{
    return selection.width() >= kMinimumSide && selection.height() >= kMinimumSide;
}

QPointF reach(QPointF point, const QSizeF& viewSize)
{
    const auto edge
        = [](double at, double size) { return at >= size - 1 && at < size ? size : at; };
    return QPointF(edge(point.x(), viewSize.width()), edge(point.y(), viewSize.height()));
}

QString sizeLabel(const QRect& selection)
{
    return QString::number(selection.width()) + QStringLiteral(" \u00D7 ")
        + QString::number(selection.height());
}

QPointF sizeBadgeOrigin(const QRect& selection, double badgeHeight, double viewHeight)
{
    // The badge's lower edge sits 24 below the selection's lower edge, but
    // at least 4 above the bottom of the view.
    const double selectionBottom = selection.y() + selection.height();
    const double badgeBottom = std::min(viewHeight - 4, selectionBottom + 24);
    return QPointF(selection.x(), badgeBottom - badgeHeight);
}

QPointF hintBadgeOrigin(const QSizeF& badgeSize, const QSizeF& viewSize)
{
    // The badge's lower edge is on the view's middle line.
    return QPointF(
        viewSize.width() / 2 - badgeSize.width() / 2, viewSize.height() / 2 - badgeSize.height());
}

} // namespace SelectionGeometry
