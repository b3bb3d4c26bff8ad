#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// What the note view shows for a note's flags and where, in the view's own
// coordinates (top left origin). Absent layers are empty optionals.
struct NoteViewFlags {
    QSizeF size;
    QSizeF cornerInset { 16, 15 };
    int pageCount = 1;
    bool isCollapsed = false;
    bool isLocked = false;
    bool isUnlocked = false;
    bool hasTitleLine = false;
    bool isTimed = false;
    bool hasLinkedApp = false;
    bool isHiddenFromCapture = false;
    bool pointerInside = false;
    bool peelOffRunning = false;
};

struct NoteViewLayout {
    static constexpr double kCornerRadius = 10;
    static constexpr double kStripHeight = 30;
    static constexpr double kBodyTop = 54;
    static constexpr double kBodyInset = 6;
    static constexpr double kToolbarHeight = 24;
    static constexpr double kDotSide = 22;
    static constexpr double kBadgeSide = 16;
    static constexpr double kPeelBadgeHeight = 18;
    static constexpr int kMaxPageEdges = 4;

    // Not collapsed and not locked shut: the text can be seen and clicked.
    bool visible = false;
    bool lockedShut = false;
    // The note's own drawing gives way to the peel-off animation.
    bool noteInteractive = true;
    bool peelOffShown = false;

    int pageEdgeCount = 0; // 0: no page edges
    std::optional<QRectF> pageEdges;
    QRectF dragStrip;
    QRectF body;
    double bodySpacing = 0; // between title and text
    std::optional<QRectF> lockedCover;
    std::optional<QRectF> formatToolbar;
    bool pageCorner = false;
    // Top-left corner of the countdown badge; its width follows its text.
    std::optional<QPointF> peelBadgeOrigin;
    std::optional<QRectF> collapsedTitle;
    std::optional<QRectF> appBadge;
    std::optional<QRectF> privacyBadge;
    QRectF closeDot;
    QRectF formatDot;
    QRectF collapseDot;
    QRectF colorTrigger;

    static NoteViewLayout compute(const NoteViewFlags& flags);
};

// The stacked sheets drawn at the bottom of a pad with several pages.
struct PageEdgesGeometry {
    static constexpr double kStripHeight = 0.75;
    static constexpr double kSpacing = 1;
    static constexpr double kBottomPadding = 1.5;

    static double height(int count);
    // Strip i, top first, within a band `width` wide starting at y = 0.
    static QRectF strip(int index, double width);
    static double stripOpacity(int index) { return 0.13 - 0.025 * index; }
};
