#pragma once

#include "common/Appearance.h"

#include <QColor>

#include <array>
#include <optional>

// The eight paper colours of a note, indexed by its colour index.
inline constexpr int kNotePaletteSize = 8;
// The one dark paper; a note showing it is drawn in the dark appearance.
inline constexpr int kDarkPaperIndex = 7;

const std::array<QColor, kNotePaletteSize>& notePalette();

// Every reader looks an index up this way: 0...7 give their row, anything
// else the default yellow, so no reader fails on a bad saved index.
int paletteIndex(int index);
QColor paletteColor(int index);

Appearance appearanceForColorIndex(int shownIndex);

// Which paper a note view shows: the page being revealed while a page turn
// runs, else the colour-fan preview, else the note's own colour.
int paperColorIndex(
    std::optional<int> pageTurnBeneathIndex, std::optional<int> previewColorIndex, int colorIndex);
