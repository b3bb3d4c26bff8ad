/*
 * Computes the note window's sizes, frames, resize bands, fades and texts from the arguments
 * alone; nothing is kept between calls. The caller therefore stores the height that
 * `toggleCollapse` returns on collapsing and passes it in again to expand. Frames have y up, so
 * their top edge is `y + height`, while resize bands have y down from the window's top left.
 */
#include "note_window/NotePanelRules.h"

#include <QCoreApplication>

#include <QPointF>

#include <algorithm>

namespace NotePanelRules {

SizeLimits sizeLimits(bool isCollapsed)
{
    // Equal minimum and maximum heights leave just the width free to change while collapsed.
    if (isCollapsed) return { QSizeF(180, kCollapsedHeight), QSizeF(10000, kCollapsedHeight) };
    return { QSizeF(180, 140), QSizeF(10000, 10000) };
}

CollapseStep toggleCollapse(
    const QRectF& frame, bool isCollapsed, std::optional<double> expandedHeight)
{
    CollapseStep step;
    double height = kCollapsedHeight;
    if (isCollapsed) {
        // With no stored height the note opens at 220; a stored 90 is raised to 120.
        height = std::max(expandedHeight.value_or(kDefaultExpandedHeight), kMinimumExpandedHeight);
    } else {
        step.storeExpandedHeight = frame.height();
    }
    // The top is held and y follows: a frame at y 500, 220 high, has its top at 720 and collapses
    // to y 690, 30 high. Expanding with 220 brings back y 500.
    const double top = frame.y() + frame.height();
    step.frame = QRectF(frame.x(), top - height, frame.width(), height);
    return step;
}

QList<ResizeBand> resizeBands(QSize size)
{
    const int w = size.width();
    const int h = size.height();
    constexpr int t = kResizeCornerBand;
    constexpr int l = kResizeCornerLength;
    constexpr int b = kResizeBand;
    // `resizeEdgesAt` takes the first band that contains the point, so this order decides where
    // bands overlap in a very small window.
    const ResizeBand all[] = {
        { QRect(0, 0, l, t), Qt::TopEdge | Qt::LeftEdge },
        { QRect(0, 0, t, l), Qt::TopEdge | Qt::LeftEdge },
        { QRect(w - l, 0, l, t), Qt::TopEdge | Qt::RightEdge },
        { QRect(w - t, 0, t, l), Qt::TopEdge | Qt::RightEdge },
        { QRect(0, h - t, l, t), Qt::BottomEdge | Qt::LeftEdge },
        { QRect(0, h - l, t, l), Qt::BottomEdge | Qt::LeftEdge },
        { QRect(w - l, h - t, l, t), Qt::BottomEdge | Qt::RightEdge },
        { QRect(w - t, h - l, t, l), Qt::BottomEdge | Qt::RightEdge },
        { QRect(0, l, b, h - 2 * l), Qt::LeftEdge },
        { QRect(w - b, l, b, h - 2 * l), Qt::RightEdge },
        { QRect(l, 0, w - 2 * l, b), Qt::TopEdge },
        { QRect(l, h - b, w - 2 * l, b), Qt::BottomEdge },
    };
    QList<ResizeBand> bands;
    // A side of 20 pixels or less is used up by its two corners; the band between them is then
    // empty and is left out.
    for (const ResizeBand& band : all)
        if (band.rect.isValid()) bands.append(band);
    return bands;
}

Qt::Edges resizeEdgesAt(const QList<ResizeBand>& bands, QPoint point)
{
    for (const ResizeBand& band : bands)
        if (band.rect.contains(point)) return band.edges;
    return {};
}

QRectF frameKeepingPlace(const QRectF& saved, const QSizeF& size)
{
    // A note saved at y 400, 220 high, has its top at 620; at a new height of 300 it gets y 320.
    const double top = saved.y() + saved.height();
    return QRectF(QPointF(saved.x(), top - size.height()), size);
}

FadeStep idleFade(bool faded)
{
    // Fading out is slow, coming back is quick.
    return faded ? FadeStep { 0.6, 0.45 } : FadeStep { 0.15, 1.0 };
}

DeleteNoteDialog deleteDialog(const QString& displayTitle)
{
    return { QCoreApplication::translate("NotePanelRules", "Delete this note?"),
        QCoreApplication::translate("NotePanelRules",
            "\u201c%1\u201d will move to Recently Deleted in the Skylatch menu, where you can "
            "restore it for 30 days.")
            .arg(displayTitle),
        QCoreApplication::translate("NotePanelRules", "Delete"),
        QCoreApplication::translate("NotePanelRules", "Cancel") };
}

QPointF peelMenuPoint(double contentWidth)
{
    // A width of 300 gives x 130; below 178 the minimum of 8 takes over.
    return QPointF(std::max(8.0, contentWidth - 170), 54);
}

QString hideFromCaptureUnavailableReason()
{
    return QCoreApplication::translate(
        "NotePanel", "The desktop session cannot hide windows from screenshots or screen sharing.");
}

} // namespace NotePanelRules
