#pragma once

#include "common/TextRange.h"
#include "richtext/RichText.h"

// What the editor knows when a key, a click or a paste arrives, cut down to
// the paragraph holding the selection's start: the decisions look at that
// line only, so they cost the same in a one-line note and in a long one.
struct EditorContext {
    RichText text; // whole paragraphs from 0 or from just after a line break
    int offset = 0; // where `text` starts in the note
    TextRange selection; // in the note's indices
    TextAttributes typingAttributes;

    // The paragraph of `note` that holds the selection's start (found by
    // looking at that paragraph only). Tests and tools use it; the editor
    // builds the same from its document's current block.
    static EditorContext around(
        const RichText& note, TextRange selection, const TextAttributes& typingAttributes);
    // The paragraph holding `location` instead (a click away from the caret).
    static EditorContext around(const RichText& note, int location, TextRange selection,
        const TextAttributes& typingAttributes);

    // The line holding `location` (note indices, clamped to `text`), without
    // its terminator.
    TextRange lineRange(int location) const;
    QString textIn(TextRange noteRange) const;
    RichText richTextIn(TextRange noteRange) const;
    TextAttributes attributesAt(int location) const;
    // The selection in the indices of `text`.
    TextRange localSelection() const;
};
