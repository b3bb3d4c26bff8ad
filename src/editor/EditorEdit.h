#pragma once

#include "editor/FormattingCommands.h"

#include <QList>

#include <optional>

// What the editor does for a typed key, a Return, a checkbox click or a
// paste, in place of the platform's own handling.
struct EditorEdit {
    // Applied in order; each is one undo step, and its range is in the text
    // as the steps before it left it.
    QList<TextEdit> steps;
    // The selection afterwards, in the note's indices.
    TextRange selection;
    // Typing attributes afterwards; absent: whatever the insertion left.
    std::optional<TextAttributes> typingAttributes;

    friend bool operator==(const EditorEdit&, const EditorEdit&) = default;
};

// Applies `edit` to the whole note (the editor does the same on its document).
void applyEditorEdit(RichText& note, const EditorEdit& edit);
