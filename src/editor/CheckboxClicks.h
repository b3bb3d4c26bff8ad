#pragma once

#include "editor/EditorContext.h"
#include "editor/EditorEdit.h"

#include <QPointF>
#include <QRectF>

#include <optional>

// Ticking and unticking a checklist item by clicking its box.
namespace CheckboxClicks {

// The square that takes the clicks: 14 × 14 centred horizontally on the
// circle's glyph and vertically on its whole line (paragraph spacing after
// it included), grown by 3 on every side, moved by the text's origin.
QRectF hitRect(const QRectF& circleGlyphBounds, const QRectF& lineRect, QPointF textOrigin = {});

// A click at `point` that the platform places at character `index`, with a
// context around `index`; the editor passes the hit rectangle of that
// index's line (nothing when it has no layout for it). An edit when the
// click lands on a box: the click then neither moves the caret nor selects.
std::optional<EditorEdit> click(const EditorContext& context, int index, QPointF point,
    const std::optional<QRectF>& lineHitRect);

// Ticks or unticks `line` (note indices) as one undo step, keeping the
// selection.
EditorEdit setChecked(const EditorContext& context, TextRange line, bool tick);

} // namespace CheckboxClicks
