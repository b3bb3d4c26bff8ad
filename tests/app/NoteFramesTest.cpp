/*
 * Pins down the arithmetic that places notes: new, text, torn off and duplicated ones, and those
 * brought back onto a screen. All frames are y-up, so moving down means a smaller y and a note's
 * top edge is y plus height. Most tests are tables of an input frame and the exact frame expected
 * for it.
 */
#include "app/NoteFrames.h"

#include "app/ScreenGeometry.h"

#include <gtest/gtest.h>

using namespace NoteFrames;

namespace {

const QRectF kScreen(0, 0, 1440, 900);

// The first note has x = 1440 - 260 - 32 = 1148 and y = 900 - 220 - 32 = 648. Each open note
// shifts the next by 28 left and 28 down, and the shift depends on the count modulo 8.
TEST(NoteFramesTest, NewNotesCascadeFromTheTopRightAndRepeatEveryEight)
{
    struct Case {
        int open;
        QRectF expected;
    };
    const Case cases[] = {
        { 0, { 1148, 648, 260, 220 } }, // 32 pt in from the top right corner
        { 1, { 1120, 620, 260, 220 } },
        { 3, { 1064, 564, 260, 220 } }, // 84 pt further left and down
        { 7, { 952, 452, 260, 220 } },
        { 8, { 1148, 648, 260, 220 } }, // the ninth note lands on the first
        { 9, { 1120, 620, 260, 220 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(newNoteFrame(kScreen, c.open), c.expected) << c.open;

    // The larger welcome note keeps the same 32 point margins: 1440 - 300 - 32 = 1108 and 900 -
    // 260 - 32 = 608.
    EXPECT_EQ(welcomeNoteFrame(kScreen, 0), QRectF(1108, 608, 300, 260));
    // A visible frame that does not start at the origin.
    EXPECT_EQ(newNoteFrame(QRectF(1440, 100, 1000, 700), 0), QRectF(2148, 548, 260, 220));
}

TEST(NoteFramesTest, TextNoteHeightFollowsItsNonEmptyLines)
{
    struct Case {
        QString text;
        int lines;
        double height;
    };
    // The height is 80 plus 24 per non-empty line, kept between 150 and 380. Eight lines give 272
    // and twelve give 368; thirteen would give 392 and are cut to 380. The separators include a
    // lone carriage return, vertical tab, form feed and the Unicode line breaks, and a CR LF pair
    // adds no line of its own.
    const Case cases[] = {
        { u""_qs, 0, 150 },
        { u"one\n\ntwo"_qs, 2, 150 },
        { u"   "_qs, 1, 150 }, // a line of spaces counts
        { u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"_qs, 12, 368 },
        { u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13"_qs, 13, 380 },
        { u"a\rb\r\nc\x0b"
          u"d\x0c"
          u"e\u0085f\u2028g\u2029h"_qs,
            8, 272 },
        { u"\r\n\r\n\n"_qs, 0, 150 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nonEmptyLineCount(c.text), c.lines) << c.text.toStdString();
        EXPECT_EQ(textNoteHeight(c.text), c.height) << c.text.toStdString();
    }
    // Counting stops where asked; a long text is as tall as 13 lines.
    EXPECT_EQ(nonEmptyLineCount(u"a\n\nb\nc\nd"_qs, 3), 3);
    // With fewer lines than the limit, the result is the real count.
    EXPECT_EQ(nonEmptyLineCount(u"a\n\nb"_qs, 3), 2);
    QString manyLines;
    for (int i = 0; i < 1000; ++i)
        manyLines += u"line\n"_qs;
    EXPECT_EQ(textNoteHeight(manyLines), 380);
    // The top edge follows the cascade and the height is taken off below it: 900 - 32 - 28 - 150 =
    // 690.
    EXPECT_EQ(textNoteFrame(kScreen, 1, u"a\nb"_qs), QRectF(1120, 690, 260, 150));
}

// A torn off page is 0.85 times its source, at least 200 wide and at most 360 high. It goes 18
// points to the right, with its top 24 below the source's top: 100 + 260 + 18 = 378 and 620 - 24 -
// 187 = 409. Without room on the right it goes left, at 1180 - 18 - 221 = 941, and the result is
// then held inside the visible frame.
TEST(NoteFramesTest, TornOffPagesGoBesideTheSourceAndStayOnScreen)
{
    struct Case {
        const char* what;
        QRectF source;
        QRectF visible;
        QRectF expected;
    };
    const Case cases[] = {
        { "right of a 260 x 220 note", { 100, 400, 260, 220 }, kScreen, { 378, 409, 221, 187 } },
        { "200 x 500 note", { 100, 300, 200, 500 }, kScreen, { 318, 416, 200, 360 } },
        { "no room on the right", { 1180, 400, 260, 220 }, kScreen, { 941, 409, 221, 187 } },
        { "no room on either side", { 100, 400, 1340, 220 }, kScreen, { 0, 409, 1139, 187 } },
        { "kept below the top", { 100, 800, 260, 220 }, kScreen, { 378, 713, 221, 187 } },
        { "kept above the bottom", { 100, -300, 260, 220 }, kScreen, { 378, 0, 221, 187 } },
        { "taller than the screen: the top wins", { 100, 0, 260, 500 }, { 0, 0, 1440, 300 },
            { 378, -60, 221, 360 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tearOffFrame(c.source, c.visible), c.expected) << c.what;
}

TEST(NoteFramesTest, DuplicatesMoveRightAndDownUnlessThatLeavesTheScreen)
{
    const QRectF source(100, 400, 260, 220);
    EXPECT_EQ(duplicateFrame(source, kScreen), QRectF(128, 372, 260, 220));
    // Moving down would give y = -18, below the screen, so y stays at 10 while x still moves.
    const QRectF nearBottom(100, 10, 260, 220);
    EXPECT_EQ(duplicateFrame(nearBottom, kScreen), QRectF(128, 10, 260, 220));
    // Exactly at the bottom edge still moves down.
    EXPECT_EQ(duplicateFrame(QRectF(100, 28, 260, 220), kScreen), QRectF(128, 0, 260, 220));
    // With no screen to compare against, the full shift applies even when it goes below zero.
    EXPECT_EQ(duplicateFrame(nearBottom, std::nullopt), QRectF(128, -18, 260, 220));
}

// A frame is kept if its core, the part left after trimming the edges, overlaps a screen. Trimming
// takes a third of a small frame: 60 wide at x = -40 has its core from -20 to 0, which only
// touches the screen and does not count.
TEST(NoteFramesTest, OnScreenFrameKeepsFramesWhoseCoreMeetsAScreen)
{
    const QList<QRectF> screens { kScreen, QRectF(1440, 0, 1280, 1024) };
    struct Case {
        const char* what;
        QRectF frame;
        bool kept;
    };
    const Case cases[] = {
        { "inside", { 100, 100, 260, 220 }, true },
        { "on the second screen", { 2000, 500, 260, 220 }, true },
        { "hanging off the bottom", { 100, -150, 260, 220 }, true },
        { "only 30 pt on screen", { -230, 300, 260, 220 }, false },
        { "50 pt on screen", { -210, 300, 260, 220 }, true },
        { "small frame: thirds", { -30, 300, 60, 60 }, true },
        { "small frame: core off", { -40, 300, 60, 60 }, false },
        { "far away", { 5000, 5000, 300, 200 }, false },
    };
    for (const Case& c : cases) {
        const QRectF result = onScreenFrame(c.frame, screens, kScreen);
        if (c.kept) {
            EXPECT_EQ(result, c.frame) << c.what;
        } else {
            // A rejected frame keeps its size and goes to the top right corner of the main screen,
            // 32 points in.
            EXPECT_EQ(result,
                QRectF(1440 - c.frame.width() - 32, 900 - c.frame.height() - 32, c.frame.width(),
                    c.frame.height()))
                << c.what;
        }
    }
    // A 300 x 200 frame on a screen that is gone goes to the main screen.
    EXPECT_EQ(onScreenFrame(QRectF(2000, 100, 300, 200), { kScreen }, kScreen),
        QRectF(1108, 668, 300, 200));
    // An empty screen list rejects every frame, even one that would lie on the main screen.
    EXPECT_EQ(onScreenFrame(QRectF(100, 100, 300, 200), {}, kScreen), QRectF(1108, 668, 300, 200));
}

// Unlike the test above, which accepts a frame partly off the screen, this one moves it fully
// inside. When it cannot fit, the top and left edges win: a height of 1200 puts y at 900 - 1200 =
// -300 so that the top stays visible.
TEST(NoteFramesTest, ShownFrameLiesInsideTheVisibleFrame)
{
    // y-up: the visible frame runs from y 0 to 900.
    struct Case {
        const char* what;
        QRectF frame;
        QRectF shown;
    };
    const Case cases[] = {
        { "inside", { 100, 100, 260, 220 }, { 100, 100, 260, 220 } },
        { "top above the screen", { 100, 760, 260, 220 }, { 100, 680, 260, 220 } },
        { "hanging off the bottom", { 100, -150, 260, 220 }, { 100, 0, 260, 220 } },
        { "off the left and right", { -40, 300, 260, 220 }, { 0, 300, 260, 220 } },
        { "off the right", { 1300, 300, 260, 220 }, { 1180, 300, 260, 220 } },
        { "taller than the screen: top strip in", { 100, -200, 260, 1200 },
            { 100, -300, 260, 1200 } },
        { "wider than the screen: left edge in", { -100, 300, 1600, 220 }, { 0, 300, 1600, 220 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownFrame(c.frame, kScreen), c.shown) << c.what;
    // On a screen whose visible frame does not start at the origin.
    EXPECT_EQ(shownFrame(QRectF(1400, 900, 260, 220), QRectF(1440, 24, 1280, 1000)),
        QRectF(1440, 804, 260, 220));
}

TEST(NoteFramesTest, AFrameWholeOnTheScreensStaysAcrossTheirSeam)
{
    // Two 1440 × 900 screens side by side (Qt's coordinates); frames y-up.
    const ScreenGeometry twin({ QRect(0, 0, 1440, 900), QRect(1440, 0, 1440, 900) },
        { QRect(0, 0, 1440, 900), QRect(1440, 0, 1440, 900) }, 0);
    // The right one 200 px shorter: the seam has a step.
    const ScreenGeometry stepped({ QRect(0, 0, 1440, 900), QRect(1440, 0, 1440, 700) },
        { QRect(0, 0, 1440, 900), QRect(1440, 0, 1440, 700) }, 0);
    // The screens are held by reference, so both geometries must outlive the table.
    struct Case {
        const char* what;
        const ScreenGeometry& screens;
        QRectF frame;
        QRectF placed;
    };
    // In y-up terms the shorter screen covers 200 to 900. A frame at y = 130 that crosses the seam
    // has a corner in the gap below 200, so it moves left to 1440 - 200 = 1240. At y = 300 it
    // clears the step and stays.
    const Case cases[] = {
        { "half on each screen", twin, { 1340, 130, 200, 120 }, { 1340, 130, 200, 120 } },
        { "mostly on the right one", twin, { 1400, 500, 300, 200 }, { 1400, 500, 300, 200 } },
        { "off the outer edge", twin, { 2800, 130, 200, 120 }, { 2680, 130, 200, 120 } },
        { "into the step below the shorter screen", stepped, { 1340, 130, 200, 120 },
            { 1240, 130, 200, 120 } },
        { "above the step", stepped, { 1340, 300, 200, 120 }, { 1340, 300, 200, 120 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(placedFrame(c.frame, c.screens), c.placed) << c.what;
}

} // namespace
