#pragma once

#include "editor/ClipboardContents.h"
#include "editor/EditorContext.h"
#include "editor/EditorEdit.h"

#include <optional>

// Paste, drop and middle-click paste into a note: one path for all three.
namespace PasteDecision {

enum class Kind { Nothing, PlainText, Image };

// Text wins over an image; an empty text counts as none.
Kind preferredKind(const ClipboardContents& contents);

// Text is inserted in the typing attributes, never with the clipboard's
// formatting; an image becomes a PNG attachment on a line of its own, sized
// for `containerWidth`. Nothing when there is nothing to paste.
std::optional<EditorEdit> paste(const EditorContext& context, const ClipboardContents& contents,
    std::optional<double> containerWidth);

// Paste Markdown: the text converted from Markdown in place of the selection,
// as it is (the editor's tidy pass fonts it for the note). Nothing without
// text, even when an image is there.
std::optional<EditorEdit> pasteMarkdown(
    const EditorContext& context, const ClipboardContents& contents);
// The two halves of it, for a text converted over several turns: the
// Markdown to convert, nothing without text; then the edit that puts the
// converted text in place of the selection.
std::optional<QString> markdownToPaste(const ClipboardContents& contents);
EditorEdit pasteConverted(const EditorContext& context, RichText converted);

} // namespace PasteDecision
