#include "app/ScreenGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenGeometryTest, FlipsAroundTheBottomOfTheMainScreen)
{
    // A 1920 x 1080 main screen with a 27-px panel on top, and a taller
    // screen to its right whose top lines up with it.
    const ScreenGeometry geometry({ QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024) },
        { QRect(0, 27, 1920, 1053), QRect(1920, 0, 1280, 1024) }, 0);
    ASSERT_EQ(geometry.screens().size(), 2);
    EXPECT_EQ(geometry.mainVisibleFrame(), QRectF(0, 0, 1920, 1053));
    EXPECT_EQ(geometry.screens()[1].frame, QRectF(1920, 56, 1280, 1024));

    // A note 32 pt under the top of the visible frame sits 32 px under the panel.
    const QRectF yUp(100, 1053 - 220 - 32, 260, 220);
    EXPECT_EQ(geometry.toQt(yUp), QRectF(100, 27 + 32, 260, 220));
    EXPECT_EQ(geometry.fromQt(geometry.toQt(yUp)), yUp);
}

TEST(ScreenGeometryTest, FindsTheScreenAWindowOverlapsMost)
{
    const ScreenGeometry geometry({ QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800) },
        { QRect(0, 0, 1000, 780), QRect(1000, 30, 1000, 770) }, 1);
    EXPECT_EQ(
        geometry.visibleFrameOfScreenFor(QRectF(900, 100, 300, 200)), QRectF(1000, 0, 1000, 770));
    EXPECT_EQ(
        geometry.visibleFrameOfScreenFor(QRectF(850, 100, 300, 200)), QRectF(0, 20, 1000, 780));
    EXPECT_EQ(geometry.visibleFrameOfScreenFor(QRectF(5000, 100, 300, 200)), std::nullopt);
    EXPECT_EQ(geometry.mainVisibleFrame(), QRectF(1000, 0, 1000, 770));
}

TEST(ScreenGeometryTest, WithoutScreensUsesTheStandInFrame)
{
    const ScreenGeometry none;
    EXPECT_EQ(none.mainVisibleFrame(), QRectF(0, 0, 1440, 900));
    EXPECT_FALSE(none.mainScreen().has_value());
    EXPECT_EQ(none.toQt(QRectF(0, 0, 100, 100)), QRectF(0, 800, 100, 100));
    const ScreenGeometry noPrimary({ QRect(0, 0, 800, 600) }, { QRect(0, 0, 800, 600) }, -1);
    EXPECT_EQ(noPrimary.mainVisibleFrame(), QRectF(0, 0, 1440, 900));
}

} // namespace
