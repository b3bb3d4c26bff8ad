/*
 * Computes the target rectangles of the two arranged layouts and moves no window itself. Result i
 * belongs to input i, so a caller can pair frames with its windows by index. As y grows upwards,
 * places are measured down from the top edge and a frame's y is its lower side.
 */
#include "app/LayoutFrames.h"

#include "app/NoteFrames.h"

#include <algorithm>
#include <cmath>

namespace LayoutFrames {

namespace {
constexpr double kMargin = 24;
constexpr double kGutter = 16;
constexpr double kCellWidth = 260;
constexpr double kCollapsedHeight = 30;
constexpr double kStackInset = 32;
constexpr double kStackStep = 28;
constexpr int kStackRepeat = 12;
} // namespace

QList<QRectF> stack(const QRectF& visible, const QList<QSizeF>& sizes)
{
    QList<QRectF> frames;
    frames.reserve(sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // The note at i = 11 is shifted by 308, the one at i = 12 by 0 again.
        const double k = kStackStep * double(i % kStackRepeat);
        const QSizeF& size = sizes[i];
        frames.append({ NoteFrames::maxX(visible) - size.width() - kStackInset - k,
            NoteFrames::maxY(visible) - size.height() - kStackInset - k, size.width(),
            size.height() });
    }
    return frames;
}

int gridColumns(const QRectF& visible)
{
    // The last column needs no gutter, so one is added back: a width of 1000 gives (1000 - 48 +
    // 16) / 276 = 3.5, cut to 3.
    const double columns
        = std::trunc((visible.width() - 2 * kMargin + kGutter) / (kCellWidth + kGutter));
    // A screen too narrow for one full column still gets one.
    return std::max(1, int(std::max(0.0, columns)));
}

double gridRowHeight(const QRectF& visible, int rows)
{
    const double g = ((visible.height() - 2 * kMargin) - (rows - 1) * kGutter) / rows;
    return std::min(240.0, std::max(120.0, g));
}

QList<QRectF> grid(const QRectF& visible, const QList<bool>& collapsed)
{
    const int n = int(collapsed.size());
    const int q = gridColumns(visible);
    // Rounded up, so 7 notes in 3 columns take 3 rows; at least 1, because the row height divides
    // by it.
    const int r = std::max(1, (n + q - 1) / q);
    const double g = gridRowHeight(visible, r);
    QList<QRectF> frames;
    frames.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int column = i % q;
        const int row = i / q;
        const double height = collapsed[i] ? kCollapsedHeight : g;
        // Rows that do not fit lie below the visible frame: nothing is clamped.
        frames.append({ NoteFrames::minX(visible) + kMargin + (kCellWidth + kGutter) * column,
            NoteFrames::maxY(visible) - kMargin - row * (g + kGutter) - height, kCellWidth,
            height });
    }
    return frames;
}

} // namespace LayoutFrames
