/*
 * Checks how text is cut into lines and paragraphs, and the small character tests next to that.
 * Lines end at every terminator used here, paragraphs treat U+2028 and U+0085 as content, and
 * marker lines start only after CR or LF, so the three notions must not be swapped. Ranges count
 * UTF-16 units.
 */
#include "richtext/TextLines.h"

#include <gtest/gtest.h>

using namespace TextLines;

TEST(TextLines, LinesSplitAtEveryLineTerminator)
{
    const QString text = QStringLiteral("a\r\nb\rc\u2028d\u0085e\u2029f\n");
    const QList<Segment> all = lines(text, { 0, int(text.size()) });
    QStringList contents;
    for (const Segment& s : all)
        contents << text.mid(s.content.location, s.content.length);
    // The final "\n" closes the line "f" and does not open an empty seventh one.
    EXPECT_EQ(contents,
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
            QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f") }));
    EXPECT_EQ(all[0].enclosing, (TextRange { 0, 3 })); // CR LF is one terminator
}

TEST(TextLines, ParagraphsKeepLineSeparatorsInside)
{
    const QString text = QStringLiteral("one\u2028two\u0085x\nthree");
    const QList<Segment> all = paragraphs(text, { 0, int(text.size()) });
    ASSERT_EQ(all.size(), 2);
    // The content runs over U+2028 at 3 and U+0085 at 7 and stops before the "\n" at 9, which
    // belongs to neither content range.
    EXPECT_EQ(all[0].content, (TextRange { 0, 9 }));
    EXPECT_EQ(all[1].content, (TextRange { 10, 5 }));
}

TEST(TextLines, RangesWidenToWholeParagraphs)
{
    const QString text = QStringLiteral("ab\ncd\nef");
    struct Case {
        TextRange in;
        TextRange out;
    };
    const Case cases[] = {
        { { 4, 0 }, { 3, 3 } }, // caret inside the middle paragraph
        { { 1, 3 }, { 0, 6 } }, // touches two paragraphs
        { { 0, 3 }, { 0, 3 } }, // ends right after a terminator
        { { 8, 0 }, { 6, 2 } }, // at the very end
        { { 7, 50 }, { 6, 2 } }, // clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(paragraphRange(text, c.in), c.out) << c.in.location << "+" << c.in.length;
    // A caret after the last terminator sits in an empty paragraph of its own and does not fall
    // back to "x".
    EXPECT_EQ(paragraphRange(QStringLiteral("x\n"), { 2, 0 }), (TextRange { 2, 0 }));
}

TEST(TextLines, WhiteSpaceIsTabAndSpaceSeparatorsOnly)
{
    EXPECT_TRUE(isWhiteSpace(u' '));
    EXPECT_TRUE(isWhiteSpace(u'\t'));
    EXPECT_TRUE(isWhiteSpace(QChar(0x00A0)));
    EXPECT_TRUE(isWhiteSpace(QChar(0x3000)));
    EXPECT_FALSE(isWhiteSpace(u'\n'));
    EXPECT_FALSE(isWhiteSpace(QChar(0x2028)));
    EXPECT_EQ(trimmedWhiteSpace(u"\t a b\u00A0 "), u"a b");
}

TEST(TextLines, MarkerLineStartsFollowOnlyCrAndLf)
{
    const QString text = QStringLiteral("a\nb\rc\u2028d");
    EXPECT_TRUE(isMarkerLineStart(text, 0));
    EXPECT_TRUE(isMarkerLineStart(text, 2));
    EXPECT_TRUE(isMarkerLineStart(text, 4));
    // Index 6 follows U+2028, which starts a new line for lines() but not for markers.
    EXPECT_FALSE(isMarkerLineStart(text, 6));
    EXPECT_FALSE(isMarkerLineStart(text, 1));
}

TEST(TextLines, GraphemesCountPerceivedCharacters)
{
    EXPECT_EQ(graphemeCount(QStringLiteral("e\u0301")), 1);
    // The thumb and its skin tone are two code points in four UTF-16 units, yet one perceived
    // character; the "x" is the second.
    EXPECT_EQ(graphemeCount(QString::fromUtf8("👍🏽x")), 2);
    EXPECT_EQ(graphemeCount(QString()), 0);
}
