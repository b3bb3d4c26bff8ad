/*
 * Paints a well with a rounded letter A in the chrome's ink colour; the dot has no state of its
 * own, so lookState() keeps its default and only hover and appearance tell its looks apart.
 */
#include "note_window/widgets/chrome/FormatDot.h"

#include "common/widgets/DimpleWell.h"
#include "common/widgets/WidgetAppearance.h"
#include "note_window/chrome/ChromeTexts.h"
#include "note_window/widgets/chrome/ChromeStyle.h"

#include <QPainter>

FormatDot::FormatDot(QWidget* parent) : HeaderDot(parent)
{
    setLabel(ChromeTexts::formatDotTooltip());
}

void FormatDot::paintDot(QPainter& painter, const QRectF& well)
{
    const Appearance appearance = widgetAppearance(*this);
    DimpleWell::paint(painter, well, false, appearance);
    painter.setPen(ChromeStyle::chromeInkColor(appearance));
    painter.setFont(ChromeStyle::systemFont(9, QFont::Black, true));
    painter.drawText(well.translated(0, 0.5), Qt::AlignCenter, QStringLiteral("A"));
}
