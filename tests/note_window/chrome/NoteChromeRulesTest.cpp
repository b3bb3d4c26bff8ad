/*
 * Checks the rules that place, size and word a note panel's parts by passing literal values to
 * plain functions, with no window or widget created. The tests share no state and can run in any
 * order. Two coordinate systems meet here: toolbar and resize-band points count y downwards as Qt
 * does, while saved panel frames count y upwards, so QRectF::top() on such a frame gives its lower
 * edge.
 */
#include "note_window/NotePanelRules.h"
#include "note_window/chrome/ChromeTexts.h"
#include "note_window/chrome/FormatToolbarLayout.h"
#include "note_window/pages/PageCurlInteraction.h"

#include <gtest/gtest.h>

namespace {

using namespace NotePanelRules;

TEST(FormatToolbarLayout, FullRowOnlyWhenItFits)
{
    // The timer needs the whole width: 204.5 is still too narrow and 205 is enough, so the limit
    // is pinned to within half a point.
    const struct {
        double width;
        bool timer;
    } cases[] = { { 180, false }, { 204.5, false }, { 205, true }, { 260, true } };
    for (const auto& c : cases) {
        const auto layout = FormatToolbarLayout::compute(c.width);
        EXPECT_EQ(layout.showsTimer, c.timer) << c.width;
        EXPECT_EQ(layout.timerButton.has_value(), c.timer) << c.width;
        // A failed EXPECT doesn't end the test, so this guard keeps an empty optional from being
        // dereferenced.
        if (layout.timerButton) {
            EXPECT_EQ(layout.timerButton->right(), c.width - 8);
        }
    }
    const auto layout = FormatToolbarLayout::compute(260);
    EXPECT_EQ(layout.formatButtons[0], QRectF(8, 0, 25, 24));
    // Buttons are 25 wide and start 27 apart, leaving gaps of 2. The sixth starts at 8 + 135 = 143
    // and ends at 168.
    EXPECT_EQ(layout.formatButtons[5], QRectF(8 + 5 * 27, 0, 25, 24));
}

TEST(FormatToolbarLayout, ButtonsInTheirOrder)
{
    const auto& buttons = FormatToolbarLayout::buttons();
    const FormatAction order[]
        = { FormatAction::Bold, FormatAction::Italic, FormatAction::Strikethrough,
              FormatAction::Checklist, FormatAction::Bullets, FormatAction::Image };
    // The bound comes from buttons(), so a button added there needs its entry in order as well.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i].action, order[i]);
}

TEST(ChromeTexts, CountdownLikeARunningTimer)
{
    // Negative time is held at 0:00. The hours field appears only from 3600 seconds and doesn't
    // roll over into days: 90061 is 25 * 3600 + 61, hence 25:01:01.
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = { { -5, "0:00" }, { 0, "0:00" }, { 59, "0:59" }, { 61, "1:01" }, { 3599, "59:59" },
        { 3600, "1:00:00" }, { 90061, "25:01:01" } };
    for (const auto& c : cases)
        EXPECT_EQ(ChromeTexts::countdown(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(NotePanelRules, SizeLimitsFollowCollapse)
{
    // Equal minimum and maximum heights lock a collapsed note at 30, leaving only its width free
    // to change.
    EXPECT_EQ(sizeLimits(true), (SizeLimits { QSizeF(180, 30), QSizeF(10000, 30) }));
    EXPECT_EQ(sizeLimits(false), (SizeLimits { QSizeF(180, 140), QSizeF(10000, 10000) }));
}

TEST(NotePanelRules, ResizeBandsTakeEveryCornerAndLeaveTheCurlItsTriangle)
{
    const QSize size(320, 260);
    const QList<ResizeBand> bands = resizeBands(size);
    const Qt::Edges tl = Qt::TopEdge | Qt::LeftEdge;
    const Qt::Edges tr = Qt::TopEdge | Qt::RightEdge;
    const Qt::Edges bl = Qt::BottomEdge | Qt::LeftEdge;
    const Qt::Edges br = Qt::BottomEdge | Qt::RightEdge;
    // The last pixel is (319, 259). Corners reach 6 px in along the diagonal, so (314, 254)
    // resizes and (313, 253) doesn't. Their arms run 10 px along each side, where the band is
    // thinner: (5, 9) would be the arm's end, but (5, 10) is already the note.
    const struct {
        QPoint at;
        Qt::Edges edges;
    } cases[] = {
        // Each corner the same, 1 to 6 px in along its diagonal and its arms.
        { { 0, 0 }, tl },
        { { 5, 5 }, tl },
        { { 2, 9 }, tl },
        { { 9, 2 }, tl },
        { { 319, 0 }, tr },
        { { 314, 5 }, tr },
        { { 317, 9 }, tr },
        { { 0, 259 }, bl },
        { { 5, 254 }, bl },
        { { 9, 257 }, bl },
        { { 319, 259 }, br },
        { { 318, 258 }, br },
        { { 315, 255 }, br },
        { { 314, 254 }, br },
        { { 317, 250 }, br },
        { { 310, 257 }, br },
        // Beyond a corner's arms a side resizes one way, also along the curl.
        { { 2, 10 }, Qt::LeftEdge },
        { { 318, 100 }, Qt::RightEdge },
        { { 318, 240 }, Qt::RightEdge },
        { { 100, 1 }, Qt::TopEdge },
        { { 100, 258 }, Qt::BottomEdge },
        { { 290, 257 }, Qt::BottomEdge },
        // Inside the bands: the note, and the curl's triangle.
        { { 313, 253 }, {} },
        { { 300, 250 }, {} },
        { { 315, 249 }, {} },
        { { 6, 6 }, {} },
        { { 160, 130 }, {} },
        { { 5, 10 }, {} },
        { { 10, 5 }, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(resizeEdgesAt(bands, c.at), c.edges) << c.at.x() << "," << c.at.y();

    // The bands take only the outer pixels of the curl's triangle: what
    // lies further in than the corner's band is the curl's.
    const QRectF corner = PageCurlInteraction::cornerArea(QSizeF(size));
    int triangle = 0;
    int kept = 0;
    for (int y = int(corner.top()); y < size.height(); ++y) {
        for (int x = int(corner.left()); x < size.width(); ++x) {
            // Pixels are tested at their centres, hence the added 0.5.
            if (!PageCurlInteraction::cornerContains(QSizeF(size), QPointF(x + 0.5, y + 0.5)))
                continue;
            ++triangle;
            const bool banded = resizeEdgesAt(bands, QPoint(x, y)) != Qt::Edges();
            if (!banded) ++kept;
            const bool outer
                = x >= size.width() - kResizeCornerBand || y >= size.height() - kResizeCornerBand;
            if (!outer) {
                EXPECT_FALSE(banded) << x << "," << y;
            }
        }
    }
    // The strict comparison also fails if the triangle came out empty, since 0 is not greater than
    // 0.
    EXPECT_GT(kept, triangle / 2) << kept << " of " << triangle;
    // No band hangs outside the window.
    for (const ResizeBand& band : bands)
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(band.rect)) << band.rect.x();
}

TEST(NotePanelRules, CollapseKeepsTheTopEdge)
{
    // y-up frames: the top edge is y + height.
    const QRectF tall(100, 400, 260, 300);
    const CollapseStep collapse = toggleCollapse(tall, false, std::nullopt);
    EXPECT_EQ(collapse.frame, QRectF(100, 670, 260, 30));
    EXPECT_EQ(collapse.storeExpandedHeight, 300);

    // A stored height is restored, a missing one becomes 220, and one that is too small is raised
    // to 120.
    const struct {
        std::optional<double> stored;
        double height;
    } cases[] = { { 300.0, 300 }, { std::nullopt, 220 }, { 100.0, 120 } };
    for (const auto& c : cases) {
        const CollapseStep expand = toggleCollapse(collapse.frame, true, c.stored);
        EXPECT_EQ(expand.frame.height(), c.height);
        EXPECT_EQ(expand.frame.top() + expand.frame.height(), 700);
        // Expanding reports no height to store; only collapsing does.
        EXPECT_FALSE(expand.storeExpandedHeight);
    }
}

TEST(NotePanelRules, WithoutKnownPositionsOnlyTheSizeIsSaved)
{
    // y-up: a frame at (100, 400) 260 x 300 has its top left corner at
    // x 100, top 700, which stays wherever the window system reports it.
    const QRectF saved(100, 400, 260, 300);
    // The new y is 700 minus the new height, so a height of 500 gives 200, while x stays 100.
    const struct {
        QSizeF size;
        QRectF expected;
    } cases[] = {
        { QSizeF(260, 300), saved }, // unchanged: nothing new to write
        { QSizeF(260, 30), QRectF(100, 670, 260, 30) }, // collapsed
        { QSizeF(400, 500), QRectF(100, 200, 400, 500) }, // resized
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameKeepingPlace(saved, c.size), c.expected) << c.size.width();
}

TEST(NotePanelRules, DeleteDialogNamesTheNoteAndPeelMenuPoint)
{
    const DeleteNoteDialog sheet = deleteDialog(QStringLiteral("Groceries"));
    // The whole sentence is compared, curly quotes around the title included.
    EXPECT_EQ(sheet.informativeText,
        QStringLiteral("\u201cGroceries\u201d will move to Recently Deleted in the Skylatch menu, "
                       "where you can restore it for 30 days."));
    EXPECT_EQ(peelMenuPoint(100), QPointF(8, 54));
    EXPECT_EQ(peelMenuPoint(300), QPointF(130, 54));
}

} // namespace
