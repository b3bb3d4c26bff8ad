#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <limits>
#include <optional>

class ScreenGeometry;

// Where the shell puts new note windows. Frames are y-up (see
// ScreenGeometry): x(), y() is the lower left corner.
namespace NoteFrames {

inline double minX(const QRectF& r)
{
    return r.x();
}
inline double maxX(const QRectF& r)
{
    return r.x() + r.width();
}
inline double minY(const QRectF& r)
{
    return r.y();
}
inline double maxY(const QRectF& r)
{
    return r.y() + r.height();
}

// 28 pt per open note, repeating every 8 notes.
double cascadeOffset(int openNotes);

// A frame of `width` x `height` whose top right corner lies 32 pt (plus the
// cascade) in from the top right corner of `visible`.
QRectF cascadedFrame(const QRectF& visible, int openNotes, double width, double height);

QRectF newNoteFrame(const QRectF& visible, int openNotes);
QRectF welcomeNoteFrame(const QRectF& visible, int openNotes);

// Lines of `text` that are not empty, split at every newline character;
// counting stops at `atMost`.
int nonEmptyLineCount(const QString& text, int atMost = std::numeric_limits<int>::max());
// 24 pt per non-empty line plus 80, kept within 150...380.
double textNoteHeight(const QString& text);
QRectF textNoteFrame(const QRectF& visible, int openNotes, const QString& text);

// Beside `source` on the right, or on its left when the right has no room.
QRectF tearOffFrame(const QRectF& source, const QRectF& visible);

// 28 pt right and down; right only when the copy would reach below the
// bottom of `visible` (no screen: no such test).
QRectF duplicateFrame(const QRectF& source, const std::optional<QRectF>& visible);

// `frame` unchanged while its core meets a visible frame of `screens`,
// otherwise moved to the top right corner of `mainVisible`.
QRectF onScreenFrame(
    const QRectF& frame, const QList<QRectF>& visibleFrames, const QRectF& mainVisible);

// Where a window with saved frame `frame` is shown: moved, size kept, until
// it lies inside `visible`, the visible frame of its screen; a window wider
// or taller than that keeps its left edge or its top strip inside.
QRectF shownFrame(const QRectF& frame, const QRectF& visible);

// Where a window saved at `frame` is shown on `screens`: back on a screen,
// then whole on it, or left as it is when it lies whole on the screens. The saved frame stays until
// the user moves the window.
QRectF placedFrame(const QRectF& frame, const ScreenGeometry& screens);

} // namespace NoteFrames
