/*
 * Checks the rules that pick fonts and colours for note text: the ladder of sizes, the attributes
 * of headings and code, and the conversion between note font styles, their stored names and actual
 * fonts. The last test applies these rules together, restyling one run in the middle of a text and
 * checking that only its font changes. Code is recognised by having a background, whatever its
 * font, and that decides which rule a run falls under.
 */
#include "richtext/TextStyles.h"

#include "common/Style.h"
#include "richtext/NoteFontStyle.h"

#include <gtest/gtest.h>

namespace {

TextAttributes withFont(const FontDescriptor& font)
{
    TextAttributes attributes;
    attributes.font = font;
    attributes.foreground = inkColor();
    return attributes;
}

FontDescriptor italic(FontDescriptor font)
{
    return font.withItalic(true);
}

} // namespace

TEST(TextStyles, SizeLadderStepsWithMargin)
{
    struct Case {
        double from;
        double larger;
        double smaller;
    };
    // A size close to a step counts as that step: 13.95 gives 16 and 12, just as 14 does, where a
    // plain comparison would give 14 as the next larger. A size clearly between steps goes to its
    // neighbours, so 12.5 gives 14 and 12. Outside the ladder both directions lead to the nearest
    // end: 8 gives 11 twice and 40 gives 36 twice.
    const Case cases[] = {
        { 14, 16, 12 },
        { 11, 12, 11 },
        { 8, 11, 11 },
        { 36, 36, 28 },
        { 40, 36, 36 },
        { 13.99, 16, 12 },
        { 14.01, 16, 12 },
        { 12.5, 14, 12 },
        { 9, 11, 11 },
        { 28, 36, 22 },
        { 13.95, 16, 12 },
        { 36.05, 36, 28 },
        { 10.95, 12, 11 },
        { 11.05, 12, 11 },
        { 0, 11, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(nextLargerFontSize(c.from), c.larger);
        EXPECT_EQ(nextSmallerFontSize(c.from), c.smaller);
    }
}

TEST(TextStyles, LadderFontsKeepFamilyAndTraits)
{
    const FontDescriptor font
        = italic(FontDescriptor::named(QStringLiteral("Comic Neue"), 14, true));
    const FontDescriptor larger = nextLargerFont(font);
    // Comparing with withSize() on the same descriptor makes a lost family, bold or italic fail as
    // well as a wrong size.
    EXPECT_EQ(larger, font.withSize(16));
    EXPECT_EQ(nextSmallerFont(font), font.withSize(12));
}

TEST(TextStyles, HeadingAndCodeAttributes)
{
    // Levels outside the range are accepted: 1 and below give 28, 3 and above give 18.
    const std::pair<int, double> headings[] = { { -3, 28 }, { 0, 28 }, { 1, 28 }, { 2, 22 },
        { 3, 18 }, { 5, 18 }, { 6, 18 }, { 9, 18 } };
    for (const auto& [level, size] : headings) {
        SCOPED_TRACE(level);
        TextAttributes expected;
        expected.font = FontDescriptor::system(size, true);
        expected.foreground = inkColor();
        EXPECT_EQ(headingAttributes(level), expected);
    }

    // Code is one point smaller than the text around it but not below 9, so 14 gives 13, while 10,
    // 9 and 5 all give 9.
    const std::pair<double, double> code[]
        = { { 14, 13 }, { 9, 9 }, { 10, 9 }, { 5, 9 }, { 30, 29 } };
    for (const auto& [size, codeSize] : code) {
        SCOPED_TRACE(size);
        TextAttributes expected;
        expected.font = FontDescriptor::monospaced(codeSize);
        expected.foreground = inkColor();
        expected.background = codeBackgroundColor();
        EXPECT_EQ(codeAttributes(size), expected);
    }

    TextAttributes plain;
    plain.font = defaultNoteFont();
    plain.foreground = inkColor();
    EXPECT_EQ(plainAttributes(), plain);
}

TEST(TextStyles, AnyBackgroundMarksCode)
{
    TextAttributes attributes = plainAttributes();
    EXPECT_FALSE(isCodeStyled(attributes));
    // The colour differs from the one codeAttributes() uses, to show that its presence counts and
    // not its value.
    attributes.background = TextColor::rgba(1, 0, 0);
    EXPECT_TRUE(isCodeStyled(attributes));
    EXPECT_TRUE(isCodeStyled(codeAttributes(14)));
}

TEST(NoteFontStyle, RawValuesRoundTripAndRejectOthers)
{
    // The loop uses one index for both lists, so this array needs one entry for each element of
    // allNoteFontStyles, in the same order.
    const char* raws[] = { "standard", "rounded", "serif", "mono", "handwritten" };
    for (std::size_t i = 0; i < allNoteFontStyles.size(); ++i) {
        EXPECT_EQ(rawValue(allNoteFontStyles[i]), QLatin1String(raws[i]));
        EXPECT_EQ(noteFontStyleFromRawValue(QLatin1String(raws[i])), allNoteFontStyles[i]);
    }
    // Matching is exact: a capital letter, a longer word or a trailing space gives no style.
    for (const char* other : { "", "Standard", "monospace", "serif " })
        EXPECT_EQ(noteFontStyleFromRawValue(QLatin1String(other)), std::nullopt) << other;
}

TEST(NoteFontStyle, FontForEachStyle)
{
    using Design = FontDescriptor::Design;
    const std::pair<NoteFontStyle, Design> designs[] = {
        { NoteFontStyle::Standard, Design::System },
        { NoteFontStyle::Rounded, Design::Rounded },
        { NoteFontStyle::Serif, Design::Serif },
        { NoteFontStyle::Mono, Design::Monospaced },
        { NoteFontStyle::Handwritten, Design::Named },
    };
    for (const auto& [style, design] : designs) {
        SCOPED_TRACE(rawValue(style).toStdString());
        for (const bool bold : { false, true }) {
            for (const bool isItalic : { false, true }) {
                const FontDescriptor font = fontForStyle(style, 17, bold, isItalic);
                EXPECT_EQ(font.design, design);
                EXPECT_EQ(font.pointSize, 17);
                EXPECT_EQ(font.bold, bold);
                EXPECT_EQ(font.italic, isItalic);
                // Only the named design carries a family. For the others it must stay empty, since
                // a leftover name would make otherwise equal fonts compare unequal.
                EXPECT_EQ(font.family, design == Design::Named ? handwritingFamily() : QString());
            }
        }
    }
}

TEST(NoteFontStyle, RestyleFontRun)
{
    using S = NoteFontStyle;
    TextAttributes noFont;
    noFont.foreground = inkColor();
    TextAttributes code = codeAttributes(14);
    // A bold, proportional font with a background. The background makes it code, so restyling must
    // turn it into a monospaced font and drop the bold.
    TextAttributes proportionalCode = withFont(FontDescriptor::system(16, true));
    proportionalCode.background = TextColor::rgba(1, 1, 0);
    // Six points is below the minimum of 9 that applies to other text. It shows that a run that is
    // already monospaced code is left at its size.
    TextAttributes tinyMonoCode = code;
    tinyMonoCode.font = FontDescriptor::monospaced(6);

    struct Case {
        const char* name;
        S style;
        TextAttributes before;
        // An empty value means that the run has no font afterwards either.
        std::optional<FontDescriptor> after;
    };
    // Ordinary text keeps bold and italic and has its size held between 9 and 72, so 6 becomes 9
    // and 96 becomes 72. A run without a font counts as standard at 14 points: it gets a serif
    // font when serif is asked for, but nothing is written when the style is already standard.
    // Code ignores the chosen style.
    const Case cases[] = {
        { "italic to serif", S::Serif, withFont(italic(FontDescriptor::system(12))),
            italic(fontForStyle(S::Serif, 12, false, false)) },
        { "italic to handwritten", S::Handwritten, withFont(italic(FontDescriptor::system(12))),
            italic(FontDescriptor::named(handwritingFamily(), 12)) },
        { "bold kept", S::Mono, withFont(FontDescriptor::system(20, true)),
            FontDescriptor::monospaced(20, true) },
        { "too small", S::Standard, withFont(FontDescriptor::system(6)),
            FontDescriptor::system(9) },
        { "too large", S::Rounded, withFont(FontDescriptor::system(96)),
            fontForStyle(S::Rounded, 72, false, false) },
        { "named family dropped", S::Standard,
            withFont(FontDescriptor::named(QStringLiteral("Courier"), 15, true)),
            FontDescriptor::system(15, true) },
        { "no font comes out at 14", S::Serif, noFont, fontForStyle(S::Serif, 14, false, false) },
        { "no font already standard", S::Standard, noFont, std::nullopt },
        { "monospaced code keeps its size", S::Serif, tinyMonoCode, FontDescriptor::monospaced(6) },
        { "code stays monospaced", S::Handwritten, code, FontDescriptor::monospaced(13) },
        { "proportional code", S::Serif, proportionalCode, FontDescriptor::monospaced(16) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run under test sits between two plain ones, so a change that spills over either
        // border is seen at index 1 or 4.
        RichText text(QStringLiteral("ab"), plainAttributes());
        text.append(QStringLiteral("cd"), c.before);
        text.append(QStringLiteral("ef"), plainAttributes());
        const AttributeRun run { { 2, 2 }, c.before };
        restyleFontRun(c.style, run, text);

        EXPECT_EQ(text.attributesAt(2).font, c.after);
        // Starts from the old attributes and swaps just the font, so a changed colour or
        // background fails too.
        TextAttributes expected = c.before;
        expected.font = c.after;
        EXPECT_EQ(text.attributesAt(3), expected);
        // Neighbours are not touched.
        EXPECT_EQ(text.attributesAt(1), plainAttributes());
        EXPECT_EQ(text.attributesAt(4), plainAttributes());
    }
}
