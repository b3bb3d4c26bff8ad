/*
 * Converts Markdown to RichText and compares text and attributes character by character or as a
 * whole. Inline cases describe the expected result as flagged segments, which fromSegments() turns
 * into attributes over a base style. Block cases list the text left after the markers are
 * rewritten, the length of the visible marker and the indent. Further tests call the steps
 * separately: the inline pass on existing text, the rule table, the group matcher and the font
 * change on a range.
 */
#include "richtext/markdown/MarkdownFormatting.h"

#include "common/Style.h"
#include "richtext/TextStyles.h"
#include "support/FixedWidthMeasurer.h"

#include <gtest/gtest.h>

namespace {

QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Values are single bits, so a segment can combine them: `Code | Bold` is 5.
enum Flag : unsigned { None = 0, Bold = 1, Italic = 2, Code = 4, Strike = 8 };

struct Segment {
    const char16_t* text;
    unsigned flags = None;
};

// Computes the expected attributes apart from the code under test. The base must have a font,
// because it is dereferenced without a check.
TextAttributes segmentAttributes(unsigned flags, const TextAttributes& base)
{
    TextAttributes attributes = base;
    FontDescriptor font = *base.font;
    if (flags & Code) {
        // Has to come before bold and italic are applied: it replaces the whole font, so traits
        // set earlier would be lost. With a 14 point base the code size is 13.
        font = FontDescriptor::monospaced(std::max(9.0, font.pointSize - 1));
        attributes.background = codeBackgroundColor();
    }
    // Adds to the traits the font already has, so a bold heading stays bold in segments without
    // the flag.
    font = font.withBold(font.bold || (flags & Bold)).withItalic(font.italic || (flags & Italic));
    attributes.font = font;
    if (flags & Strike) attributes.strikethrough = 1;
    return attributes;
}

RichText fromSegments(std::initializer_list<Segment> segments, const TextAttributes& base)
{
    RichText text;
    for (const Segment& segment : segments)
        text.append(u(segment.text), segmentAttributes(segment.flags, base));
    return text;
}

// Paragraph styling of a line without a list marker.
TextAttributes plainLine()
{
    TextAttributes attributes = plainAttributes();
    // Converted lines carry a paragraph style even when it holds only default values, so the
    // expected attributes must have one too.
    attributes.paragraph = ParagraphStyle();
    return attributes;
}

} // namespace

TEST(MarkdownFormatting, InlineRulesAndNeighbours)
{
    struct Case {
        const char16_t* markdown;
        // An initializer_list does not own its elements. They live as long as the table because
        // the rows are initialised in place; a row copied out of the test would point at dead
        // storage.
        std::initializer_list<Segment> expected;
    };
    // Rows whose text equals their Markdown show where markers stay as typed. A single `*` or `_`
    // next to a word character on its outer side does not count, as in "2*3*4" or "*a*b".
    // Unbalanced and empty pairs stay as well. Double markers may have spaces inside, so "** x **"
    // gives a bold " x ".
    const Case cases[] = {
        { u"a **b** c", { { u"a " }, { u"b", Bold }, { u" c" } } },
        { u"__b__", { { u"b", Bold } } },
        { u"`x = *1*`", { { u"x = ", Code }, { u"1", Code | Italic } } },
        { u"`**x**`", { { u"x", Code | Bold } } },
        { u"~~gone~~", { { u"gone", Strike } } },
        { u"*it* and _it_", { { u"it", Italic }, { u" and " }, { u"it", Italic } } },
        { u"***x***", { { u"x", Bold | Italic } } },
        { u"**a _b_ c**", { { u"a ", Bold }, { u"b", Bold | Italic }, { u" c", Bold } } },
        { u"~~**x**~~", { { u"x", Bold | Strike } } },
        { u"snake_case_name", { { u"snake_case_name" } } },
        { u"x*y*z", { { u"x*y*z" } } },
        { u"2*3*4", { { u"2*3*4" } } },
        { u"*a*b", { { u"*a*b" } } },
        { u"b*a*", { { u"b*a*" } } },
        { u"_a_b", { { u"_a_b" } } },
        { u"**a*", { { u"**a*" } } },
        { u"``", { { u"``" } } },
        { u"****", { { u"****" } } },
        { u"~~~~", { { u"~~~~" } } },
        { u"** x **", { { u" x ", Bold } } },
        { u"(*x*)", { { u"(" }, { u"x", Italic }, { u")" } } },
        // Word characters are Unicode: letters, marks and connectors block a
        // single marker, other numbers do not.
        { u"é*x*", { { u"é*x*" } } },
        { u"x\u0301*y*", { { u"x\u0301*y*" } } },
        { u"a\u203F*y*", { { u"a\u203F*y*" } } },
        { u"½*y*", { { u"½" }, { u"y", Italic } } },
        { u"*y*\u00A0z", { { u"y", Italic }, { u"\u00A0z" } } },
    };
    for (const Case& c : cases) {
        const QString markdown = u(c.markdown);
        SCOPED_TRACE(markdown.toStdString());
        EXPECT_EQ(
            MarkdownFormatting::attributedString(markdown), fromSegments(c.expected, plainLine()));
    }
}

TEST(MarkdownFormatting, InlineSpansStayWithinALine)
{
    for (const char16_t* text : { u"**a\nb**", u"`a\nb`", u"*a\nb*", u"~~a\nb~~" }) {
        // The inline pass is called directly on text that contains a line feed, so the pass itself
        // has to stop there and cannot rely on being given single lines.
        RichText rich(u(text), plainAttributes());
        const RichText before = rich;
        MarkdownFormatting::applyInlineMarkdown(rich);
        EXPECT_EQ(rich, before) << u(text).toStdString();
    }
    // A CR is no line feed: the ICU pattern spans it.
    RichText crossing(u(u"**a\rb**"), plainAttributes());
    MarkdownFormatting::applyInlineMarkdown(crossing);
    EXPECT_EQ(crossing, fromSegments({ { u"a\rb", Bold } }, plainAttributes()));
}

TEST(MarkdownFormatting, BoldInsideHeadingKeepsHeadingSize)
{
    TextAttributes heading = headingAttributes(2);
    heading.paragraph = ParagraphStyle();
    // The heading font is already bold, so all three segments get the same attributes. What this
    // checks is that the markers are gone and that "b" has the heading's 22 points and not the 14
    // of plain text.
    RichText expected = fromSegments({ { u"a " }, { u"b", Bold }, { u" c" } }, heading);
    EXPECT_EQ(MarkdownFormatting::attributedString(u(u"## a **b** c")), expected);
}

TEST(MarkdownFormatting, BlockRules)
{
    const FixedWidthMeasurer measurer(0.5);
    struct Case {
        const char16_t* markdown;
        const char16_t* text;
        // Empty only for the row with empty text. The loop below dereferences it for every
        // character after the marker, and that row has none.
        std::optional<TextAttributes> textAttributes; // from the marker's end
        int markerLength;
        double headIndent;
    };
    TextAttributes done = plainAttributes();
    done.foreground = doneInkColor();
    done.strikethrough = 1;
    // The indent is the marker's width at 7 for each character, so "10. " gives 4 × 7 = 28 and
    // "007. " gives 35. Leading white space goes when a list marker follows, but stays on plain
    // lines such as "   indented". A checkbox with no text after it, "- [ ]", is an ordinary
    // bullet whose text is "[ ]". Seven `#` signs, or one with no space after it, make no heading.
    const Case cases[] = {
        { u"# Title", u"Title", headingAttributes(1), 0, 0 },
        { u"## Sub", u"Sub", headingAttributes(2), 0, 0 },
        { u"###### six", u"six", headingAttributes(6), 0, 0 },
        { u"#\tTab", u"Tab", headingAttributes(1), 0, 0 },
        { u"####### x", u"####### x", plainAttributes(), 0, 0 },
        { u"#Title", u"#Title", plainAttributes(), 0, 0 },
        { u"- [ ] milk", u"○ milk", plainAttributes(), 2, 18 }, // 2 × 7 + 4
        { u"* [x] eggs", u"● eggs", done, 2, 18 },
        { u"+ [X] jam", u"● jam", done, 2, 18 },
        { u"- [ ]", u"• [ ]", plainAttributes(), 2, 14 },
        { u"- [y] no", u"• [y] no", plainAttributes(), 2, 14 },
        { u"   * deep", u"• deep", plainAttributes(), 2, 14 },
        { u"\t- tab", u"• tab", plainAttributes(), 2, 14 },
        { u"-no", u"-no", plainAttributes(), 0, 0 },
        { u"10. ten", u"10. ten", plainAttributes(), 4, 28 },
        { u"  007.  bond", u"007. bond", plainAttributes(), 5, 35 },
        { u"123456789. nine", u"123456789. nine", plainAttributes(), 11, 77 },
        // More digits than a list number may hold: a plain line, as typed.
        { u"  1234567890. ten", u"  1234567890. ten", plainAttributes(), 0, 0 },
        { u"1) one", u"1) one", plainAttributes(), 0, 0 },
        { u"1.one", u"1.one", plainAttributes(), 0, 0 },
        { u"   indented", u"   indented", plainAttributes(), 0, 0 },
        { u"\u3000- wide space", u"• wide space", plainAttributes(), 2, 14 },
        { u"\u0661. arabic", u"\u0661. arabic", plainAttributes(), 3, 21 },
        { u" # spaced", u" # spaced", plainAttributes(), 0, 0 },
        { u"#1. x", u"#1. x", plainAttributes(), 0, 0 },
        { u"", u"", std::nullopt, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.markdown).toStdString());
        const RichText result = MarkdownFormatting::attributedString(u(c.markdown));
        // Stops the test on a mismatch, since the marker length and the character positions below
        // are only meaningful for the expected text.
        ASSERT_EQ(result.text(), u(c.text));
        ParagraphStyle paragraph;
        paragraph.headIndent = c.headIndent;
        for (int i = 0; i < result.length(); ++i) {
            // The marker keeps the plain look even in a ticked item; colour and strikethrough
            // start with the text after it.
            TextAttributes expected = i < c.markerLength ? plainAttributes() : *c.textAttributes;
            expected.paragraph = paragraph;
            const bool checklist = c.text[0] == u'○' || c.text[0] == u'●';
            // The space after the circle is widened by 4, the same 4 that the indent of 18
            // includes, so wrapped lines start below the text.
            if (checklist && i == 1) expected.kern = 4;
            EXPECT_EQ(result.attributesAt(i), expected) << i;
        }
    }
}

TEST(MarkdownFormatting, TickedItemTakesDoneColourOverCodeSpans)
{
    const RichText result = MarkdownFormatting::attributedString(u(u"- [x] buy `milk`"));
    ASSERT_EQ(result.text(), u(u"● buy milk"));
    EXPECT_EQ(result.attributesAt(0).foreground, inkColor());
    // Index 7 is the "i" of "milk". It keeps the font and background of code, while the colour is
    // the one of a done item and not the ink colour that code normally has.
    const TextAttributes code = result.attributesAt(7);
    EXPECT_EQ(code.foreground, doneInkColor());
    EXPECT_EQ(code.strikethrough, 1);
    EXPECT_EQ(code.background, codeBackgroundColor());
    EXPECT_EQ(code.font, FontDescriptor::monospaced(13));
}

TEST(MarkdownFormatting, FencesAndLineEnds)
{
    TextAttributes codeLine = codeAttributes(14);
    codeLine.paragraph = ParagraphStyle();
    const TextAttributes plain = plainLine();
    struct Case {
        const char16_t* markdown;
        std::initializer_list<std::pair<const char16_t*, bool>> expected; // text, is code
    };
    // Fence lines disappear together with their line ends, and the lines between them are kept as
    // typed, so `**x**` and "- y" get no formatting. A fence that is never closed runs to the end
    // of the text, and one with nothing inside leaves nothing behind. CR LF becomes a single LF,
    // but a lone CR stays in the text and does not end a line.
    const Case cases[] = {
        { u"a\n```swift\n  **x** *\n- y\n```\nb",
            { { u"a\n", false }, { u"  **x** *\n- y\n", true }, { u"b", false } } },
        { u"  \t```\ncode", { { u"code", true } } },
        { u"```\nopen\n", { { u"open\n", true } } },
        { u"``` \n```", {} },
        { u"`` not a fence\n", { { u"`` not a fence\n", false } } },
        { u"a\r\nb\r\n", { { u"a\nb\n", false } } },
        { u"a\rb", { { u"a\rb", false } } },
        { u"a\n", { { u"a\n", false } } },
        { u"\n\n", { { u"\n\n", false } } },
        { u"x\n```\n", { { u"x\n", false } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.markdown).toStdString());
        RichText expected;
        for (const auto& [text, isCode] : c.expected)
            expected.append(u(text), isCode ? codeLine : plain);
        EXPECT_EQ(MarkdownFormatting::attributedString(u(c.markdown)), expected);
    }
}

TEST(MarkdownFormatting, SeparatorAfterHeadingIsPlain)
{
    const RichText result = MarkdownFormatting::attributedString(u(u"# T\nx"));
    ASSERT_EQ(result.text(), u(u"T\nx"));
    // Index 1 is the line feed between the two lines. It must not take over the 28 point heading
    // font.
    EXPECT_EQ(result.attributesAt(1).font, defaultNoteFont());
}

TEST(MarkdownFormatting, FirstMatchGroups)
{
    using MarkdownFormatting::firstMatchGroups;
    // The list starts with the first group; the whole match is not part of it.
    EXPECT_EQ(firstMatchGroups(u(uR"(^(#{1,6})\s+(.*)$)"), u(u"## Two")),
        QStringList({ u(u"##"), u(u"Two") }));
    // A group that took no part still holds its place as an empty string, so later groups keep
    // their positions.
    EXPECT_EQ(firstMatchGroups(u(uR"((a)|(b))"), u(u"b")), QStringList({ QString(), u(u"b") }));
    // A match without groups gives an empty list, which is distinct from the nullopt that an
    // invalid pattern or a failed match gives below.
    EXPECT_EQ(firstMatchGroups(u(u"x+"), u(u"axxb")), QStringList());
    EXPECT_EQ(firstMatchGroups(u(u"(x"), u(u"x")), std::nullopt);
    EXPECT_EQ(firstMatchGroups(u(u"(y)"), u(u"x")), std::nullopt);
    // Group texts come from the line itself, unpaired surrogates included.
    EXPECT_EQ(firstMatchGroups(u(uR"(^- (.*)$)"), u(u"- a\xDC00")), QStringList({ u(u"a\xDC00") }));
}

TEST(MarkdownFormatting, InlineRuleTable)
{
    const QList<MarkdownFormatting::InlineRule>& rules = MarkdownFormatting::inlineRules();
    // The loop below indexes six entries, so a shorter table has to stop the test here.
    ASSERT_EQ(rules.size(), 6);
    const InlineStyle styles[] = { InlineStyle::Code, InlineStyle::Bold, InlineStyle::Bold,
        InlineStyle::Strike, InlineStyle::Italic, InlineStyle::Italic };
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(rules[i].pattern.isValid()) << i;
        EXPECT_EQ(rules[i].style, styles[i]) << i;
    }
    // Both calls must return the same object, so the patterns are not compiled again for each
    // text.
    EXPECT_EQ(&rules, &MarkdownFormatting::inlineRules());
}

TEST(MarkdownFormatting, ApplyInlineFontPerRun)
{
    RichText text(u(u"ab"), plainAttributes());
    TextAttributes big = plainAttributes();
    big.font = FontDescriptor::system(20, false).withItalic(true);
    text.append(u(u"cd"), big);
    // A run without a font shows which size is assumed for it: 14 points, hence 13 as code below.
    TextAttributes bare;
    text.append(u(u"ef"), bare);

    // Each style works on its own copy, so one change does not affect the next.
    RichText code = text;
    MarkdownFormatting::applyInlineFont(code, InlineStyle::Code, { 0, 6 });
    EXPECT_EQ(code.attributesAt(0).font, FontDescriptor::monospaced(13));
    // Every run is converted from its own size, 20 to 19 here, and its italic is dropped.
    EXPECT_EQ(code.attributesAt(2).font, FontDescriptor::monospaced(19));
    EXPECT_EQ(code.attributesAt(4).font, FontDescriptor::monospaced(13));

    RichText strike = text;
    MarkdownFormatting::applyInlineFont(strike, InlineStyle::Strike, { 0, 6 });
    // Even strike, which changes no font, fills in the default one where a run has none.
    EXPECT_EQ(strike.attributesAt(4).font, defaultNoteFont());
    EXPECT_EQ(strike.attributesAt(2).font, big.font);

    RichText boldRange = text;
    // Covers the last character of the first run and the first of the second, so both runs are
    // split and their outer characters must stay as they were.
    MarkdownFormatting::applyInlineFont(boldRange, InlineStyle::Bold, { 1, 2 });
    EXPECT_EQ(boldRange.attributesAt(0).font, defaultNoteFont());
    EXPECT_EQ(boldRange.attributesAt(1).font, defaultNoteFont().withBold(true));
    EXPECT_EQ(boldRange.attributesAt(2).font, big.font->withBold(true));
    EXPECT_EQ(boldRange.attributesAt(3).font, big.font);
}
