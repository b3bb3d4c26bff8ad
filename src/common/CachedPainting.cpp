/*
 * Looks the picture up by look, size and pixel ratio, draws it on a miss, then copies the exposed
 * rectangles to the widget.
 */
#include "common/CachedPainting.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

#include <cmath>

namespace CachedPainting {

void paint(QWidget& widget, const QPaintEvent& event, const QString& key,
    const std::function<void(QPainter&)>& draw)
{
    const QSize size = widget.size();
    if (size.isEmpty()) return;
    const qreal ratio = widget.devicePixelRatioF();
    // A key "paper" on a 200 by 100 widget at ratio 2 becomes "paper/200x100@2".
    const QString fullKey
        = QStringLiteral("%1/%2x%3@%4").arg(key).arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap picture;
    if (!QPixmapCache::find(fullKey, &picture)) {
        // Rounded up so the edge is not cut: 101 points at ratio 1.5 need 152 pixels.
        picture = QPixmap(
            QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        draw(painter);
        painter.end();
        QPixmapCache::insert(fullKey, picture);
    }
    QPainter painter(&widget);
    // The source rectangle is in the pixmap's pixels, the target in widget points.
    for (const QRect& exposed : event.region())
        painter.drawPixmap(exposed, picture,
            QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
}

} // namespace CachedPainting
