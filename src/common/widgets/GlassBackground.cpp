/*
 * Paints a rounded panel ground, light or dark by the widget's appearance. The setters store a
 * value and request a repaint; the paint event folds those values into a key and lets
 * CachedPainting reuse or draw the picture. maskImage() stands apart and yields a small black
 * rounded shape of the given radius.
 */
#include "common/widgets/GlassBackground.h"

#include "common/widgets/CachedPainting.h"
#include "common/widgets/WidgetAppearance.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

GlassBackground::GlassBackground(double cornerRadius, QWidget* parent)
    : QWidget(parent), m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlassBackground::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void GlassBackground::setTranslucent(bool translucent)
{
    // An unchanged value costs no repaint.
    if (m_translucent == translucent) return;
    m_translucent = translucent;
    update();
}

QImage GlassBackground::maskImage(double cornerRadius)
{
    const double r = std::max(0.0, cornerRadius);
    // The side holds two corners and at least one pixel between them: radius 12 gives 25, radius
    // 12.5 gives 26, and zero or a negative radius gives a single pixel.
    const int side = static_cast<int>(std::ceil(2 * r + 1));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, side, side), r, r);
    painter.fillPath(path, Qt::black);
    return image;
}

void GlassBackground::paintEvent(QPaintEvent* event)
{
    const bool dark = isDarkAppearance(widgetAppearance(*this));
    // Everything the drawing below depends on must be in this key, or a widget would be shown a
    // picture made for other settings; CachedPainting adds the size and pixel ratio itself. Radius
    // 12, dark and not translucent gives "glass/12/1/0".
    const QString key = QStringLiteral("glass/%1/%2/%3")
                            .arg(m_cornerRadius)
                            .arg(dark ? 1 : 0)
                            .arg(m_translucent ? 1 : 0);
    CachedPainting::paint(*this, *event, key, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        QColor fill = dark ? QColor(0x32, 0x33, 0x36) : QColor(0xf2, 0xf2, 0xf0);
        // Without a blur of what lies behind, only a nearly opaque ground
        // keeps the text of the window behind from being read through.
        fill.setAlphaF(m_translucent ? 0.97F : 1.0F);
        painter.fillPath(path, fill);
    });
}
