#pragma once

#include "editor/EditorContext.h"
#include "editor/EditorEdit.h"

#include <QString>
#include <QStringView>

#include <optional>

// Markdown applied while typing, and Return on lists, code and headings.
// Each decision reads only the line holding the selection's start.
namespace TypingRules {

// What a single space turns a line's whole prefix into.
enum class LineShortcut { OpenItem, TickedItem, Bullet, Heading1, Heading2, Heading3, Code };
std::optional<LineShortcut> lineShortcut(QStringView prefix);

// "*", "_", "~" or a backquote typed on its own.
bool isInlineTrigger(QStringView typed);

// Text the user typed (a key press or an input method's commit) in place of
// the selection. Nothing when the platform's own insertion is all there is
// to it; otherwise the editor applies the edit instead of inserting. Text
// inserted by program (with a replacement range of its own) never comes here.
std::optional<EditorEdit> typeText(const EditorContext& context, const QString& typed);

// Return: always handled; the editor applies the edit instead of its own
// newline.
EditorEdit pressReturn(const EditorContext& context);

// The marker after a numbered item's: its number plus one ("007. " gives
// "8. "); the same marker when the digits do not read as a 64-bit number or
// the next number has more digits than a marker may hold.
QString nextNumberMarker(const QString& marker);

} // namespace TypingRules
