#include "common/ProgramIcon.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

class ProgramIconTest : public ::testing::TestWithParam<int> { };

// A paper sheet with the glyph in ink on it, inside a clear margin: not the
// black tray glyph drawn edge to edge.
TEST_P(ProgramIconTest, InkOnPaperInsideAClearMargin)
{
    const int side = GetParam();
    const QImage icon = ProgramIcon::image(side);
    ASSERT_EQ(icon.size(), QSize(side, side));
    const int margin = ProgramIcon::margin(side);
    ASSERT_GE(margin, 1);
    int marginInk = 0;
    int ink = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inMargin
                = x < margin || y < margin || x >= side - margin || y >= side - margin;
            const QColor pixel = QColor::fromRgba(icon.pixel(x, y));
            if (inMargin) marginInk += pixel.alpha() > 0;
            if (!inMargin && pixel.alpha() == 255 && pixel.lightness() < 110) ++ink;
        }
    }
    EXPECT_EQ(marginInk, 0);
    EXPECT_GT(ink, side * side / 40) << "the glyph was not drawn";
    // Left of the glyph, halfway down: the default yellow paper, opaque.
    const QColor paper = QColor::fromRgba(icon.pixel(int(side * 0.16), side / 2));
    EXPECT_EQ(paper.alpha(), 255);
    EXPECT_GT(paper.red(), 220);
    EXPECT_GT(paper.green(), 200);
    EXPECT_LT(paper.blue(), 180);
}

INSTANTIATE_TEST_SUITE_P(ThemeSizes, ProgramIconTest, ::testing::Values(16, 48, 256));

TEST(ProgramIcon, SharpOnScaledScreens)
{
    const QImage twice = ProgramIcon::image(64, 2.0);
    EXPECT_EQ(twice.size(), QSize(128, 128));
    EXPECT_EQ(twice.devicePixelRatio(), 2.0);
}

} // namespace
