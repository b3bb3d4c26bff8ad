/*
 * Paints the close dot in layers, a well, a red bead while active and a white cross while hovered,
 * each over the last; HeaderDot supplies the hover and triggers the painting.
 */
#include "note_window/widgets/chrome/CloseDot.h"

#include "common/widgets/DimpleWell.h"
#include "common/widgets/WidgetAppearance.h"
#include "note_window/chrome/ChromeTexts.h"
#include "note_window/widgets/chrome/ChromeStyle.h"
#include "note_window/widgets/chrome/ChromeSymbols.h"

#include <QPainter>

CloseDot::CloseDot(QWidget* parent) : HeaderDot(parent)
{
    setLabel(ChromeTexts::closeDotTooltip());
}

void CloseDot::setActive(bool active)
{
    // An unchanged value costs no repaint.
    if (m_active == active) return;
    m_active = active;
    update();
}

void CloseDot::paintDot(QPainter& painter, const QRectF& well)
{
    DimpleWell::paint(painter, well, false, widgetAppearance(*this));
    if (m_active)
        ChromeStyle::paintDimpleBead(painter, well, QColor::fromRgbF(0.95F, 0.33F, 0.30F));
    if (isHovering())
        drawChromeSymbol(
            painter, ChromeSymbol::XMark, well, 6.5, QColor::fromRgbF(1, 1, 1, 0.9F), true);
}
