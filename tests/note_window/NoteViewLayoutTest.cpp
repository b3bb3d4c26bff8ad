/*
 * Checks the arithmetic that places the parts of a note, without making a widget. Each test fills
 * in a NoteViewFlags, hands it to NoteViewLayout::compute and compares the rectangles, points and
 * flags that come back. Parts that a state does not show come back as empty optionals, so the
 * tests look for presence first or in its own right. Nothing is shared between tests. The sizes
 * build on each other: a 30 pt header, a 24 pt toolbar under it, then the body.
 */
#include "note_window/NoteViewLayout.h"

#include <gtest/gtest.h>

namespace {

// Only the size is set; each test then switches on just the flags it is about, so the rest keep
// their defaults.
NoteViewFlags note(double w = 260, double h = 220)
{
    NoteViewFlags flags;
    flags.size = QSizeF(w, h);
    return flags;
}

TEST(NoteViewLayout, HeaderDotsAndBadgesFollowTheCornerInset)
{
    NoteViewFlags flags = note(300, 200);
    flags.hasLinkedApp = true;
    flags.isHiddenFromCapture = true;
    const NoteViewLayout layout = NoteViewLayout::compute(flags);
    // 22-pt squares centred 16 pt in from the sides and 15 pt down.
    EXPECT_EQ(layout.closeDot.center(), QPointF(16, 15));
    EXPECT_EQ(layout.formatDot.center(), QPointF(37, 15));
    EXPECT_EQ(layout.colorTrigger.center(), QPointF(300 - 16, 15));
    EXPECT_EQ(layout.collapseDot.center(), QPointF(300 - 37, 15));
    EXPECT_EQ(layout.closeDot.size(), QSizeF(22, 22));
    // Fatal, because the lines below dereference both optionals.
    ASSERT_TRUE(layout.appBadge && layout.privacyBadge);
    // Badges line up leftwards from the collapse dot: the first ends 50 pt from the right side,
    // the second 21 pt further in.
    EXPECT_EQ(layout.appBadge->right(), 300 - 50);
    EXPECT_EQ(layout.privacyBadge->right(), 300 - 71);
    EXPECT_EQ(layout.appBadge->center().y(), 15);
    EXPECT_EQ(layout.privacyBadge->size(), QSizeF(16, 16));

    // With the app badge gone the privacy badge moves into the first place, so its right edge goes
    // from 229 to 250.
    flags.hasLinkedApp = false;
    const NoteViewLayout alone = NoteViewLayout::compute(flags);
    EXPECT_FALSE(alone.appBadge);
    EXPECT_EQ(alone.privacyBadge->right(), 300 - 50);
}

TEST(NoteViewLayout, PageEdgesForPadsOfSeveralPages)
{
    const struct {
        int pages;
        int strips;
    } cases[] = { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 5, 4 }, { 9, 4 } };
    // One strip stands for each page after the first, up to four: 3 pages give 2 strips, while 5
    // and 9 pages both give 4.
    for (const auto& c : cases) {
        NoteViewFlags flags = note();
        flags.pageCount = c.pages;
        const NoteViewLayout layout = NoteViewLayout::compute(flags);
        EXPECT_EQ(layout.pageEdgeCount, c.strips) << c.pages;
        EXPECT_EQ(layout.pageEdges.has_value(), c.strips > 0) << c.pages;
        if (layout.pageEdges) {
            EXPECT_EQ(layout.pageEdges->bottom(), 220) << c.pages;
        }
    }
    EXPECT_DOUBLE_EQ(PageEdgesGeometry::height(0), 1.5);
    // Four strips of 0.75, three gaps of 1 between them and a fixed 1.5 make 7.5.
    EXPECT_DOUBLE_EQ(PageEdgesGeometry::height(4), 4 * 0.75 + 3 + 1.5);
    // Strip 1 starts one strip and one gap down: 0.75 + 1 = 1.75.
    EXPECT_EQ(PageEdgesGeometry::strip(1, 100), QRectF(0, 1.75, 100, 0.75));
    EXPECT_DOUBLE_EQ(PageEdgesGeometry::stripOpacity(3), 0.055);
}

TEST(NoteViewLayout, VisibilityOfLayersByState)
{
    // state → visible, cover, toolbar, corner, peel badge, collapsed title
    const struct {
        const char* name;
        bool collapsed, locked, unlocked, pointer, timed;
        bool visible, cover, toolbar, corner, badge, title;
    } cases[] = {
        { "plain", false, false, false, false, false, true, false, false, true, false, false },
        { "hovered timed", false, false, false, true, true, true, false, true, true, true, false },
        { "locked shut", false, true, false, true, true, false, true, false, false, false, false },
        { "unlocked", false, true, true, true, true, true, false, true, true, true, false },
        { "collapsed", true, false, false, true, true, false, false, false, false, false, true },
        { "collapsed locked", true, true, false, true, false, false, false, false, false, false,
            true },
    };
    // The order of precedence shows in the rows: "locked shut" has the pointer inside and a timer,
    // yet gets neither toolbar nor badge, and "collapsed locked" gets the title but no cover.
    for (const auto& c : cases) {
        NoteViewFlags flags = note();
        flags.isCollapsed = c.collapsed;
        flags.isLocked = c.locked;
        flags.isUnlocked = c.unlocked;
        flags.pointerInside = c.pointer;
        flags.isTimed = c.timed;
        const NoteViewLayout layout = NoteViewLayout::compute(flags);
        EXPECT_EQ(layout.visible, c.visible) << c.name;
        EXPECT_EQ(layout.lockedCover.has_value(), c.cover) << c.name;
        EXPECT_EQ(layout.formatToolbar.has_value(), c.toolbar) << c.name;
        EXPECT_EQ(layout.pageCorner, c.corner) << c.name;
        EXPECT_EQ(layout.peelBadgeOrigin.has_value(), c.badge) << c.name;
        EXPECT_EQ(layout.collapsedTitle.has_value(), c.title) << c.name;
        EXPECT_EQ(layout.dragStrip, QRectF(0, 0, 260, 30)) << c.name;
    }
}

TEST(NoteViewLayout, BodyToolbarCoverAndBadgePlacement)
{
    NoteViewFlags flags = note(260, 220);
    flags.pointerInside = true;
    flags.isTimed = true;
    NoteViewLayout layout = NoteViewLayout::compute(flags);
    // The top is 30 of header plus 24 of toolbar; with 6 pt margins the width is 260 - 12 = 248
    // and the height 220 - 54 - 6 = 160.
    EXPECT_EQ(layout.body, QRectF(6, 54, 248, 160));
    EXPECT_EQ(layout.bodySpacing, 0);
    EXPECT_EQ(*layout.formatToolbar, QRectF(0, 30, 260, 24));
    EXPECT_EQ(*layout.peelBadgeOrigin, QPointF(54, 6));

    flags.hasTitleLine = true;
    EXPECT_EQ(NoteViewLayout::compute(flags).bodySpacing, 8);

    flags.isLocked = true;
    layout = NoteViewLayout::compute(flags);
    EXPECT_EQ(*layout.lockedCover, QRectF(0, 30, 260, 190));

    // Collapsed: the body keeps its place at 30 pt high, out of sight.
    flags = note(260, 30);
    flags.isCollapsed = true;
    layout = NoteViewLayout::compute(flags);
    // Subtracting as above would give 30 - 54 - 6 = -30, so the collapsed form needs a height of
    // its own.
    EXPECT_EQ(layout.body.height(), 30);
    EXPECT_FALSE(layout.visible);
}

TEST(NoteViewLayout, CollapsedTitleLeavesRoomForBadges)
{
    const struct {
        bool hidden, app;
        double right;
    } cases[]
        = { { false, false, 60 }, { true, false, 78 }, { false, true, 78 }, { true, true, 96 } };
    for (const auto& c : cases) {
        NoteViewFlags flags = note(300, 30);
        flags.isCollapsed = true;
        flags.isHiddenFromCapture = c.hidden;
        flags.hasLinkedApp = c.app;
        const auto title = NoteViewLayout::compute(flags).collapsedTitle;
        ASSERT_TRUE(title);
        EXPECT_EQ(title->left(), 52);
        // Each badge takes 18 pt more from the title: 60 with none, 78 with one of either kind, 96
        // with both.
        EXPECT_EQ(300 - title->right(), c.right);
        EXPECT_EQ(title->height(), 30);
    }
}

TEST(NoteViewLayout, PeelOffTakesTheNoteOutOfReach)
{
    // The default flags otherwise leave the note open, so what changes here comes from the
    // peel-off alone.
    NoteViewFlags flags = note();
    flags.peelOffRunning = true;
    const NoteViewLayout layout = NoteViewLayout::compute(flags);
    EXPECT_TRUE(layout.peelOffShown);
    EXPECT_FALSE(layout.noteInteractive);
}

} // namespace
