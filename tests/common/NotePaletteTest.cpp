/*
 * Covers the rules that turn a stored colour index into a paper and a light or dark appearance,
 * and the conversion between bottom-up window frames and Qt's top-down rectangles. An index
 * outside 0 to 7 falls back to row 0 wherever it is used.
 */
#include "common/NotePalette.h"
#include "common/ScreenCoordinates.h"

#include <gtest/gtest.h>

namespace {

TEST(NotePalette, IndexRuleFallsBackToYellow)
{
    // 7 is the last valid row and 8 the first beyond it. INT_MIN is included because negating it
    // overflows.
    const struct {
        int index;
        int row;
    } cases[]
        = { { 0, 0 }, { 3, 3 }, { 7, 7 }, { -1, 0 }, { 8, 0 }, { 1'000'000, 0 }, { INT_MIN, 0 } };
    for (const auto& c : cases) {
        EXPECT_EQ(paletteIndex(c.index), c.row) << c.index;
        EXPECT_EQ(paletteColor(c.index), notePalette()[static_cast<std::size_t>(c.row)]) << c.index;
    }
}

TEST(NotePalette, RowsAreTheEightPapers)
{
    EXPECT_EQ(notePalette()[0], QColor::fromRgbF(1.00F, 0.93F, 0.55F));
    EXPECT_EQ(notePalette()[4], QColor::fromRgbF(0.74F, 0.86F, 1.00F));
    EXPECT_EQ(notePalette()[7], QColor::fromRgbF(0.20F, 0.21F, 0.23F));
    for (const QColor& color : notePalette())
        EXPECT_EQ(color.alphaF(), 1.0F);
    // Only the last paper is dark.
    for (int i = 0; i < kNotePaletteSize; ++i)
        EXPECT_EQ(
            notePalette()[static_cast<std::size_t>(i)].lightnessF() < 0.5F, i == kDarkPaperIndex);
}

TEST(NotePalette, OnlyTheDarkPaperGivesTheDarkAppearance)
{
    // The range runs one past each end, so the fallback for -1 and 8 must give the light
    // appearance too.
    for (int i = -1; i <= 8; ++i)
        EXPECT_EQ(appearanceForColorIndex(i), i == 7 ? Appearance::Dark : Appearance::Light) << i;
}

TEST(NotePalette, PaperColourPrefersPageTurnThenPreview)
{
    // The source is picked first and range-checked afterwards: -4 beneath still wins over colour
    // 3, and then reads as 0.
    const struct {
        std::optional<int> beneath;
        std::optional<int> preview;
        int colorIndex;
        int expected;
    } cases[] = {
        { std::nullopt, std::nullopt, 2, 2 },
        { std::nullopt, 7, 2, 7 }, // the fan hovers the dark swatch
        { 5, 7, 2, 5 }, // a page turn wins over the preview
        { std::nullopt, 12, 2, 0 }, // a bad preview index reads as yellow
        { -4, std::nullopt, 3, 0 },
        { std::nullopt, std::nullopt, 9, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(paperColorIndex(c.beneath, c.preview, c.colorIndex), c.expected);
}

TEST(ScreenCoordinates, FlipsAboutThePrimaryScreenBottom)
{
    const QRectF frame(100, 50, 260, 220); // 50 pt above the bottom of a 900-pt screen
    // The new top is 900 - 50 - 220 = 630. The same sum undoes it: 900 - 630 - 220 = 50.
    const QRectF rect = qtRectFromFrame(frame, 900);
    EXPECT_EQ(rect, QRectF(100, 630, 260, 220));
    EXPECT_EQ(frameFromQtRect(rect, 900), frame);
}

} // namespace
