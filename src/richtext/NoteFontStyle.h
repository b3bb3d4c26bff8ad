#pragma once

#include "common/FontDescriptor.h"
#include "richtext/RichText.h"

#include <QString>

#include <array>
#include <optional>

// The font family of a whole note.
enum class NoteFontStyle { Standard, Rounded, Serif, Mono, Handwritten };

// Declaration order, the order of every menu that lists them.
inline constexpr std::array<NoteFontStyle, 5> allNoteFontStyles { NoteFontStyle::Standard,
    NoteFontStyle::Rounded, NoteFontStyle::Serif, NoteFontStyle::Mono, NoteFontStyle::Handwritten };

// "standard", "rounded", "serif", "mono", "handwritten".
QString rawValue(NoteFontStyle style);
std::optional<NoteFontStyle> noteFontStyleFromRawValue(const QString& raw);

// The handwritten style's face: FontDescriptor::named(handwritingFamily(),
// size, bold). The view draws it in its Light weight for regular text and its
// Bold weight for bold, and falls back to the system face of the same weight
// where the face is not installed (Debian: fonts-comic-neue).
inline QString handwritingFamily()
{
    return QStringLiteral("Comic Neue");
}

// The style's font at a size; the handwriting face is a named face that the
// view falls back from to the system face of the same weight when missing.
FontDescriptor fontForStyle(NoteFontStyle style, double size, bool bold, bool italic);

// The font a run with `attributes` gets when re-fonted for `style`.
FontDescriptor restyledRunFont(NoteFontStyle style, const TextAttributes& attributes);

// Re-fonts one attribute run of `text` for `style` (sizes clamped to 9...72,
// code runs monospaced, bold and italic kept); leaves a run that is already
// right untouched.
void restyleFontRun(NoteFontStyle style, const AttributeRun& run, RichText& text);
