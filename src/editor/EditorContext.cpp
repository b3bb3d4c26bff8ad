/*
 * Cuts one paragraph out of a note and translates between the note's indices and the paragraph's
 * own. Locations come in as note indices and lose `offset` before `text` is read; lineRange adds
 * it back to its result.
 */
#include "editor/EditorContext.h"

#include "editor/FormattingCommands.h"
#include "richtext/TextLines.h"

#include <algorithm>

EditorContext EditorContext::around(
    const RichText& note, TextRange selection, const TextAttributes& typingAttributes)
{
    return around(note, selection.location, selection, typingAttributes);
}

EditorContext EditorContext::around(
    const RichText& note, int location, TextRange selection, const TextAttributes& typingAttributes)
{
    const int at = std::clamp(location, 0, note.length());
    const TextRange paragraph = TextLines::paragraphRange(note.text(), { at, 0 });
    return { note.mid(paragraph), paragraph.location, selection, typingAttributes };
}

TextRange EditorContext::lineRange(int location) const
{
    // With offset 10 and text "abc\n", location 12 becomes 2, the line found is 0 to 3, and the
    // result starts at 10 with length 3.
    const int local = std::clamp(location - offset, 0, text.length());
    TextRange line = FormattingCommands::lineRange(text.text(), local);
    line.location += offset;
    return line;
}

QString EditorContext::textIn(TextRange noteRange) const
{
    return richTextIn(noteRange).text();
}

RichText EditorContext::richTextIn(TextRange noteRange) const
{
    return text.mid({ noteRange.location - offset, noteRange.length });
}

TextAttributes EditorContext::attributesAt(int location) const
{
    return text.attributesAt(location - offset);
}

TextRange EditorContext::localSelection() const
{
    // The length is not cut to `text`, so a selection over several paragraphs reaches past its
    // end.
    return { selection.location - offset, selection.length };
}
