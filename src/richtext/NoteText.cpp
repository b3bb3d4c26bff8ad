/*
 * Recognises list markers in plain text and derives a note's styling from them: hanging indents,
 * the gap after a checklist circle, and struck-out ink on ticked lines. Styled text is mostly
 * rebuilt run by run in a RichTextBuilder and then put in place of the old, with the characters'
 * count unchanged so that offsets stay valid. normalizeNoteText runs the whole chain: circles,
 * then fonts and ink, then paragraph styles, which measure the fonts set before.
 */
#include "richtext/NoteText.h"

#include "common/Style.h"
#include "common/TextMeasurer.h"
#include "richtext/RegexDialect.h"
#include "richtext/RichTextBuilder.h"
#include "richtext/TextLines.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr char16_t kOpenCircle = u'\u25CB';
constexpr char16_t kTickedCircle = u'\u25CF';
constexpr char16_t kLegacyOpenBox = u'\u2610';
constexpr char16_t kLegacyTickedBox = u'\u2611';
// Used twice, as the kern on the space and in the indent; both must agree or wrapped lines miss
// the text's left edge.
constexpr double kChecklistKern = 4.0;

// The space belongs to the marker, so a bullet directly followed by text is not a list item.
const QString& bulletMarker()
{
    static const QString marker = QStringLiteral("\u2022 ");
    return marker;
}

const QRegularExpression& numberedMarkerPattern()
{
    static const QRegularExpression pattern
        = RegexDialect::compile(QStringLiteral(R"(^\d{1,%1}\. )").arg(kMaxListNumberDigits));
    return pattern;
}

// The longest a numbered marker can be: each digit may take a surrogate
// pair, then ". ".
constexpr int kMaxNumberedMarkerUnits = 2 * kMaxListNumberDigits + 2;

// Rebuilds `text` with `edit` applied to the attributes of the characters in
// `ranges` (sorted, disjoint) and `whole` applied to every run.
template <typename Edit, typename Whole>
RichText editedAttributes(
    const RichText& text, const QList<TextRange>& ranges, const Edit& edit, const Whole& whole)
{
    RichTextBuilder builder;
    // Each range can split the run at either end.
    builder.reserveRuns(text.runCount() + 2 * int(ranges.size()));
    const QStringView chars = text.text();
    // One cursor serves all runs. Runs and ranges both go left to right, so it never has to step
    // back.
    auto next = ranges.cbegin();
    text.forEachRun({ 0, text.length() }, [&](TextRange run, const TextAttributes& attributes) {
        TextAttributes base = attributes;
        // Comes before edit, so that edit wins where both set the same attribute: done ink
        // replaces normal ink.
        whole(base);
        int position = run.location;
        while (position < run.end()) {
            // Dropping the ranges already passed also ensures that stop lies beyond position, so
            // the loop always advances. For a run 0 to 10 and a range 3 to 6, the pieces are 0 to
            // 3 plain, 3 to 6 edited and 6 to 10 plain.
            while (next != ranges.cend() && next->end() <= position)
                ++next;
            int stop = run.end();
            bool inside = false;
            if (next != ranges.cend()) {
                if (next->location <= position) {
                    inside = true;
                    stop = std::min(stop, next->end());
                } else {
                    stop = std::min(stop, next->location);
                }
            }
            if (inside) {
                TextAttributes edited = base;
                edit(edited);
                builder.append(chars.mid(position, stop - position), edited);
            } else {
                builder.append(chars.mid(position, stop - position), base);
            }
            position = stop;
        }
    });
    return std::move(builder).build();
}

// The list styling of one paragraph, appended to `builder`.
void appendStyledParagraph(
    RichTextBuilder& builder, const RichText& text, const TextLines::Segment& paragraph)
{
    const QString& chars = text.text();
    // Starts from the default, so a paragraph that has lost its marker loses its indent as well.
    ParagraphStyle style;
    // No run contains -1, so without a checklist space every run is appended whole below.
    int kernAt = -1;
    const std::optional<QString> marker
        = listMarker(chars, paragraph.content.location, paragraph.content.length);
    if (marker) {
        const FontDescriptor font
            = text.attributesAt(paragraph.content.location).font.value_or(defaultNoteFont());
        double width = 0.0;
        if (*marker == kChecklistMarker) {
            // The length test keeps the look-ahead inside the paragraph when the circle stands
            // alone.
            if (paragraph.content.length > 1 && chars[paragraph.content.location + 1] == u' ')
                kernAt = paragraph.content.location + 1;
            // Measures the open circle for ticked items too, so ticking does not shift the indent.
            width = TextMeasurer::current().width(u"\u25CB ", font) + kChecklistKern;
        } else {
            width = TextMeasurer::current().width(*marker, font);
        }
        // Rounded up so the indent is never narrower than the marker: 22.2 becomes 23.
        style.headIndent = std::ceil(width);
    }
    const QStringView view = chars;
    text.forEachRun(paragraph.enclosing, [&](TextRange range, const TextAttributes& runAttributes) {
        TextAttributes attributes = runAttributes;
        // An old kern would otherwise stay on a character that no longer follows a circle.
        attributes.kern.reset();
        attributes.paragraph = style;
        if (!range.contains(kernAt)) {
            builder.append(view.mid(range.location, range.length), attributes);
            return;
        }
        // Only the space gets the kern. A run 10 to 20 with kernAt 11 splits into 1, 1 and 8
        // characters; an outer piece is empty when the space is at the run's edge.
        builder.append(view.mid(range.location, kernAt - range.location), attributes);
        TextAttributes kerned = attributes;
        kerned.kern = kChecklistKern;
        builder.append(view.mid(kernAt, 1), kerned);
        builder.append(view.mid(kernAt + 1, range.end() - kernAt - 1), attributes);
    });
}

// Expects a line's content range within the text, as it indexes unchecked. A ticked circle alone
// does not count, since nothing follows it to strike out.
bool isDoneLine(const QString& text, TextRange line)
{
    return line.length >= 2 && text[line.location] == kTickedCircle;
}

TextAttributes doneAttributes()
{
    TextAttributes attributes;
    attributes.foreground = doneInkColor();
    attributes.strikethrough = 1;
    return attributes;
}

} // namespace

// A circle in the middle of a line gives None, as does an index out of range.
ChecklistState checklistState(const QString& text, int index)
{
    if (index < 0 || index >= text.size()) return ChecklistState::None;
    if (!TextLines::isMarkerLineStart(text, index)) return ChecklistState::None;
    const QChar c = text[index];
    if (c == kOpenCircle) return ChecklistState::Open;
    if (c == kTickedCircle) return ChecklistState::Ticked;
    return ChecklistState::None;
}

// Returns the marker as it stands in the text, "12. " for "12. milk", but kChecklistMarker for
// either circle. Circles are tried first, then the bullet, then numbers.
std::optional<QString> listMarker(const QString& text, int start, int length)
{
    if (length <= 0 || start < 0 || start >= text.size()) return std::nullopt;
    length = std::min<int>(length, int(text.size()) - start);
    if (checklistState(text, start) != ChecklistState::None) return kChecklistMarker;
    const QStringView paragraph = QStringView(text).mid(start, length);
    if (paragraph.startsWith(bulletMarker())) return bulletMarker();
    // A cheap test that spares most paragraphs the regular expression. Surrogates pass because
    // digits beyond the basic plane take two units.
    if (!paragraph.front().isDigit() && !paragraph.front().isSurrogate()) return std::nullopt;
    // Only the paragraph's start can hold the marker: a long one is never
    // copied for this test.
    const QString subject = RegexDialect::matchable(
        paragraph.first(std::min<qsizetype>(paragraph.size(), kMaxNumberedMarkerUnits)).toString());
    const QRegularExpressionMatch match = numberedMarkerPattern().match(subject);
    if (!match.hasMatch()) return std::nullopt;
    // The match length is applied to the paragraph itself, so matchable must keep the number of
    // units.
    return paragraph.mid(0, match.capturedLength()).toString();
}

void styleListParagraph(RichText& text, TextRange content, TextRange enclosing)
{
    if (enclosing.isEmpty()) return;
    RichTextBuilder builder;
    appendStyledParagraph(builder, text, { content, enclosing });
    text.replace(enclosing, std::move(builder).build());
}

void restyleListParagraphs(RichText& text, TextRange range)
{
    if (text.isEmpty()) return;
    // With 10 characters, a range at 8 of length 5 is cut to length 2.
    const int start = std::clamp(range.location, 0, text.length());
    const int length = std::clamp(range.length, 0, text.length() - start);
    const QList<TextLines::Segment> paragraphs
        = TextLines::paragraphs(text.text(), { start, length });
    if (paragraphs.isEmpty()) return;
    RichTextBuilder builder;
    // Each paragraph may split a run at its start; kerned markers are rare.
    builder.reserveRuns(text.runCount() + int(paragraphs.size()));
    for (const TextLines::Segment& paragraph : paragraphs)
        appendStyledParagraph(builder, text, paragraph);
    // The replaced range spans whole paragraphs, often more than was asked for, because a marker
    // affects its entire paragraph.
    const TextRange widened { paragraphs.front().enclosing.location,
        paragraphs.back().enclosing.end() - paragraphs.front().enclosing.location };
    if (widened.location == 0 && widened.length == text.length())
        text = std::move(builder).build();
    else
        text.replace(widened, std::move(builder).build());
}

void styleDoneLine(RichText& text, TextRange line)
{
    // The bounds come first because isDoneLine indexes the text.
    if (line.location < 0 || line.end() > text.length() || !isDoneLine(text.text(), line)) return;
    // The circle itself keeps its look: a line at 4 of length 6 is styled from 5 for 5 characters.
    text.addAttributes(doneAttributes(), { line.location + 1, line.length - 1 });
}

// Sets the normal ink rather than an earlier colour, which is not remembered. The range is used as
// given, without clamping.
void clearDoneStyle(RichText& text, TextRange range)
{
    text.removeAttribute(TextAttributes::Key::Strikethrough, range);
    TextAttributes ink;
    ink.foreground = inkColor();
    text.addAttributes(ink, range);
}

RichText normalizeNoteText(const RichText& text, NoteFontStyle style)
{
    if (text.isEmpty()) return text;

    // Legacy boxes become circles, each keeping its character's attributes.
    // Without any, the input is read in place rather than copied.
    RichText result;
    const RichText* source = &text;
    if (text.text().contains(kLegacyOpenBox) || text.text().contains(kLegacyTickedBox)) {
        // Same length, so the runs keep their ranges.
        QString chars = text.text();
        chars.replace(kLegacyOpenBox, kOpenCircle).replace(kLegacyTickedBox, kTickedCircle);
        const QStringView view = chars;
        RichTextBuilder builder;
        builder.reserveRuns(text.runCount());
        text.forEachRun({ 0, text.length() }, [&](TextRange run, const TextAttributes& attributes) {
            builder.append(view.mid(run.location, run.length), attributes);
        });
        result = std::move(builder).build();
        source = &result;
    }

    // Fonts of the style and the current ink in one pass; ticked lines after.
    QList<TextRange> doneRanges;
    // Lines come in text order, which gives editedAttributes the sorted, disjoint ranges it needs.
    for (const TextLines::Segment& line :
        TextLines::lines(source->text(), { 0, source->length() })) {
        if (isDoneLine(source->text(), line.content))
            doneRanges.append({ line.content.location + 1, line.content.length - 1 });
    }
    const TextAttributes done = doneAttributes();
    // source may point at result. That works because the new text is complete before the
    // assignment replaces the old one.
    result = editedAttributes(
        *source, doneRanges, [&done](TextAttributes& attributes) { attributes.merge(done); },
        [style](TextAttributes& attributes) {
            const FontDescriptor current = attributes.font.value_or(defaultNoteFont());
            const FontDescriptor font = restyledRunFont(style, attributes);
            // A run without a font gets one only if the style differs from the default note font.
            if (font != current) attributes.font = font;
            attributes.foreground = inkColor();
        });

    // Must come last: indents are measured in the font at each marker.
    restyleListParagraphs(result, { 0, result.length() });
    return result;
}
