/*
 * Pins down how list markers at line starts are recognised and turned into indents, kerning and
 * the look of done items. The tests build up from finding a marker, through styling one paragraph
 * or a range of them, to normalizing a whole stored note, whose expected result combines the
 * earlier rules. Text widths are fixed per UTF-16 unit, so each expected indent can be worked out
 * by hand. Ranges are a location and a length in the same units.
 */
#include "richtext/NoteText.h"

#include "common/Style.h"
#include "richtext/TextStyles.h"
#include "support/FixedWidthMeasurer.h"

#include <gtest/gtest.h>

namespace {

// Widths are 0.55 × size per UTF-16 unit.
constexpr double kPerPoint = 0.55;

QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

ParagraphStyle indent(double headIndent)
{
    ParagraphStyle style;
    style.headIndent = headIndent;
    return style;
}

// Kern, paragraph and strikethrough stay unset, so a test that compares whole attributes also
// notices any of them being added.
TextAttributes attributes(const FontDescriptor& font, const TextColor& color = inkColor())
{
    TextAttributes result;
    result.font = font;
    result.foreground = color;
    return result;
}

} // namespace

TEST(NoteText, ChecklistStateOnlyAtLineStarts)
{
    struct Case {
        const char16_t* text;
        int index;
        ChecklistState state;
    };
    // LF and CR start a new line, while U+2028 and U+2029 do not. Boxes and bullets are no
    // checklist state, and an index outside the text gives None instead of failing.
    const Case cases[] = {
        { u"○ a", 0, ChecklistState::Open },
        { u"● a", 0, ChecklistState::Ticked },
        { u"●", 0, ChecklistState::Ticked },
        { u"x\n○ a", 2, ChecklistState::Open },
        { u"x\r● a", 2, ChecklistState::Ticked },
        { u"x ○ a", 2, ChecklistState::None },
        { u"x\u2028○ a", 2, ChecklistState::None },
        { u"x\u2029○ a", 2, ChecklistState::None },
        { u"☐ a", 0, ChecklistState::None },
        { u"• a", 0, ChecklistState::None },
        { u"○", 5, ChecklistState::None },
        { u"○", -1, ChecklistState::None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.text).toStdString());
        EXPECT_EQ(checklistState(u(c.text), c.index), c.state);
    }
}

TEST(NoteText, ListMarkerOfParagraph)
{
    struct Case {
        const char16_t* text;
        int start;
        int length;
        std::optional<QString> marker;
    };
    // A number marker is one to nine digits, a full stop and a space, at the very start of the
    // paragraph. The marker is returned as written, so "007. " keeps its zeros. A paragraph of
    // length zero, or one reaching past an empty text, has no marker.
    const Case cases[] = {
        { u"○ milk", 0, 6, kChecklistMarker },
        { u"●x", 0, 2, kChecklistMarker },
        { u"a\n● done", 2, 6, kChecklistMarker },
        { u"a ○ b", 2, 3, std::nullopt },
        { u"• item", 0, 6, u(u"• ") },
        { u"•item", 0, 5, std::nullopt },
        { u"12. twelve", 0, 10, u(u"12. ") },
        { u"007. bond", 0, 9, u(u"007. ") },
        { u"123456789. x", 0, 12, u(u"123456789. ") },
        { u"1234567890. x", 0, 13, std::nullopt },
        { u"\U0001D7E1\U0001D7E1. x", 0, 7, u(u"\U0001D7E1\U0001D7E1. ") }, // two-unit digits
        { u"12.twelve", 0, 9, std::nullopt },
        { u" 12. x", 0, 6, std::nullopt },
        { u"1) one", 0, 6, std::nullopt },
        { u"٣. three", 0, 8, u(u"٣. ") }, // Arabic-Indic digit: \d is Unicode
        { u"12. \xD800", 0, 5, u(u"12. ") }, // an unpaired surrogate after the marker
        { u"○ milk", 0, 0, std::nullopt },
        { u"", 0, 3, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.text).toStdString());
        EXPECT_EQ(listMarker(u(c.text), c.start, c.length), c.marker);
    }
}

TEST(NoteText, ListParagraphIndents)
{
    // Nothing takes this object as an argument, yet the widths below are worked out from its 0.55
    // per point. Keep it in scope for the whole test.
    const FixedWidthMeasurer measurer(kPerPoint);
    const FontDescriptor plainFont = defaultNoteFont();
    const FontDescriptor heading = FontDescriptor::system(28, true);

    struct Case {
        const char* name;
        const char16_t* text;
        std::optional<FontDescriptor> font;
        double headIndent;
        int kernAt; // -1: no kern
    };
    // "○ " is 2 × 0.55 × 14 = 15.4 plus 4 kern, rounded up.
    const Case cases[] = {
        { "open item", u"○ milk", plainFont, 20, 1 },
        { "ticked item", u"● eggs", plainFont, 20, 1 },
        { "circle then letter", u"○milk", plainFont, 20, -1 },
        { "circle alone", u"○", plainFont, 20, -1 },
        { "circle mid-line", u"a ○ b", plainFont, 0, -1 },
        { "numbered", u"12. twelve", plainFont, 31, -1 }, // 4 × 7.7 = 30.8
        { "number without space", u"12.twelve", plainFont, 0, -1 },
        { "ten digits", u"1234567890. x", plainFont, 0, -1 },
        { "space before number", u" 12. x", plainFont, 0, -1 },
        { "bullet in heading font", u"• big", heading, 31, -1 }, // 2 × 15.4
        { "bullet without font", u"• x", std::nullopt, 16, -1 },
        { "plain", u"hello", plainFont, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextAttributes stored;
        if (c.font) stored = attributes(*c.font);
        // Stale kern and indents that the styling must replace: even a plain line ends up with a
        // zero indent and no kern. Only the font has to come through unchanged.
        stored.kern = 2.5;
        stored.paragraph = indent(99);
        stored.paragraph->firstLineHeadIndent = 7;
        const QString chars = u(c.text) + u'\n';
        RichText text(chars, stored);
        const int length = int(chars.size()) - 1;
        // The first range is the paragraph without its line break, the second includes it. For "○
        // milk" these are { 0, 6 } and { 0, 7 }.
        styleListParagraph(text, { 0, length }, { 0, length + 1 });

        // Runs up to and including the line break, which must carry the same paragraph style as
        // the text before it.
        for (int i = 0; i <= length; ++i) {
            const TextAttributes at = text.attributesAt(i);
            EXPECT_EQ(at.paragraph, indent(c.headIndent)) << i;
            // Only the space after a checklist circle gets the 4 points of kern; the circle itself
            // and the words have none.
            EXPECT_EQ(at.kern, i == c.kernAt ? std::optional<double>(4.0) : std::nullopt) << i;
            EXPECT_EQ(at.font, stored.font) << i;
        }
    }
}

TEST(NoteText, RestyleWidensToWholeParagraphsAndClamps)
{
    // U+2029 ends a paragraph but U+2028 does not, so the circle after "3. c" is ordinary text
    // within paragraph 3. CR LF counts as one break.
    const FixedWidthMeasurer measurer(kPerPoint);
    const QString chars = u(u"○ a\n• b\r\nplain\u2029"
                            "3. c\u2028○ still three");
    struct Case {
        TextRange range;
        QList<int> styled; // paragraph indices that get a style
    };
    // Paragraphs: 0 [0,4) 1 [4,9) 2 [9,15) 3 [15,end)
    const Case cases[] = {
        { { 5, 0 }, { 1 } },
        { { 2, 4 }, { 0, 1 } },
        { { 4, 5 }, { 1 } }, // ends right after CR LF: does not reach "plain"
        { { 12, 1000 }, { 2, 3 } }, // past the end: clamped
        { { 1000, 5 }, { 3 } }, // start past the end: the last paragraph
        { { 0, 0 }, { 0 } },
    };
    const int starts[] = { 0, 4, 9, 15, int(chars.size()) };
    // A restyled plain paragraph gets a style with indent 0, while an untouched one has no style
    // at all. That difference shows whether "plain" was reached.
    const double indents[] = { 20, 16, 0, 24 }; // "3. " is 3 × 7.7 = 23.1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.location);
        RichText text(chars, attributes(defaultNoteFont()));
        restyleListParagraphs(text, c.range);
        for (int p = 0; p < 4; ++p) {
            const bool styled = c.styled.contains(p);
            for (int i = starts[p]; i < starts[p + 1]; ++i) {
                const auto paragraph = text.attributesAt(i).paragraph;
                EXPECT_EQ(paragraph,
                    styled ? std::optional<ParagraphStyle>(indent(indents[p])) : std::nullopt)
                    << "paragraph " << p << " index " << i;
            }
        }
    }

    RichText empty;
    restyleListParagraphs(empty, { 0, 10 });
    EXPECT_TRUE(empty.isEmpty());
}

TEST(NoteText, DoneLineStyling)
{
    struct Case {
        const char16_t* text;
        bool done;
    };
    const Case cases[] = { { u"● eggs", true }, { u"●x", true }, { u"●", false },
        { u"○ eggs", false }, { u" ● eggs", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.text).toStdString());
        TextAttributes userStrike = attributes(defaultNoteFont());
        // A strike value other than the 1 of done lines, so the user's own strikethrough can be
        // told apart from the one set here.
        userStrike.strikethrough = 2;
        RichText text(u(c.text), userStrike);
        styleDoneLine(text, { 0, text.length() });
        // The circle keeps its own attributes even on a done line; colour and strike change from
        // index 1 on. A lone circle therefore has nothing to style.
        EXPECT_EQ(text.attributesAt(0), userStrike);
        for (int i = 1; i < text.length(); ++i) {
            TextAttributes expected = userStrike;
            if (c.done) {
                expected.foreground = doneInkColor();
                expected.strikethrough = 1;
            }
            EXPECT_EQ(text.attributesAt(i), expected) << i;
        }
    }
}

TEST(NoteText, NormalizeStoredChecklistPage)
{
    const FixedWidthMeasurer measurer(kPerPoint);
    RichText stored(
        u(u"☐ milk\n☑ eggs"), attributes(FontDescriptor::system(14), TextColor::rgba(1, 0, 0)));
    // Leftover indents over the whole page. The first-line indent must be gone from the result,
    // not merely the head indent corrected.
    ParagraphStyle centred = indent(3);
    centred.firstLineHeadIndent = 10;
    TextAttributes styledParagraph;
    styledParagraph.paragraph = centred;
    stored.addAttributes(styledParagraph, { 0, stored.length() });

    const RichText before = stored;
    const RichText result = normalizeNoteText(stored, NoteFontStyle::Standard);
    // The input must come out untouched, since the result is a separate text.
    EXPECT_EQ(stored, before);
    EXPECT_EQ(result.text(), u(u"○ milk\n● eggs"));

    TextAttributes ink = attributes(defaultNoteFont());
    ink.paragraph = indent(20);
    TextAttributes kerned = ink;
    kerned.kern = 4;
    TextAttributes done = ink;
    done.foreground = doneInkColor();
    done.strikethrough = 1;
    TextAttributes doneKerned = done;
    doneKerned.kern = 4;

    // The ticked circle keeps plain ink and both paragraphs have indent 20, so it shares a run
    // with "milk" and the line break. Only the space and the words after it look done.
    RichText expected(u(u"○"), ink);
    expected.append(u(u" "), kerned);
    expected.append(u(u"milk\n●"), ink);
    expected.append(u(u" "), doneKerned);
    expected.append(u(u"eggs"), done);
    EXPECT_EQ(result, expected);
}

TEST(NoteText, NormalizeRefontsForStyleAndKeepsLength)
{
    const FixedWidthMeasurer measurer(kPerPoint);
    // The 96-point size is beyond the limit and comes out as 72, with bold kept. The indent is
    // then measured at the reduced size.
    RichText stored(u(u"1. big\n"), attributes(FontDescriptor::system(96, true)));
    TextAttributes code = codeAttributes(14);
    code.foreground = TextColor::rgba(0, 0, 1);
    stored.append(u(u"x = 1\n"), code);
    TextAttributes bare; // no font, no colour
    stored.append(u(u"○ ☐ tail ☑"), bare);

    const RichText result = normalizeNoteText(stored, NoteFontStyle::Serif);
    // Boxes are swapped for circles one unit for one, also in the middle of a line, so positions
    // in the stored text stay valid in the result.
    ASSERT_EQ(result.length(), stored.length());
    EXPECT_EQ(result.text(), u(u"1. big\nx = 1\n○ ○ tail ●"));

    const FontDescriptor serifBold = fontForStyle(NoteFontStyle::Serif, 72, true, false);
    TextAttributes first = attributes(serifBold);
    first.paragraph = indent(119); // 3 × 0.55 × 72 = 118.8
    EXPECT_EQ(result.attributesAt(0), first);

    // Code keeps its own font instead of taking the serif one, loses the blue it was stored with
    // and gets an empty paragraph style, having no marker.
    TextAttributes codeOut = codeAttributes(14);
    codeOut.paragraph = ParagraphStyle();
    EXPECT_EQ(result.attributesAt(8), codeOut);

    // Text stored without font or colour gets the 14-point note font and ink. Index 16 is the
    // space after the second circle, which has no kern because only the circle at the line start
    // is a marker.
    TextAttributes tail = attributes(fontForStyle(NoteFontStyle::Serif, 14, false, false));
    tail.paragraph = indent(20);
    EXPECT_EQ(result.attributesAt(16), tail);
}

TEST(NoteText, NormalizeEmptyAndIdempotent)
{
    const FixedWidthMeasurer measurer(kPerPoint);
    EXPECT_TRUE(normalizeNoteText(RichText(), NoteFontStyle::Mono).isEmpty());

    // One line of each marker kind. A second pass must find nothing left to change, so indents,
    // kern and done styling may not build up when a note is normalized again.
    RichText stored(u(u"● a\n• b\n2. c\n"), attributes(FontDescriptor::system(12, false)));
    const RichText once = normalizeNoteText(stored, NoteFontStyle::Handwritten);
    EXPECT_EQ(normalizeNoteText(once, NoteFontStyle::Handwritten), once);
}
