#pragma once

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

class QPaintEvent;
class QWidget;

// Draws a widget's picture once per look (the key names everything it
// depends on besides the widget's size) into a pixmap in Qt's pixmap cache,
// shared by every widget with the same look, and then copies only the
// exposed area. For backgrounds redrawn under every small change above them.
namespace CachedPainting {

// The cache key of `key` at the widget's size and pixel ratio; empty while
// the widget has no area.
QString pictureKey(const QWidget& widget, const QString& key);
// A transparent pixmap covering the widget at its pixel ratio.
QPixmap blankPicture(const QWidget& widget);
void copyExposed(QWidget& widget, const QPaintEvent& event, const QPixmap& picture);

// `draw(QPainter&)` paints the picture when the cache does not hold it.
template <typename Draw>
void paint(QWidget& widget, const QPaintEvent& event, const QString& key, const Draw& draw)
{
    const QString fullKey = pictureKey(widget, key);
    if (fullKey.isEmpty()) return;
    QPixmap picture;
    if (!QPixmapCache::find(fullKey, &picture)) {
        picture = blankPicture(widget);
        QPainter painter(&picture);
        draw(painter);
        painter.end();
        QPixmapCache::insert(fullKey, picture);
    }
    copyExposed(widget, event, picture);
}

} // namespace CachedPainting
