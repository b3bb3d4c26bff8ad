/*
 * Draws a faint crossed-out eye in a fixed 16 x 16 square, with a tooltip to explain it.
 */
#include "note_window/widgets/chrome/PrivacyBadge.h"

#include "common/widgets/WidgetAppearance.h"
#include "note_window/chrome/ChromeTexts.h"
#include "note_window/widgets/chrome/ChromeSymbols.h"

#include <QPainter>

PrivacyBadge::PrivacyBadge(QWidget* parent) : QWidget(parent)
{
    setFixedSize(16, 16);
    setToolTip(ChromeTexts::privacyBadgeTooltip());
}

void PrivacyBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is looked up at each paint, so a repaint after an appearance change picks up the
    // new one.
    drawChromeSymbol(painter, ChromeSymbol::EyeSlash, QRectF(rect()), 10.5,
        labelColor(widgetAppearance(*this), 0.4));
}
