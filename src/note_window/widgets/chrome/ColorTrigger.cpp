/*
 * Paints the note palette as a colour wheel under a well's shading, and turns the pointer's entry
 * into an ordinary click, so listeners need only the button's clicked signal.
 */
#include "note_window/widgets/chrome/ColorTrigger.h"

#include "common/NotePalette.h"
#include "common/widgets/DimpleWell.h"
#include "common/widgets/WidgetAppearance.h"
#include "note_window/chrome/ChromeTexts.h"

#include <QConicalGradient>
#include <QPainter>

namespace {

// Palette colours made more saturated and darker, as the wheel shows them.
QColor wheelColor(const QColor& paper)
{
    // A grey has hue -1, which is raised to 0. Saturation 0.3 becomes 0.51, and 0.7 would become
    // 1.19 but stops at 1.
    float h = 0;
    float s = 0;
    float v = 0;
    paper.getHsvF(&h, &s, &v);
    return QColor::fromHsvF(std::max(h, 0.0F), std::min(1.0F, s * 1.7F), std::max(0.0F, v - 0.12F));
}

} // namespace

ColorTrigger::ColorTrigger(QWidget* parent) : HeaderDot(parent)
{
    setLabel(ChromeTexts::colorTriggerTooltip());
}

void ColorTrigger::paintDot(QPainter& painter, const QRectF& well)
{
    // Clockwise from three o'clock through the eight papers and back.
    QConicalGradient wheel(well.center(), 0);
    // One stop more than there are colours: the first at 1 and the last at 0 share colour 0, which
    // closes the ring without a seam.
    for (int i = 0; i <= kNotePaletteSize; ++i) {
        const double position = 1.0 - static_cast<double>(i) / kNotePaletteSize;
        wheel.setColorAt(
            std::clamp(position, 0.0, 1.0), wheelColor(paletteColor(i % kNotePaletteSize)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(wheel);
    painter.drawEllipse(well);
    DimpleWell::paint(painter, well, true, widgetAppearance(*this));
}

void ColorTrigger::hoverChanged()
{
    // Also called when the pointer leaves, which must not click.
    if (isHovering()) click();
}
