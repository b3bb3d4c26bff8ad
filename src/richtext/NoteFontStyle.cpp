/*
 * Maps a note's style to a font for each run, and to and from a raw string. restyleFontRun asks
 * restyledRunFont for the new font and writes it only on a change. restyledRunFont clamps the
 * size, sets code runs apart and leaves the rest to fontForStyle.
 */
#include "richtext/NoteFontStyle.h"

#include "common/Style.h"
#include "richtext/TextStyles.h"

#include <algorithm>

namespace {

constexpr double kMinimumRunSize = 9.0;
constexpr double kMaximumRunSize = 72.0;

FontDescriptor withDesign(FontDescriptor::Design design, double size, bool bold)
{
    FontDescriptor font = FontDescriptor::system(size, bold);
    font.design = design;
    return font;
}

} // namespace

QString rawValue(NoteFontStyle style)
{
    switch (style) {
    case NoteFontStyle::Standard: return QStringLiteral("standard");
    case NoteFontStyle::Rounded: return QStringLiteral("rounded");
    case NoteFontStyle::Serif: return QStringLiteral("serif");
    case NoteFontStyle::Mono: return QStringLiteral("mono");
    case NoteFontStyle::Handwritten: return QStringLiteral("handwritten");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return QStringLiteral("standard");
}

std::optional<NoteFontStyle> noteFontStyleFromRawValue(const QString& raw)
{
    // Searches through rawValue, so the two directions cannot disagree. The match is exact:
    // "Serif" finds nothing.
    for (const NoteFontStyle style : allNoteFontStyles) {
        if (rawValue(style) == raw) return style;
    }
    return std::nullopt;
}

FontDescriptor fontForStyle(NoteFontStyle style, double size, bool bold, bool italic)
{
    FontDescriptor font;
    switch (style) {
    case NoteFontStyle::Standard: font = FontDescriptor::system(size, bold); break;
    case NoteFontStyle::Rounded:
        font = withDesign(FontDescriptor::Design::Rounded, size, bold);
        break;
    case NoteFontStyle::Serif: font = withDesign(FontDescriptor::Design::Serif, size, bold); break;
    case NoteFontStyle::Mono: font = FontDescriptor::monospaced(size, bold); break;
    case NoteFontStyle::Handwritten:
        font = FontDescriptor::named(handwritingFamily(), size, bold);
        break;
    }
    // Italic goes on last, since none of the factories above is given it.
    return font.withItalic(italic);
}

FontDescriptor restyledRunFont(NoteFontStyle style, const TextAttributes& attributes)
{
    const FontDescriptor current = attributes.font.value_or(defaultNoteFont());
    // A size of 6 becomes 9, and 100 becomes 72.
    const double size = std::clamp(current.pointSize, kMinimumRunSize, kMaximumRunSize);
    if (isCodeStyled(attributes)) {
        // Code already in a monospaced face keeps it, size included.
        if (current.isMonospaced()) return current;
        return FontDescriptor::monospaced(size);
    }
    return fontForStyle(style, size, current.bold, current.italic);
}

void restyleFontRun(NoteFontStyle style, const AttributeRun& run, RichText& text)
{
    // A run without a font counts as the default note font, so it stays without one when the style
    // gives that same font.
    const FontDescriptor current = run.attributes.font.value_or(defaultNoteFont());
    const FontDescriptor font = restyledRunFont(style, run.attributes);
    if (font == current) return;
    TextAttributes change;
    change.font = font;
    text.addAttributes(change, run.range);
}
