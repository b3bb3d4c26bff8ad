/*
 * Checks the search for unbroken runs of characters that reach a length limit. One query asks
 * whether such a word touches a given range, the other whether the text holds one anywhere, so a
 * row can answer no to the first and yes to the second.
 */
#include "editor/LongWords.h"

#include <QString>

#include <gtest/gtest.h>

TEST(LongWords, FoundOnlyWhereTheyMeetTheRangeAndAreLongEnough)
{
    // Limit 5 throughout; "x" marks the range in each description.
    struct Case {
        const char* name;
        QString text;
        TextRange range;
        bool meets;
        bool contains;
    };
    // Touching is enough: the empty range at 6 sits right behind six dashes and meets them, while
    // { 7, 1 } lies beyond the space and does not. A range at 90 in six characters is pulled back
    // to the end, where it touches the word.
    const Case cases[] = {
        { "word of exactly the limit", QStringLiteral("abcde"), { 0, 0 }, true, true },
        { "one short of the limit", QStringLiteral("abcd efgh"), { 0, 9 }, false, false },
        { "spaces break words", QStringLiteral("ab cd ef gh"), { 0, 11 }, false, false },
        { "line breaks break words", QStringLiteral("abc\ndef\rghi"), { 0, 11 }, false, false },
        { "range at the end of a long word", QStringLiteral("------ a"), { 6, 0 }, true, true },
        { "range just past the word's space", QStringLiteral("------ a"), { 7, 1 }, false, true },
        { "long word far after the range", QStringLiteral("a b ------"), { 0, 1 }, false, true },
        { "range inside a long word", QString(50, u'-'), { 25, 1 }, true, true },
        { "range past the end is clamped", QString(6, u'-'), { 90, 4 }, true, true },
        { "empty text", QString(), { 0, 0 }, false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LongWords::meets(c.text, c.range, 5), c.meets) << c.name;
        EXPECT_EQ(LongWords::contains(c.text, 5), c.contains) << c.name;
    }
}

TEST(LongWords, LooksNoFurtherThanTheLimitBeyondTheRange)
{
    // The word meeting the range is long only far away from it; the word
    // counts as long all the same, seen within the limit.
    const QString text = QString(3000, u'a') + QString(3000, u'-');
    // The space ends the word that the range touches, so the 1999 dashes behind it must not be
    // added to "ab".
    const QString shortAfterSpace = QStringLiteral("ab ") + QString(1999, u'-');
    EXPECT_TRUE(LongWords::meets(text, { 5990, 1 }));
    EXPECT_FALSE(LongWords::meets(shortAfterSpace, { 0, 1 }));
}
