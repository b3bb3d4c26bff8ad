#include "editor/ListItemCaret.h"

#include "richtext/NoteText.h"

namespace ListItemCaret {

std::optional<int> textStart(const QString& text, TextRange line)
{
    const std::optional<QString> marker = listMarker(text, line.location, line.length);
    if (!marker) return std::nullopt;
    if (*marker != kChecklistMarker) return line.location + int(marker->size());
    // The circle, and the space after it when there is one.
    const bool spaced = line.length >= 2 && text.at(line.location + 1) == u' ';
    return line.location + (spaced ? 2 : 1);
}

int outsideMarker(const QString& text, TextRange line, int position)
{
    const std::optional<int> start = textStart(text, line);
    if (!start || position >= *start || position < line.location) return position;
    // A box is drawn over its circle: the line start is on the box too. A
    // caret before a bullet or a number is a caret before the item.
    const bool checkbox = checklistState(text, line.location) != ChecklistState::None;
    if (position == line.location && !checkbox) return position;
    return *start;
}

} // namespace ListItemCaret
