#pragma once

#include <QString>

#include <functional>

class QPaintEvent;
class QPainter;
class QWidget;

// Draws a widget's picture once per look (the key names everything it
// depends on besides the widget's size) into a pixmap in Qt's pixmap cache,
// shared by every widget with the same look, and then copies only the
// exposed area. For backgrounds redrawn under every small change above them.
namespace CachedPainting {

void paint(QWidget& widget, const QPaintEvent& event, const QString& key,
    const std::function<void(QPainter&)>& draw);

} // namespace CachedPainting
