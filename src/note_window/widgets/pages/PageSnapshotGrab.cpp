#include "note_window/widgets/pages/PageSnapshotGrab.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

PageSnapshot grabPageSnapshot(QWidget& area, const QWidget& window)
{
    const qreal ratio = area.devicePixelRatioF();
    QImage image(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // QWidget::grab paints the window background under the root; the
        // children alone leave the paper to whoever draws the snapshot.
        QPainter painter(&image);
        area.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return PageSnapshot { image, QRectF(area.mapTo(&window, QPoint(0, 0)), QSizeF(area.size())) };
}
