/*
 * Maps colour indexes to papers and picks the one to show. Lookups pass through paletteIndex(), so
 * the array is not read out of range.
 */
#include "common/NotePalette.h"

const std::array<QColor, kNotePaletteSize>& notePalette()
{
    // The row order is the meaning of a saved index; dark must stay at kDarkPaperIndex.
    static const std::array<QColor, kNotePaletteSize> palette {
        QColor::fromRgbF(1.00F, 0.93F, 0.55F), // yellow
        QColor::fromRgbF(1.00F, 0.80F, 0.62F), // orange
        QColor::fromRgbF(1.00F, 0.76F, 0.80F), // pink
        QColor::fromRgbF(0.85F, 0.79F, 1.00F), // lavender
        QColor::fromRgbF(0.74F, 0.86F, 1.00F), // blue
        QColor::fromRgbF(0.75F, 0.94F, 0.80F), // green
        QColor::fromRgbF(0.90F, 0.90F, 0.90F), // grey
        QColor::fromRgbF(0.20F, 0.21F, 0.23F), // dark
    };
    return palette;
}

int paletteIndex(int index)
{
    return index >= 0 && index < kNotePaletteSize ? index : 0;
}

QColor paletteColor(int index)
{
    return notePalette()[static_cast<std::size_t>(paletteIndex(index))];
}

Appearance appearanceForColorIndex(int shownIndex)
{
    // An index out of range counts as light, which agrees with its yellow fallback.
    return shownIndex == kDarkPaperIndex ? Appearance::Dark : Appearance::Light;
}

int paperColorIndex(
    std::optional<int> pageTurnBeneathIndex, std::optional<int> previewColorIndex, int colorIndex)
{
    if (pageTurnBeneathIndex) return paletteIndex(*pageTurnBeneathIndex);
    // The choice comes before the range check: a preview of 9 over colour 3 shows 0, not 3.
    return paletteIndex(previewColorIndex.value_or(colorIndex));
}
