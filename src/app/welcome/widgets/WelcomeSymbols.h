#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The tour's symbols, drawn in the program's own line style.
enum class WelcomeSymbol {
    Timer,
    ChevronUp,
    Scissors,
    Terminal,
    Power,
    HalfCircle,
    DashedRect,
    Wifi,
    Battery,
    Search,
    CheckCircle,
};

// Draws `symbol` centred in `rect` at a nominal size of `points`; `heavy`
// thickens the strokes.
void drawWelcomeSymbol(QPainter& painter, WelcomeSymbol symbol, const QRectF& rect, double points,
    const QColor& color, bool heavy = false);
