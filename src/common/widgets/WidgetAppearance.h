#pragma once

#include "common/Appearance.h"

#include <QColor>
#include <QPalette>

class QWidget;

// Windows carry their appearance in their palette: a note panel sets the
// dark palette for the dark paper, and every view below it reads it back.
QPalette paletteForAppearance(Appearance appearance);
Appearance widgetAppearance(const QWidget& widget);

// The primary label colour of an appearance at `opacity`.
QColor labelColor(Appearance appearance, double opacity = 1.0);
