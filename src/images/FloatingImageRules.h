#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class FloatingImageModel;

// The rules of a pinned image's window and view, apart from any window.
class FloatingImageRules {
    Q_DECLARE_TR_FUNCTIONS(FloatingImageRules)
public:
    static constexpr double kMinimumWidth = 48;
    static constexpr double kMinimumHeight = 32;
    static constexpr double kLongestPastedSide = 480;

    // 1 → 0.75 → 0.5 → 0.25 → 1; anything that is not a step → 0.75.
    static double nextOpacity(double opacity);

    // Natural size at the same left and top edges (y-up frames).
    static QRectF resetSizeFrame(const QRectF& frame, const QSizeF& naturalSize);

    // The smallest size of the image's aspect ratio that is at least
    // 48 × 32; the natural size's proportions are kept exactly. Within a
    // non-empty `screen` size: where both cannot hold inside it (a very
    // wide or tall image), each side stops at the screen's.
    static QSizeF minimumSize(const QSizeF& naturalSize, const QSizeF& screen = {});
    // A resize by hand in Qt's top-left coordinates: the window `start`
    // dragged by `delta` at `edges`, kept at the natural aspect ratio and at
    // least the minimum, the edges opposite the dragged ones staying put.
    // No side grows past a non-empty `screen` size.
    static QRect aspectResize(const QRect& start, Qt::Edges edges, const QPoint& delta,
        const QSizeF& naturalSize, const QSizeF& screen = {});
    // `frame` grown to the minimum size, shrunk at its aspect ratio to fit
    // `visible`, and moved wholly onto it (any coordinates), so that the
    // whole window and its toolbar can be reached; not moved when it lies
    // whole on `screens` (the visible areas of all screens), as across the
    // seam of two.
    static QRectF fittedFrame(const QRectF& frame, const QSizeF& naturalSize, const QRectF& visible,
        const QList<QRectF>& screens = {});

    // A pasted image's size: the longer side at most 480, proportions kept.
    static QSizeF pastedSize(const QSizeF& size);
    // Centred on `visible` (any coordinates).
    static QRectF centredFrame(const QSizeF& size, const QRectF& visible);

    enum class Action { ToggleLive, CycleOpacity, EnableClickThrough, ToggleLock, Copy, Close };
    struct ToolButton {
        QString symbol;
        QString help;
        Action action;
        bool enabled = true;
        friend bool operator==(const ToolButton&, const ToolButton&) = default;
    };
    // The hover toolbar, left to right: six buttons for an image that can go
    // live, five for one that cannot. Without `compositing` the opacity
    // button is disabled and says why.
    static QList<ToolButton> toolButtons(const FloatingImageModel& model, bool compositing = true);
    static QString opacityHelp(double opacity);
    static QString opacityNeedsCompositorHelp();

    // Where the hover toolbar of `size` lies for a pin at `pin` on `screen`
    // (global, top-left coordinates): inside the pin's top right corner
    // when it fits there; otherwise in a window of its own just above the
    // pin, right-aligned with it, or below it when the screen has no room
    // above, or over the pin's top when it has neither; always on `screen`.
    struct ToolbarPlace {
        QRectF rect;
        bool inside = true;
        friend bool operator==(const ToolbarPlace&, const ToolbarPlace&) = default;
    };
    static ToolbarPlace toolbarPlace(const QRectF& pin, const QSizeF& size, const QRectF& screen);
    static constexpr double kToolbarMargin = 6;
    static constexpr double kToolbarGap = 4;

    enum class Dot { Red, Grey };
    struct Badge {
        QString text;
        Dot dot;
        friend bool operator==(const Badge&, const Badge&) = default;
    };
    static std::optional<Badge> badge(const FloatingImageModel& model);

    // The row title of the "Pinned Images" menu.
    static QString summaryTitle(const std::optional<QString>& sourceName, bool isLive);

    static QString clickThroughTipTitle();
    static QString clickThroughTipText();
    static QString turnOnButton();
    static QString liveFailedTitle();
};
