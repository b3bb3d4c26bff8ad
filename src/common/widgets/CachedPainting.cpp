/*
 * Supplies the cache key, the blank pixmap and the final copy for painting a widget through the
 * pixmap cache. Key and pixmap both take the widget's size and pixel ratio, so a change of either
 * leads to another entry.
 */
#include "common/widgets/CachedPainting.h"

#include <QPaintEvent>
#include <QWidget>

#include <cmath>

namespace CachedPainting {

QString pictureKey(const QWidget& widget, const QString& key)
{
    const QSize size = widget.size();
    if (size.isEmpty()) return {};
    return QStringLiteral("%1/%2x%3@%4")
        .arg(key)
        .arg(size.width())
        .arg(size.height())
        .arg(widget.devicePixelRatioF());
}

QPixmap blankPicture(const QWidget& widget)
{
    const QSize size = widget.size();
    const qreal ratio = widget.devicePixelRatioF();
    // Rounded up so that a fraction of a pixel is still covered: 101 wide at ratio 1.25 is 126.25,
    // hence 127 pixels.
    QPixmap picture(
        QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}

void copyExposed(QWidget& widget, const QPaintEvent& event, const QPixmap& picture)
{
    // The target is in widget units but the source in pixmap pixels: at ratio 2, an exposed x of
    // 10 reads from 20.
    const qreal ratio = picture.devicePixelRatio();
    QPainter painter(&widget);
    for (const QRect& exposed : event.region())
        painter.drawPixmap(exposed, picture,
            QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
}

} // namespace CachedPainting
