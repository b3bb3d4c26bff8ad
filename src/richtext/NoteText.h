#pragma once

#include "richtext/NoteFontStyle.h"
#include "richtext/RichText.h"

#include <QString>

#include <optional>

// Line-start markers and the preparation of note text for display.

enum class ChecklistState { None, Open, Ticked };

// Open for "○", ticked for "●" at `index`, none for anything else or when
// `index` is not at a marker line start (0, or after CR or LF).
ChecklistState checklistState(const QString& text, int index);

// A numbered item's number has at most this many digits, as in common
// Markdown: longer runs of digits are text. Laying out a marker far wider
// than the note would take the editor minutes.
inline constexpr int kMaxListNumberDigits = 9;

// The marker of the paragraph at `start` with `length` characters:
// "checklist", "• ", 1 to kMaxListNumberDigits digits with ". ", or nothing.
std::optional<QString> listMarker(const QString& text, int start, int length);
inline const QString kChecklistMarker = QStringLiteral("checklist");

// Hanging indent and checklist kern for one paragraph.
void styleListParagraph(RichText& text, TextRange content, TextRange enclosing);
// Every paragraph `range` touches (clamped, widened to whole paragraphs).
void restyleListParagraphs(RichText& text, TextRange range);
// Done colour and strikethrough after a line's "●" (lines of 2+ characters).
void styleDoneLine(RichText& text, TextRange line);
// Plain ink and no strikethrough over `range`: text that leaves the ticked
// state (unticked, or moved onto an open item) leaves its look too.
void clearDoneStyle(RichText& text, TextRange range);

// Converts legacy markers, re-fonts for `style`, sets the ink colour, styles
// ticked lines and list indents; returns a new value.
RichText normalizeNoteText(const RichText& text, NoteFontStyle style);
