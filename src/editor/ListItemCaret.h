#pragma once

#include "common/TextRange.h"

#include <QString>

#include <optional>

// Where the caret may stand on a list item's line, so that moving by lines
// never puts it on a checkbox or inside a marker.
namespace ListItemCaret {

// The first position of the item's text on `line` (a line without its
// terminator): right after its line-start marker; nothing when the line is
// no list item.
std::optional<int> textStart(const QString& text, TextRange line);

// `position` (on `line`) moved out of the line's marker: onto the item's
// text when it stands on a checkbox (its start included) or inside another
// marker; otherwise unchanged.
int outsideMarker(const QString& text, TextRange line, int position);

} // namespace ListItemCaret
