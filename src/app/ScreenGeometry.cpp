/*
 * Converts Qt's screen rectangles once, at construction, into y-up frames, and answers which
 * screen is the main one or holds a window. Both conversions use m_flip, so it has to be set
 * before the screens are converted.
 */
#include "app/ScreenGeometry.h"

#include "common/ScreenCoordinates.h"

ScreenGeometry::ScreenGeometry(
    const QList<QRect>& qtFrames, const QList<QRect>& qtVisibleFrames, int primaryIndex)
{
    if (primaryIndex >= 0 && primaryIndex < qtFrames.size()) {
        m_mainIndex = primaryIndex;
        const QRect& primary = qtFrames[primaryIndex];
        // With a primary screen at y 0 and 1080 high, the flip is 1080. QRect::bottom() would give
        // 1079.
        m_flip = double(primary.y()) + double(primary.height());
    }
    for (qsizetype i = 0; i < qtFrames.size(); ++i) {
        const QRect visible = i < qtVisibleFrames.size() ? qtVisibleFrames[i] : qtFrames[i];
        m_screens.append({ fromQt(QRectF(qtFrames[i])), fromQt(QRectF(visible)) });
    }
}

std::optional<ScreenGeometry::Screen> ScreenGeometry::mainScreen() const
{
    if (m_mainIndex < 0) return std::nullopt;
    return m_screens[m_mainIndex];
}

QRectF ScreenGeometry::mainVisibleFrame() const
{
    const auto main = mainScreen();
    return main ? main->visibleFrame : fallbackVisibleFrame();
}

std::optional<QRectF> ScreenGeometry::visibleFrameOfScreenFor(const QRectF& frame) const
{
    std::optional<QRectF> best;
    // Starting at 0 with a strict comparison, a frame that only touches a screen matches none, and
    // on equal overlaps the earlier screen wins.
    double bestArea = 0;
    for (const Screen& screen : m_screens) {
        const QRectF overlap = screen.frame.intersected(frame);
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen.visibleFrame;
        }
    }
    return best;
}

QRectF ScreenGeometry::toQt(const QRectF& yUp) const
{
    return qtRectFromFrame(yUp, m_flip);
}

QRectF ScreenGeometry::fromQt(const QRectF& topLeft) const
{
    return frameFromQtRect(topLeft, m_flip);
}
