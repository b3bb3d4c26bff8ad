/*
 * Builds a palette for a light or dark appearance and reads the appearance back from a widget's
 * palette. The two directions must agree: paletteForAppearance pairs light text with a dark window
 * or the reverse, and widgetAppearance tests only which of the two is lighter.
 */
#include "common/widgets/WidgetAppearance.h"

#include <QWidget>

QPalette paletteForAppearance(Appearance appearance)
{
    QPalette palette;
    const bool dark = isDarkAppearance(appearance);
    const QColor window = dark ? QColor(0x2b, 0x2c, 0x2f) : QColor(0xec, 0xec, 0xec);
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(Qt::white));
    palette.setColor(QPalette::Button, window);
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(role, text);
    palette.setColor(QPalette::PlaceholderText, labelColor(appearance, 0.35));
    return palette;
}

Appearance widgetAppearance(const QWidget& widget)
{
    const QPalette& palette = widget.palette();
    // The comparison is strict, so a palette with text and window of equal lightness counts as
    // light.
    return palette.color(QPalette::WindowText).lightness()
            > palette.color(QPalette::Window).lightness()
        ? Appearance::Dark
        : Appearance::Light;
}

QColor labelColor(Appearance appearance, double opacity)
{
    QColor color = isDarkAppearance(appearance) ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}
