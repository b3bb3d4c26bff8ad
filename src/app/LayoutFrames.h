#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

// Where the stack and the grid put the notes. Frames are y-up (see
// ScreenGeometry); `visible` is the main screen's visible frame.
namespace LayoutFrames {

// A cascade from the top right corner, 28 pt per note, repeating every 12.
QList<QRectF> stack(const QRectF& visible, const QList<QSizeF>& sizes);

// Columns of 260-pt cells from the top left; a collapsed note is 30 pt high
// at the top of its cell.
QList<QRectF> grid(const QRectF& visible, const QList<bool>& collapsed);

int gridColumns(const QRectF& visible);
// The row height for `rows` rows, kept within 120...240.
double gridRowHeight(const QRectF& visible, int rows);

} // namespace LayoutFrames
