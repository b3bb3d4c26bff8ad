#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The chrome's symbols, drawn with the painter so no icon set is needed.
enum class ChromeSymbol {
    XMark,
    ChevronUp,
    ChevronDown,
    Timer,
    EyeSlash,
    AppBadge,
    Bold,
    Italic,
    Strikethrough,
    Checklist,
    ListBullet,
    Photo,
    LockFill,
    Key, // stands for the password on the Unlock button
};

// Draws `symbol` centred in `rect` at a nominal size of `points`; `heavy`
// thickens the strokes.
void drawChromeSymbol(QPainter& painter, ChromeSymbol symbol, const QRectF& rect, double points,
    const QColor& color, bool heavy = false);
