/*
 * Paints a well with a chevron that points down while collapsed and up while expanded, and keeps
 * the tooltip in step with that state.
 */
#include "note_window/widgets/chrome/CollapseDot.h"

#include "common/widgets/DimpleWell.h"
#include "common/widgets/WidgetAppearance.h"
#include "note_window/chrome/ChromeTexts.h"
#include "note_window/widgets/chrome/ChromeStyle.h"
#include "note_window/widgets/chrome/ChromeSymbols.h"

#include <QPainter>

CollapseDot::CollapseDot(QWidget* parent) : HeaderDot(parent)
{
    // Set here as well, since setCollapsed(false) on a new dot returns early and would leave it
    // unlabelled.
    setLabel(ChromeTexts::collapseDotTooltip(m_collapsed));
}

void CollapseDot::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed) return;
    m_collapsed = collapsed;
    setLabel(ChromeTexts::collapseDotTooltip(collapsed));
    update();
}

void CollapseDot::paintDot(QPainter& painter, const QRectF& well)
{
    const Appearance appearance = widgetAppearance(*this);
    DimpleWell::paint(painter, well, false, appearance);
    drawChromeSymbol(painter, m_collapsed ? ChromeSymbol::ChevronDown : ChromeSymbol::ChevronUp,
        well.translated(0, m_collapsed ? 0.5 : 0), 7, ChromeStyle::chromeInkColor(appearance),
        true);
}
