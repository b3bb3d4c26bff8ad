#pragma once

#include "common/TextRange.h"
#include "editor/EditorEdit.h"

#include <QRectF>

#include <functional>
#include <optional>

class ChecklistTextView;
class QKeyEvent;
class QMimeData;
class QMouseEvent;

// The typing rules, checkbox clicks and paste decisions, read from the
// editor's state and its events; the text view applies what they decide.
namespace EditorInput {

// What a key calls for (Return, a line-start shortcut, an inline span);
// nothing when the platform's own handling is all there is to it.
std::optional<EditorEdit> keyEdit(const ChecklistTextView& view, const QKeyEvent& event);
// A press on a checkbox: the edit that ticks or unticks it.
std::optional<EditorEdit> clickEdit(const ChecklistTextView& view, const QMouseEvent& event);
// Paste, drop and middle-click paste of what did not come from a note.
std::optional<EditorEdit> pasteEdit(const ChecklistTextView& view, const QMimeData& data);
// Paste Markdown, in two halves: the text converted in between.
std::optional<QString> markdownToPaste(const QMimeData& data);
EditorEdit pasteConvertedEdit(const ChecklistTextView& view, RichText converted);

// Where clicks tick the box of `line` (note indices), in viewport
// coordinates; nothing when the line is empty or not laid out.
std::optional<QRectF> checkboxHitRect(const ChecklistTextView& view, TextRange line);

} // namespace EditorInput
