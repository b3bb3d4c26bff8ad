/*
 * Computes where each part of a note goes and which parts show, in one pass over the flags, with y
 * down from the top left. The lock and collapse states are settled first because the cover,
 * toolbar, page corner and peel badge depend on them. Parts that do not apply keep the layout's
 * default values.
 */
#include "note_window/NoteViewLayout.h"

#include <algorithm>

double PageEdgesGeometry::height(int count)
{
    // A negative count is taken as 0. Three strips have two gaps between them, plus the padding at
    // the bottom.
    const int strips = std::max(count, 0);
    return strips * kStripHeight + std::max(strips - 1, 0) * kSpacing + kBottomPadding;
}

QRectF PageEdgesGeometry::strip(int index, double width)
{
    return QRectF(0, index * (kStripHeight + kSpacing), width, kStripHeight);
}

NoteViewLayout NoteViewLayout::compute(const NoteViewFlags& flags)
{
    NoteViewLayout layout;
    const double w = flags.size.width();
    const double h = flags.size.height();
    const double insetX = flags.cornerInset.width();
    const double insetY = flags.cornerInset.height();

    // A locked note that has been unlocked counts as open.
    layout.lockedShut = flags.isLocked && !flags.isUnlocked;
    layout.visible = !flags.isCollapsed && !layout.lockedShut;
    layout.peelOffShown = flags.peelOffRunning;
    layout.noteInteractive = !flags.peelOffRunning;

    if (flags.pageCount >= 2) {
        // The top page has no edge of its own, so two pages give one edge, and the number stops at
        // `kMaxPageEdges`.
        layout.pageEdgeCount = std::min(flags.pageCount - 1, kMaxPageEdges);
        const double edgesHeight = PageEdgesGeometry::height(layout.pageEdgeCount);
        layout.pageEdges = QRectF(0, h - edgesHeight, w, edgesHeight);
    }

    layout.dragStrip = QRectF(0, 0, w, kStripHeight);

    // The body stays in place while hidden so the editor keeps its state.
    const double bodyHeight
        = flags.isCollapsed ? kStripHeight : std::max(0.0, h - kBodyTop - kBodyInset);
    layout.body = QRectF(kBodyInset, kBodyTop, std::max(0.0, w - 2 * kBodyInset), bodyHeight);
    layout.bodySpacing = flags.hasTitleLine ? 8 : 0;

    // The cover starts below the top strip, which stays free; a collapsed note has nothing left to
    // cover.
    if (layout.lockedShut && !flags.isCollapsed)
        layout.lockedCover = QRectF(0, kStripHeight, w, std::max(0.0, h - kStripHeight));
    if (flags.pointerInside && layout.visible)
        layout.formatToolbar = QRectF(0, kStripHeight, w, kToolbarHeight);
    layout.pageCorner = layout.visible;
    if (flags.isTimed && layout.visible) layout.peelBadgeOrigin = QPointF(54, insetY - 9);

    if (flags.isCollapsed) {
        // Room kept free for the right-hand items: with both badges it is 78 + 18 = 96, so a note
        // 300 wide has 152 left for the title.
        const double right = (flags.isHiddenFromCapture ? 78 : 60) + (flags.hasLinkedApp ? 18 : 0);
        layout.collapsedTitle = QRectF(52, 0, std::max(0.0, w - 52 - right), kStripHeight);
    }

    const double badgeTop = insetY - 8;
    const double badgeRight = insetX - 8 + 42;
    if (flags.hasLinkedApp)
        layout.appBadge = QRectF(w - badgeRight - kBadgeSide, badgeTop, kBadgeSide, kBadgeSide);
    if (flags.isHiddenFromCapture) {
        // Beside an app badge the privacy badge moves 21 further left; alone it takes the app
        // badge's place.
        const double right = insetX - 8 + (flags.hasLinkedApp ? 63 : 42);
        layout.privacyBadge = QRectF(w - right - kBadgeSide, badgeTop, kBadgeSide, kBadgeSide);
    }

    const double dotTop = insetY - 11;
    // The right pair mirrors the left. With `insetX` 20 and a width of 300, the left dots start at
    // 9 and 30, and the right ones end at 270 and 291.
    const double dotLeft = insetX - 11;
    layout.closeDot = QRectF(dotLeft, dotTop, kDotSide, kDotSide);
    layout.formatDot = QRectF(dotLeft + 21, dotTop, kDotSide, kDotSide);
    layout.collapseDot = QRectF(w - dotLeft - 21 - kDotSide, dotTop, kDotSide, kDotSide);
    layout.colorTrigger = QRectF(w - dotLeft - kDotSide, dotTop, kDotSide, kDotSide);
    return layout;
}
