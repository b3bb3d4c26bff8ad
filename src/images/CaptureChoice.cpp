/*
 * Picks what to record for a rectangle on screen: one window of another program, or part of a
 * display. chooseTarget ranks the windows by stacking order, takes the front one if it covers the
 * rectangle whole and otherwise falls back to a display. The source rectangle it returns is
 * relative to the chosen frame, so the rectangle and the content must share top-left coordinates;
 * topLeftRect converts into them.
 */
#include "images/CaptureChoice.h"

#include <limits>

QString CaptureError::description() const
{
    return tr("No display was found to capture.");
}

namespace CaptureChoice {

QRectF topLeftRect(const QRectF& rect, double firstScreenHeight)
{
    // On a screen 1000 high, y 100 with height 200 becomes 1000 - 300 = 700.
    return QRectF(
        rect.x(), firstScreenHeight - (rect.y() + rect.height()), rect.width(), rect.height());
}

namespace {

// Intersection that counts touching edges as apart, as window frames do.
bool meets(const QRectF& a, const QRectF& b)
{
    return a.intersects(b);
}

bool holds(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() && inner.top() >= outer.top()
        && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

double scaleFor(const QRectF& rect, const CaptureContent& content)
{
    // A window across two displays takes the scale of the one under its centre.
    for (const auto& display : content.displays)
        if (display.frame.contains(rect.center())) return display.scale;
    for (const auto& display : content.displays)
        if (meets(display.frame, rect)) return display.scale;
    return content.displays.isEmpty() ? 1.0 : content.displays.first().scale;
}

} // namespace

std::variant<CaptureTarget, CaptureError> chooseTarget(
    const QRectF& r, const CaptureContent& content, qint64 ownPid)
{
    const CaptureContent::WindowInfo* front = nullptr;
    qsizetype frontRank = std::numeric_limits<qsizetype>::max();
    for (const auto& window : content.windows) {
        if (!window.onScreen || window.layer != 0) continue;
        if (window.pid && *window.pid == ownPid) continue;
        if (!meets(window.frame, r)) continue;
        qsizetype rank = content.stackingOrder.indexOf(window.id);
        // Windows missing from the stacking order rank behind each listed one.
        if (rank < 0) rank = std::numeric_limits<qsizetype>::max() - 1;
        // Strictly earlier only: among equals the first listed wins.
        if (!front || rank < frontRank) {
            front = &window;
            frontRank = rank;
        }
    }
    // Only the front candidate counts: a window further back that holds the whole rectangle lies
    // partly behind it, so the display is taken instead.
    if (front && holds(front->frame, r)) {
        CaptureTarget target;
        target.filter = { CaptureTarget::Kind::OneWindow, front->id, front->frame };
        target.sourceRect = r.translated(-front->frame.topLeft());
        target.scale = scaleFor(front->frame, content);
        target.name = front->applicationName ? front->applicationName : front->title;
        return target;
    }
    if (content.displays.isEmpty()) return CaptureError {};
    const CaptureContent::DisplayInfo* display = &content.displays.first();
    for (const auto& candidate : content.displays) {
        if (meets(candidate.frame, r)) {
            display = &candidate;
            break;
        }
    }
    CaptureTarget target;
    target.filter = { CaptureTarget::Kind::DisplayArea, 0, display->frame };
    // With the display at x 1920, x 2000 becomes 80.
    target.sourceRect = r.translated(-display->frame.topLeft());
    target.scale = display->scale;
    target.name = QCoreApplication::translate("CaptureTarget", "Screen area");
    return target;
}

} // namespace CaptureChoice
