/*
 * Places note windows by arithmetic on rectangles alone. New notes share one cascade from the top
 * right corner, while torn-off pages and duplicates are placed relative to their source. For a
 * saved frame, placedFrame first brings back a window that is out of reach, then moves it wholly
 * inside one screen unless it already lies whole across several.
 */
#include "app/NoteFrames.h"

#include "app/ScreenGeometry.h"
#include "common/ScreenCoordinates.h"
#include "richtext/TextLines.h"

#include <algorithm>

namespace NoteFrames {

namespace {

constexpr double kMargin = 32;
constexpr double kCascadeStep = 28;
constexpr int kCascadeCycle = 8;

} // namespace

double cascadeOffset(int openNotes)
{
    // With 7 notes open the offset is 196; with 8 it is back at 0.
    return kCascadeStep * double(openNotes % kCascadeCycle);
}

QRectF cascadedFrame(const QRectF& visible, int openNotes, double width, double height)
{
    const double c = cascadeOffset(openNotes);
    return { maxX(visible) - width - kMargin - c, maxY(visible) - height - kMargin - c, width,
        height };
}

QRectF newNoteFrame(const QRectF& visible, int openNotes)
{
    return cascadedFrame(visible, openNotes, 260, 220);
}

QRectF welcomeNoteFrame(const QRectF& visible, int openNotes)
{
    return cascadedFrame(visible, openNotes, 300, 260);
}

int nonEmptyLineCount(const QString& text, int atMost)
{
    int lines = 0;
    bool inLine = false;
    for (const QChar c : text) {
        if (TextLines::isNewline(c)) {
            inLine = false;
        } else if (!inLine) {
            // A line counts at its first character that is not a newline, so a line of spaces
            // counts and a run of newlines adds nothing.
            inLine = true;
            if (++lines == atMost) break;
        }
    }
    return lines;
}

double textNoteHeight(const QString& text)
{
    // Past the tallest frame more lines change nothing: a long text is not
    // read to its end.
    constexpr double kLowest = 150.0;
    constexpr double kTallest = 380.0;
    // (380 - 80) / 24 is 12.5, so the 13th line already asks for 392 and is cut to 380.
    constexpr int kLinesForTallest = int((kTallest - 80.0) / 24.0) + 1;
    return std::min(
        kTallest, std::max(kLowest, 24.0 * nonEmptyLineCount(text, kLinesForTallest) + 80.0));
}

QRectF textNoteFrame(const QRectF& visible, int openNotes, const QString& text)
{
    return cascadedFrame(visible, openNotes, 260, textNoteHeight(text));
}

QRectF tearOffFrame(const QRectF& source, const QRectF& visible)
{
    // A 260 x 220 source gives a 221 x 187 page. The height is capped at 360, the width is not.
    const double w = std::max(200.0, 0.85 * source.width());
    const double h = std::max(140.0, std::min(360.0, 0.85 * source.height()));
    double x = maxX(source) + 18;
    double y = maxY(source) - h - 24;
    // Staying on screen wins over staying clear of the source: with little room on the left too,
    // the page may cover it.
    if (x + w > maxX(visible)) x = std::max(minX(visible), minX(source) - w - 18);
    y = std::max(minY(visible), y);
    // A page taller than the screen keeps its top on screen.
    y = std::min(maxY(visible) - h, y);
    return { x, y, w, h };
}

QRectF duplicateFrame(const QRectF& source, const std::optional<QRectF>& visible)
{
    QRectF frame = source.translated(28, -28);
    if (visible && minY(*visible) > minY(frame)) frame.moveTo(frame.x(), minY(source));
    return frame;
}

QRectF onScreenFrame(
    const QRectF& frame, const QList<QRectF>& visibleFrames, const QRectF& mainVisible)
{
    // The core leaves out a third of the size on each side, at most 40: a strip 30 high keeps its
    // middle 10. A window showing only a sliver of its edge therefore counts as off screen.
    const double dx = std::min(frame.width() / 3, 40.0);
    const double dy = std::min(frame.height() / 3, 40.0);
    const QRectF core = frame.adjusted(dx, dy, -dx, -dy);
    for (const QRectF& visible : visibleFrames) {
        if (core.intersects(visible)) return frame;
    }
    return cascadedFrame(mainVisible, 0, frame.width(), frame.height());
}

QRectF shownFrame(const QRectF& frame, const QRectF& visible)
{
    // std::clamp needs its lower bound not to exceed the upper one, so a window as wide as the
    // screen or wider is handled apart; the height below follows the same rule.
    const double x = frame.width() >= visible.width()
        ? minX(visible)
        : std::clamp(frame.x(), minX(visible), maxX(visible) - frame.width());
    const double y = frame.height() >= visible.height()
        ? maxY(visible) - frame.height()
        : std::clamp(frame.y(), minY(visible), maxY(visible) - frame.height());
    return { x, y, frame.width(), frame.height() };
}

QRectF placedFrame(const QRectF& frame, const ScreenGeometry& screens)
{
    QList<QRectF> visible;
    for (const ScreenGeometry::Screen& screen : screens.screens())
        visible.append(screen.visibleFrame);
    // Runs first because a frame moved back to the main screen keeps its size and may still stick
    // out, which shownFrame then settles.
    const QRectF kept = onScreenFrame(frame, visible, screens.mainVisibleFrame());
    // Across the seam of two screens, but whole on them: where it was put.
    if (liesOnScreens(kept, visible)) return kept;
    return shownFrame(
        kept, screens.visibleFrameOfScreenFor(kept).value_or(screens.mainVisibleFrame()));
}

} // namespace NoteFrames
