/*
 * Checks RichText as a string with a list of attribute runs over it: edits must shift, split and
 * join the runs so that two texts with the same characters and the same attributes per character
 * compare equal. Most tests start from sample(), whose runs are {0, 6} plain and {6, 5} bold, and
 * the expected ranges follow from those numbers. Ranges are a location and a length, and some
 * cases reach past the end to pin down clamping. The last test covers copies that are edited
 * independently.
 */
#include "richtext/RichText.h"

#include <gtest/gtest.h>

namespace {

TextAttributes bold()
{
    TextAttributes a;
    a.font = FontDescriptor::system(14, true);
    return a;
}

// Differs from bold() in two keys, the font weight and the foreground, which bold() leaves unset.
// Tests that remove or compare a single key depend on that difference.
TextAttributes plain()
{
    TextAttributes a;
    a.font = FontDescriptor::system(14);
    a.foreground = TextColor::named(TextColor::Name::Ink);
    return a;
}

// "hello world" with "world" bold.
RichText sample()
{
    RichText text(QStringLiteral("hello "), plain());
    text.append(QStringLiteral("world"), bold());
    return text;
}

} // namespace

TEST(RichText, AdjacentEqualRunsMergeSoEqualityIsPerCharacter)
{
    RichText a(QStringLiteral("ab"), plain());
    RichText b(QStringLiteral("a"), plain());
    b.append(QStringLiteral("b"), plain());
    EXPECT_EQ(a, b);
    EXPECT_EQ(b.runs().size(), 1);

    // Styling the second character splits the single run in two. Giving it the old attributes back
    // must join the halves again, or the comparison below would see a different run list.
    b.setAttributes(bold(), { 1, 1 });
    EXPECT_NE(a, b);
    b.setAttributes(plain(), { 1, 1 });
    EXPECT_EQ(a, b);
}

TEST(RichText, AttributesAtReportsTheEffectiveRun)
{
    const RichText text = sample();
    TextRange run;
    EXPECT_EQ(text.attributesAt(7, &run), bold());
    EXPECT_EQ(run, (TextRange { 6, 5 }));
    EXPECT_EQ(text.attributesAt(0, &run), plain());
    EXPECT_EQ(run, (TextRange { 0, 6 }));
    // Index 11 is the length of the text, one past the last character. Positions outside the text
    // give empty attributes instead of failing.
    EXPECT_TRUE(text.attributesAt(11).isEmpty());
    EXPECT_TRUE(text.attributesAt(-1).isEmpty());
}

TEST(RichText, ReplaceShiftsLaterRunsAndKeepsEarlierOnes)
{
    struct Case {
        TextRange range;
        QString with;
        QString expectedText;
        TextRange expectedBold;
    };
    // The bold range follows the edit. Inserting four characters at 6 moves it from 6 to 10, and
    // the inserted text stays plain. Removing {5, 3} takes the space and "wo", so only "rld" is
    // left bold, now at 5. The range {20, 4} lies past the end and so becomes an insertion at 11.
    const Case cases[] = {
        { { 0, 5 }, QStringLiteral("hi"), QStringLiteral("hi world"), { 3, 5 } },
        { { 6, 0 }, QStringLiteral("big "), QStringLiteral("hello big world"), { 10, 5 } },
        { { 5, 3 }, QString(), QStringLiteral("hellorld"), { 5, 3 } },
        { { 11, 0 }, QStringLiteral("!"), QStringLiteral("hello world!"), { 6, 5 } },
        { { 20, 4 }, QStringLiteral("?"), QStringLiteral("hello world?"), { 6, 5 } }, // clamped
    };
    for (const Case& c : cases) {
        RichText text = sample();
        text.replace(c.range, c.with, plain());
        EXPECT_EQ(text.text(), c.expectedText);
        // Collects every bold run instead of looking at a fixed index, so a bold run that was
        // split or duplicated by the edit shows up as a wrong count.
        const QList<AttributeRun> boldRuns = [&] {
            QList<AttributeRun> found;
            for (const AttributeRun& r : text.runs())
                if (r.attributes == bold()) found.append(r);
            return found;
        }();
        ASSERT_EQ(boldRuns.size(), 1) << c.expectedText.toStdString();
        EXPECT_EQ(boldRuns.first().range, c.expectedBold) << c.expectedText.toStdString();
    }
}

TEST(RichText, MidCopiesAttributesAndInsertRestoresTheOriginal)
{
    const RichText text = sample();
    // The slice straddles the border at 6, so it holds two plain characters followed by two bold
    // ones.
    const RichText piece = text.mid({ 4, 4 });
    EXPECT_EQ(piece.text(), QStringLiteral("o wo"));
    EXPECT_EQ(piece.attributesAt(0), plain());
    EXPECT_EQ(piece.attributesAt(3), bold());

    RichText cut = text;
    cut.remove({ 4, 4 });
    // The inserted "o " has to join "hell" on its left and "wo" has to join "rld" on its right,
    // giving back the two original runs.
    cut.insert(4, piece);
    EXPECT_EQ(cut, text);
    EXPECT_TRUE(text.mid({ 3, 0 }).isEmpty());
    EXPECT_TRUE(text.mid({ 3, 0 }).runs().isEmpty());
}

// midEquals() answers as comparing with mid() would, for slices that start,
// end or fall inside runs, and for texts that differ in characters,
// attributes or where a run starts.
TEST(RichText, MidEqualsAgreesWithMid)
{
    const RichText text = sample();
    // Has the same characters as sample(), but bold starts at 7 instead of 6, so only the
    // attributes of the "w" differ.
    RichText splitLater(QStringLiteral("hello w"), plain());
    splitLater.append(QStringLiteral("orld"), bold());
    RichText allPlain(QStringLiteral("hello world"), plain());
    struct Case {
        TextRange range;
        RichText other;
    };
    // The rows carry no expected answer, because mid() supplies it. Besides unequal characters and
    // attributes they include a length mismatch, {6, 4} against "world", and a range past the end:
    // {8, 10} is cut to "rld".
    const Case cases[] = {
        { { 0, 11 }, text },
        { { 0, 11 }, splitLater },
        { { 0, 11 }, allPlain },
        { { 4, 4 }, text.mid({ 4, 4 }) },
        { { 4, 4 }, allPlain.mid({ 4, 4 }) },
        { { 4, 4 }, splitLater.mid({ 4, 4 }) },
        { { 6, 5 }, RichText(QStringLiteral("world"), bold()) },
        { { 6, 5 }, RichText(QStringLiteral("World"), bold()) },
        { { 6, 5 }, RichText(QStringLiteral("world"), plain()) },
        { { 6, 4 }, RichText(QStringLiteral("world"), bold()) },
        { { 0, 5 }, RichText(QStringLiteral("hello"), plain()) },
        { { 3, 0 }, RichText() },
        { { 3, 0 }, RichText(QStringLiteral("l"), plain()) },
        { { 8, 10 }, RichText(QStringLiteral("rld"), bold()) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.range.location << "+" << c.range.length << " " << c.other.text().toStdString());
        EXPECT_EQ(text.midEquals(c.range, c.other), text.mid(c.range) == c.other);
    }
    // The table holds both answers.
    EXPECT_TRUE(text.midEquals({ 4, 4 }, text.mid({ 4, 4 })));
    EXPECT_FALSE(text.midEquals({ 4, 4 }, allPlain.mid({ 4, 4 })));
}

TEST(RichText, AddMergesRemoveDropsOneKey)
{
    RichText text = sample();
    TextAttributes strike;
    strike.strikethrough = 1;
    // Covers indexes 3 to 8, across the border at 6. Each side must keep its own font, and index 9
    // is the first bold character without the strike.
    text.addAttributes(strike, { 3, 6 });
    EXPECT_EQ(text.attributesAt(4).strikethrough, 1);
    EXPECT_EQ(text.attributesAt(4).font, plain().font);
    EXPECT_EQ(text.attributesAt(7).font, bold().font);
    EXPECT_FALSE(text.attributesAt(9).strikethrough.has_value());

    text.removeAttribute(TextAttributes::Key::Strikethrough, { 0, text.length() });
    EXPECT_EQ(text, sample());
}

TEST(RichText, RunsOfOneKeyJoinRunsThatDifferElsewhere)
{
    RichText text = sample();
    TextAttributes strike;
    strike.strikethrough = 1;
    text.addAttributes(strike, { 2, 2 });
    // The strike cuts the plain run in three: {0, 2}, {2, 2} and {4, 2}, with bold {6, 5} after
    // them.
    EXPECT_EQ(text.runs().size(), 4);
    // The three plain runs share a font, so they count as one here. Results are also cut to the
    // requested range, 1 up to 9: {1, 5} and {6, 3}.
    const QList<AttributeRun> fontRuns = text.runsOf(TextAttributes::Key::Font, { 1, 8 });
    ASSERT_EQ(fontRuns.size(), 2);
    EXPECT_EQ(fontRuns[0].range, (TextRange { 1, 5 }));
    EXPECT_EQ(fontRuns[1].range, (TextRange { 6, 3 }));
}

TEST(RichText, ReplaceCharactersTakesNeighbouringAttributes)
{
    RichText text = sample();
    // The replaced "w" is bold while the character before it is plain, so the new text takes its
    // attributes from what it replaces. The insertion at the end below has nothing to replace and
    // takes them from the character before it.
    text.replaceCharacters({ 6, 1 }, QStringLiteral("W"));
    EXPECT_EQ(text.attributesAt(6), bold());
    text.replaceCharacters({ 11, 0 }, QStringLiteral("!"));
    EXPECT_EQ(text.attributesAt(11), bold());
    RichText empty;
    empty.replaceCharacters({ 0, 0 }, QStringLiteral("x"));
    EXPECT_TRUE(empty.attributesAt(0).isEmpty());
}

TEST(RichText, RemovingEverythingLeavesNoRuns)
{
    RichText text = sample();
    text.remove({ 0, text.length() });
    EXPECT_EQ(text, RichText());
}

TEST(RichText, CopiesShareAttributesYetEditsStayInTheirOwnText)
{
    // Runs split from one another, copies and pieces hold one set of
    // attributes between them: an edit of one must reach no other.
    RichText original = sample();
    original.append(QStringLiteral(" again"), plain());
    RichText copy = original;
    // Covers "lo world a", which touches all three runs, so the piece has run starts at 0, 3 and
    // 8.
    const RichText piece = original.mid({ 3, 10 });
    TextAttributes underlined;
    underlined.underline = 1;
    // Indexes 2 to 7 span the plain and the bold run, so both have to be split before the
    // underline is added.
    copy.addAttributes(underlined, { 2, 6 });
    copy.replaceCharacters({ 0, 1 }, QStringLiteral("J"));
    copy.removeAttribute(TextAttributes::Key::Foreground, { 12, 3 });

    // Built from scratch and not copied from the original, so that it cannot change along with the
    // text it is compared to.
    RichText expected = sample();
    expected.append(QStringLiteral(" again"), plain());
    EXPECT_EQ(original, expected);
    EXPECT_EQ(original.runs().size(), 3);
    EXPECT_EQ(piece.runs().size(), 3);
    EXPECT_EQ(piece.attributesAt(0), plain());
    EXPECT_EQ(piece.attributesAt(3), bold());
    EXPECT_EQ(piece.attributesAt(8), plain());

    EXPECT_EQ(copy.text(), u"Jello world again"_qs);
    TextAttributes plainUnderlined = plain();
    plainUnderlined.underline = 1;
    TextAttributes boldUnderlined = bold();
    boldUnderlined.underline = 1;
    EXPECT_EQ(copy.attributesAt(0), plain());
    EXPECT_EQ(copy.attributesAt(2), plainUnderlined);
    EXPECT_EQ(copy.attributesAt(6), boldUnderlined);
    EXPECT_EQ(copy.attributesAt(8), bold());
    // Indexes 12 to 14 lose their colour. Index 15 belongs to the same run before the edit and
    // must keep it.
    TextAttributes noColour = plain();
    noColour.foreground.reset();
    EXPECT_EQ(copy.attributesAt(12), noColour);
    EXPECT_EQ(copy.attributesAt(15), plain());
}
