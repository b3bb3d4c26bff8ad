/*
 * Draws one of four small symbols as stroked lines and leaves clicks and keys to QAbstractButton.
 * The setters store what they are given and ask for a repaint; paintEvent then builds the path for
 * the current symbol from scratch. The stored opacity fades the symbol alone and does not affect
 * whether the button can be clicked.
 */
#include "note_window/widgets/chrome/SymbolButton.h"

#include "common/widgets/WidgetAppearance.h"
#include "note_window/widgets/chrome/ChromeStyle.h"

#include <QPainter>
#include <QPainterPath>

SymbolButton::SymbolButton(Symbol symbol, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setFixedSize(18, 16);
    setCursor(Qt::ArrowCursor);
    // Reached by Tab, never by a click, which leaves the editor its focus.
    setFocusPolicy(Qt::TabFocus);
}

void SymbolButton::setSymbol(Symbol symbol)
{
    m_symbol = symbol;
    update();
}

void SymbolButton::setLabel(const QString& label)
{
    setToolTip(label);
    setAccessibleName(label);
}

void SymbolButton::setTint(std::optional<QColor> tint)
{
    // An empty tint brings back the label colour, chosen anew at each paint.
    m_tint = tint;
    update();
}

void SymbolButton::setDrawnOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted before the opacity is set, so keyboard focus stays visible even on a faded symbol.
    if (hasFocus())
        ChromeStyle::paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 4,
            palette().color(QPalette::Highlight));
    painter.setOpacity(m_opacity);
    const QColor ink = m_tint.value_or(labelColor(widgetAppearance(*this), 0.7));
    // Symbols of about 9.5 pt, bold strokes.
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    // Coordinates are relative to the button's centre, with y growing downwards. In the 18 x 16
    // frame the left chevron's tip at (-2, 0) lands on (7, 8) and its ends on (10.5, 4.5) and
    // (10.5, 11.5).
    switch (m_symbol) {
    case Symbol::ChevronLeft:
        path.moveTo(1.5, -3.5);
        path.lineTo(-2, 0);
        path.lineTo(1.5, 3.5);
        break;
    case Symbol::ChevronRight:
        path.moveTo(-1.5, -3.5);
        path.lineTo(2, 0);
        path.lineTo(-1.5, 3.5);
        break;
    case Symbol::Plus:
        path.moveTo(-3.5, 0);
        path.lineTo(3.5, 0);
        path.moveTo(0, -3.5);
        path.lineTo(0, 3.5);
        break;
    case Symbol::Trash:
        path.moveTo(-4, -2.5);
        path.lineTo(4, -2.5);
        path.moveTo(-1.5, -2.5);
        path.lineTo(-1.5, -4);
        path.lineTo(1.5, -4);
        path.lineTo(1.5, -2.5);
        // The can's sides and bottom; its top is left open because the lid line at -2.5 already
        // closes it.
        path.moveTo(-3, -2.5);
        path.lineTo(-2.4, 4);
        path.lineTo(2.4, 4);
        path.lineTo(3, -2.5);
        pen.setWidthF(1.3);
        // The painter holds a copy of the pen, so the thinner width takes effect only when it is
        // set again.
        painter.setPen(pen);
        break;
    }
    painter.drawPath(path);
}
