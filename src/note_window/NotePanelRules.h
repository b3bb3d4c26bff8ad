#pragma once

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// The note window's rules that need no window: size limits, collapsing,
// when a move is saved, idle fade and the delete dialog. Frames here are in
// global points with the origin at the lower left (y up).
namespace NotePanelRules {

inline constexpr double kCollapsedHeight = 30;
inline constexpr double kDefaultExpandedHeight = 220;
inline constexpr double kMinimumExpandedHeight = 120;

struct SizeLimits {
    QSizeF minimum;
    QSizeF maximum;
    friend bool operator==(const SizeLimits&, const SizeLimits&) = default;
};
SizeLimits sizeLimits(bool isCollapsed);

struct CollapseStep {
    QRectF frame;
    // The height to remember for expanding, when collapsing.
    std::optional<double> storeExpandedHeight;
};
// The frame after collapsing or expanding; the top edge never moves.
CollapseStep toggleCollapse(
    const QRectF& frame, bool isCollapsed, std::optional<double> expandedHeight);

// The invisible bands along a frameless note's edges that resize it, in
// window pixels from its top left. Every corner is an L, thicker than the
// sides so the corner is easy to hit; the page curl keeps what is left of
// its triangle inside the bottom-right one. Corners come first.
struct ResizeBand {
    QRect rect;
    Qt::Edges edges;
    friend bool operator==(const ResizeBand&, const ResizeBand&) = default;
};
inline constexpr int kResizeBand = 4;
inline constexpr int kResizeCornerBand = 6;
inline constexpr int kResizeCornerLength = 10;
QList<ResizeBand> resizeBands(QSize size);
// The edges the band under `point` resizes; none away from the bands.
Qt::Edges resizeEdgesAt(const QList<ResizeBand>& bands, QPoint point);

// The frame to save where the window system does not tell where a window
// is (Wayland): the window's `size` at the place last saved, the top left
// corner kept, since a resized window grows from there.
QRectF frameKeepingPlace(const QRectF& saved, const QSizeF& size);

struct FadeStep {
    double duration;
    double alpha;
    friend bool operator==(const FadeStep&, const FadeStep&) = default;
};
FadeStep idleFade(bool faded);

struct DeleteNoteDialog {
    QString message;
    QString informativeText;
    QString deleteButton;
    QString cancelButton;
};
DeleteNoteDialog deleteDialog(const QString& displayTitle);

// Where the peel-away menu opens, from the top left of the content view.
QPointF peelMenuPoint(double contentWidth);

inline constexpr int kKeepOnTopLevel = 3;
inline int windowLevel(bool isPinned)
{
    return isPinned ? kKeepOnTopLevel : 0;
}

// X11 cannot keep a window out of other programs' captures: the note keeps
// its wish, and the menu says why the item is off.
inline constexpr bool canHideFromCapture()
{
    return false;
}
QString hideFromCaptureUnavailableReason();

} // namespace NotePanelRules
