#pragma once

#include "richtext/NoteFontStyle.h"
#include "richtext/NoteText.h"
#include "richtext/RichText.h"

#include <QImage>
#include <QString>

#include <optional>

// One undoable change a command asks the editor to make.
struct TextEdit {
    TextRange range; // the characters replaced
    RichText replacement; // what takes their place
    // Same characters with new attributes: the editor changes formats only,
    // so the caret and selection stay where they are.
    bool attributesOnly = false;

    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// What a command does: an edit of the text, new typing attributes, or both.
struct CommandResult {
    std::optional<TextEdit> edit;
    std::optional<TextAttributes> typingAttributes;
};

// What the toolbar and the menus show as check marks.
struct FormattingState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double pointSize = 14.0;

    friend bool operator==(const FormattingState&, const FormattingState&) = default;
};

// The editor's formatting commands as pure functions of the text, the
// selection and the typing attributes. They act on the selection when it is
// not empty and on the typing attributes otherwise.
namespace FormattingCommands {

enum class Trait { Bold, Italic };

// The line holding `location` (clamped), without its CR or LF terminator.
TextRange lineRange(const QString& text, int location);
// Open for "○" or "☐", ticked for "●" or "☑" as a line's first character.
ChecklistState checkboxState(const QString& text, int lineStart, int length);
// Replaces (lineStart, length) by `marker` in the plain attributes.
TextEdit replaceLineStart(int lineStart, int length, const QString& marker);

CommandResult toggleTrait(
    const RichText& text, TextRange selection, const TextAttributes& typing, Trait trait);
CommandResult toggleStrikethrough(
    const RichText& text, TextRange selection, const TextAttributes& typing);
CommandResult toggleUnderline(
    const RichText& text, TextRange selection, const TextAttributes& typing);

std::optional<TextEdit> toggleChecklist(const RichText& text, TextRange selection);
std::optional<TextEdit> toggleBullet(const RichText& text, TextRange selection);

CommandResult increaseFontSize(
    const RichText& text, TextRange selection, const TextAttributes& typing);
CommandResult decreaseFontSize(
    const RichText& text, TextRange selection, const TextAttributes& typing);
// Not clamped here: the tidy pass clamps the changed runs.
CommandResult setFontSize(
    const RichText& text, TextRange selection, const TextAttributes& typing, double size);

CommandResult clearFormatting(
    const RichText& text, TextRange selection, const TextAttributes& typing);

// Re-fonts the whole text for `style` and re-applies the list indents; the
// typing font becomes the style's regular face at the typing size.
CommandResult applyFontStyle(
    const RichText& text, const TextAttributes& typing, NoteFontStyle style);

FormattingState formattingState(
    const RichText& text, TextRange selection, const TextAttributes& typing);

// The shown size of an image: reduced to fit `containerWidth` less 12 pt
// (at least 60; 228 without a container), never enlarged, rounded.
QSizeF imageDisplaySize(QSizeF imageSize, std::optional<double> containerWidth);
// The image drawn into a bitmap of twice its shown size, as PNG; empty on
// failure.
QByteArray renderImagePng(const QImage& image, QSizeF displaySize);
// The attachment on a line of its own in place of the selection; nothing
// for an empty image or when it cannot be encoded.
std::optional<TextEdit> insertImage(const RichText& text, TextRange selection, const QImage& image,
    std::optional<double> containerWidth);

} // namespace FormattingCommands
