/*
 * Works out what each formatting command does and hands it back as an edit, as typing attributes
 * or as both, leaving the given text unchanged. Font commands go through changeFonts, underline
 * and strikethrough through toggleLineStyle; both answer with typing attributes for an empty
 * selection and otherwise rewrite a copy in restyleSelection. The list commands change the marker
 * of the line where the selection starts. Inserting an image chains three steps: imageDisplaySize,
 * renderImagePng, and the attachment built from their results.
 */
#include "editor/FormattingCommands.h"

#include "common/Style.h"
#include "richtext/TextLines.h"
#include "richtext/TextStyles.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace FormattingCommands {

namespace {

const QChar kOpenCircle(0x25CB);
const QChar kTickedCircle(0x25CF);
// The two boxes are only recognised as markers; new items are written with the circles.
const QChar kLegacyOpen(0x2610);
const QChar kLegacyTicked(0x2611);
// The Unicode object replacement character, which holds the image's place in the text while the
// attributes carry the image.
const QChar kAttachmentCharacter(0xFFFC);
const QString kBulletMarker = QStringLiteral("\u2022 ");
const QString kOpenItemMarker = QStringLiteral("\u25CB ");

// Text without a font attribute counts as set in the default note font, so every font command has
// a font to start from.
FontDescriptor fontOf(const TextAttributes& attributes)
{
    return attributes.font.value_or(defaultNoteFont());
}

// An attribute-only edit of the selection: `change` rewrites the copy.
template <typename Change>
CommandResult restyleSelection(const RichText& text, TextRange selection, const Change& change)
{
    // `change` works on indices from 0 in the copy, while the edit keeps the selection's range in
    // the whole text. It must not add or remove characters, because the edit is marked as
    // attributes only.
    RichText copy = text.mid(selection);
    change(copy, { 0, copy.length() });
    CommandResult result;
    result.edit = TextEdit { selection, copy, true };
    return result;
}

// `convert` maps each font of the selection, or the typing font, to its new one.
template <typename Convert>
CommandResult changeFonts(
    const RichText& text, TextRange selection, const TextAttributes& typing, const Convert& convert)
{
    if (selection.isEmpty()) {
        TextAttributes next = typing;
        next.font = convert(fontOf(typing));
        return { std::nullopt, next };
    }
    return restyleSelection(text, selection, [&](RichText& copy, TextRange all) {
        // Each font run is converted on its own, so a selection with sizes 12 and 18 keeps two
        // sizes instead of taking the first one.
        for (const AttributeRun& run : copy.runsOf(TextAttributes::Key::Font, all)) {
            TextAttributes font;
            font.font = convert(fontOf(run.attributes));
            copy.addAttributes(font, run.range);
        }
    });
}

// An absent value and an explicit 0 both mean off.
bool isSet(const std::optional<int>& style)
{
    return style.value_or(0) != 0;
}

// `member` and `key` must name the same attribute: the first reads and sets it, the second removes
// it.
CommandResult toggleLineStyle(const RichText& text, TextRange selection,
    const TextAttributes& typing, std::optional<int> TextAttributes::*member,
    TextAttributes::Key key)
{
    if (selection.isEmpty()) {
        TextAttributes next = typing;
        if (isSet(next.*member))
            next.remove(key);
        else
            next.*member = 1;
        return { std::nullopt, next };
    }
    // The first selected character decides for the whole selection: if it is plain, everything
    // gets the line, even parts that had it already.
    const bool on = isSet(text.attributesAt(selection.location).*member);
    return restyleSelection(text, selection, [&](RichText& copy, TextRange all) {
        if (on) {
            copy.removeAttribute(key, all);
        } else {
            TextAttributes line;
            line.*member = 1;
            copy.addAttributes(line, all);
        }
    });
}

// Length of the checklist marker at a line start: the circle, and the space
// after it only when there is one (a letter right after the circle is text).
int checklistMarkerLength(const QString& text, TextRange line)
{
    // "○ milk" gives 2, while "○milk" and a lone circle give 1. The length test keeps the look at
    // the second character inside the line.
    return line.length >= 2 && text.at(line.location + 1) == u' ' ? 2 : 1;
}

} // namespace

TextRange lineRange(const QString& text, int location)
{
    const int at = std::clamp(location, 0, int(text.size()));
    TextRange line = TextLines::lineRange(text, { at, 0 });
    // A loop, because the terminator can be two characters: "ab\r\n" shrinks from length 4 to 2.
    while (line.length > 0) {
        const QChar last = text.at(line.end() - 1);
        if (last != u'\r' && last != u'\n') break;
        --line.length;
    }
    return line;
}

ChecklistState checkboxState(const QString& text, int lineStart, int length)
{
    // An empty line must be caught here, since its start may be the end of the text or the
    // terminator itself.
    if (length <= 0 || lineStart < 0 || lineStart >= text.size()) return ChecklistState::None;
    const QChar first = text.at(lineStart);
    if (first == kOpenCircle || first == kLegacyOpen) return ChecklistState::Open;
    if (first == kTickedCircle || first == kLegacyTicked) return ChecklistState::Ticked;
    return ChecklistState::None;
}

TextEdit replaceLineStart(int lineStart, int length, const QString& marker)
{
    return { { lineStart, length }, RichText(marker, plainAttributes()), false };
}

CommandResult toggleTrait(
    const RichText& text, TextRange selection, const TextAttributes& typing, Trait trait)
{
    const auto has = [trait](const FontDescriptor& font) {
        return trait == Trait::Bold ? font.bold : font.italic;
    };
    const auto with = [trait](const FontDescriptor& font, bool on) {
        return trait == Trait::Bold ? font.withBold(on) : font.withItalic(on);
    };
    // The first selected character, or the typing font, decides whether the trait is added or
    // removed. Every run is then set to that same value rather than flipped, so a mixed selection
    // ends up uniform.
    const FontDescriptor decider
        = selection.isEmpty() ? fontOf(typing) : fontOf(text.attributesAt(selection.location));
    const bool add = !has(decider);
    return changeFonts(
        text, selection, typing, [&](const FontDescriptor& font) { return with(font, add); });
}

CommandResult toggleStrikethrough(
    const RichText& text, TextRange selection, const TextAttributes& typing)
{
    return toggleLineStyle(text, selection, typing, &TextAttributes::strikethrough,
        TextAttributes::Key::Strikethrough);
}

CommandResult toggleUnderline(
    const RichText& text, TextRange selection, const TextAttributes& typing)
{
    return toggleLineStyle(
        text, selection, typing, &TextAttributes::underline, TextAttributes::Key::Underline);
}

std::optional<TextEdit> toggleChecklist(const RichText& text, TextRange selection)
{
    // Only the line holding the selection's start is changed, even when the selection covers more
    // lines.
    const TextRange line = lineRange(text.text(), selection.location);
    if (checkboxState(text.text(), line.location, line.length) == ChecklistState::None)
        return replaceLineStart(line.location, 0, kOpenItemMarker);
    const int n = checklistMarkerLength(text.text(), line);
    // Removing the marker also clears the done style, so a ticked item does not stay struck
    // through as plain text. That is why the whole line is replaced: "● milk", 6 characters, gives
    // way to the 4 of "milk".
    RichText rest = text.mid({ line.location + n, line.length - n });
    clearDoneStyle(rest, { 0, rest.length() });
    return TextEdit { line, rest, false };
}

std::optional<TextEdit> toggleBullet(const RichText& text, TextRange selection)
{
    const TextRange line = lineRange(text.text(), selection.location);
    // The marker includes its space, hence the length of 2 removed below. A bullet with a letter
    // right after it is ordinary text and gets a marker in front.
    if (QStringView(text.text()).mid(line.location, line.length).startsWith(kBulletMarker))
        return replaceLineStart(line.location, 2, QString());
    // A checklist marker is swapped for the bullet, not kept behind it: "○ milk" becomes "• milk".
    if (checkboxState(text.text(), line.location, line.length) != ChecklistState::None)
        return replaceLineStart(
            line.location, checklistMarkerLength(text.text(), line), kBulletMarker);
    return replaceLineStart(line.location, 0, kBulletMarker);
}

CommandResult increaseFontSize(
    const RichText& text, TextRange selection, const TextAttributes& typing)
{
    // The step is taken from each run's own font, so the sizes of a mixed selection move
    // separately.
    return changeFonts(text, selection, typing, nextLargerFont);
}

CommandResult decreaseFontSize(
    const RichText& text, TextRange selection, const TextAttributes& typing)
{
    return changeFonts(text, selection, typing, nextSmallerFont);
}

CommandResult setFontSize(
    const RichText& text, TextRange selection, const TextAttributes& typing, double size)
{
    return changeFonts(text, selection, typing,
        [size](const FontDescriptor& font) { return font.withSize(size); });
}

CommandResult clearFormatting(
    const RichText& text, TextRange selection, const TextAttributes& typing)
{
    Q_UNUSED(typing);
    if (selection.isEmpty()) return { std::nullopt, plainAttributes() };
    // Foreground and attachment are not touched, so images in the selection stay.
    return restyleSelection(text, selection, [](RichText& copy, TextRange all) {
        TextAttributes font;
        font.font = defaultNoteFont();
        copy.addAttributes(font, all);
        copy.removeAttribute(TextAttributes::Key::Underline, all);
        copy.removeAttribute(TextAttributes::Key::Strikethrough, all);
        copy.removeAttribute(TextAttributes::Key::Background, all);
    });
}

CommandResult applyFontStyle(
    const RichText& text, const TextAttributes& typing, NoteFontStyle style)
{
    CommandResult result;
    if (!text.isEmpty()) {
        RichText copy = text;
        // The runs are read from `text` while `copy` is written, so the restyling does not disturb
        // the ranges being walked.
        for (const AttributeRun& run : text.runs())
            restyleFontRun(style, run, copy);
        restyleListParagraphs(copy, { 0, copy.length() });
        // Without a difference there is no edit, so choosing the style already in use adds no undo
        // step.
        if (!(copy == text)) result.edit = TextEdit { { 0, text.length() }, copy, true };
    }
    // The typing font is set even when the text is empty or unchanged, so what is typed next
    // follows the style.
    TextAttributes next = typing;
    next.font = fontForStyle(style, fontOf(typing).pointSize, false, false);
    result.typingAttributes = next;
    return result;
}

FormattingState formattingState(
    const RichText& text, TextRange selection, const TextAttributes& typing)
{
    // A selection that starts at the end of the text has no character to read, so the typing
    // attributes answer instead.
    const bool inside = !selection.isEmpty() && selection.location < text.length();
    const TextAttributes attributes = inside ? text.attributesAt(selection.location) : typing;
    const FontDescriptor font = fontOf(attributes);
    return { font.bold, font.italic, isSet(attributes.underline), font.pointSize };
}

QSizeF imageDisplaySize(QSizeF imageSize, std::optional<double> containerWidth)
{
    const double w = imageSize.width();
    const double h = imageSize.height();
    // Written as a negation so that NaN is turned away too; `w <= 0` would let it through.
    if (!(w > 0) || !(h > 0)) return {};
    // A 1000 by 500 image in a container 312 wide has a maximum of 300, a scale of 0.3 and a
    // result of 300 by 150. A container 50 wide still allows 60, and an image 40 wide keeps its
    // size because the scale stops at 1.
    const double maximum = containerWidth ? std::max(60.0, *containerWidth - 12.0) : 228.0;
    const double scale = std::min(maximum / w, 1.0);
    // std::round rounds halves away from zero.
    return { std::round(w * scale), std::round(h * scale) };
}

QByteArray renderImagePng(const QImage& image, QSizeF displaySize)
{
    // A shown size of 300 by 150 gives a bitmap of 600 by 300 pixels.
    const QSize pixels(int(displaySize.width()) * 2, int(displaySize.height()) * 2);
    if (pixels.isEmpty() || image.isNull()) return {};
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) return {};
    // A new QImage holds uninitialised pixels; clearing them lets transparent parts of the image
    // stay transparent.
    bitmap.fill(Qt::transparent);
    {
        // The block ends the painter before the bitmap is saved, so all drawing is finished by
        // then.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), pixels), image);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.save(&buffer, "PNG")) return {};
    return png;
}

std::optional<TextEdit> insertImage(const RichText& text, TextRange selection, const QImage& image,
    std::optional<double> containerWidth)
{
    // Uses the size after the device pixel ratio: 400 pixels at a ratio of 2 count as 200.
    const QSizeF shown = imageDisplaySize(image.deviceIndependentSize(), containerWidth);
    // Also catches a very flat image whose height was rounded to 0.
    if (shown.isEmpty()) return std::nullopt;
    QByteArray png = renderImagePng(image, shown);
    if (png.isEmpty()) return std::nullopt;

    RichText insertion;
    const int at = selection.location;
    // A line break goes in front only when the character before is not one already. With the caret
    // after "ab" the insertion is three characters: break, attachment, break; at the start of the
    // text it is two.
    if (at > 0 && at <= text.length() && text.text().at(at - 1) != u'\n')
        insertion.append(QStringLiteral("\n"), plainAttributes());
    TextAttributes attachment = plainAttributes();
    attachment.attachment = ImageAttachment { std::move(png), shown };
    insertion.append(QString(kAttachmentCharacter), attachment);
    insertion.append(QStringLiteral("\n"), plainAttributes());
    return TextEdit { selection, insertion, false };
}

} // namespace FormattingCommands
