/*
 * Checks where a long text is cut into slices for editing, given a start and a wished length. The
 * cut falls behind a paragraph's break, so a slice may be shorter or longer than asked.
 */
#include "editor/EditSlices.h"

#include <QString>

#include <gtest/gtest.h>

TEST(EditSlices, CutAfterALineBreakSoEachParagraphGoesInWhole)
{
    // Slices of about 10 characters, from the start unless said.
    struct Case {
        const char* name;
        QString text;
        int from;
        int end;
    };
    // In the third row the breaks sit at 6 and 9, so the later one wins and the end is 10. With a
    // CR at 9 and its LF at 10, a cut at 10 would split the pair, so the end moves to 11.
    const Case cases[] = {
        { "the rest fits", QStringLiteral("short"), 0, 5 },
        { "the rest fits exactly", QStringLiteral("0123456789"), 0, 10 },
        { "after the last break within the length", QStringLiteral("012345\n89\nbcdef"), 0, 10 },
        { "after a CR", QStringLiteral("0123456\r89abcde"), 0, 8 },
        { "after a paragraph separator",
            QStringLiteral("0123456") + QChar(0x2029) + QStringLiteral("89abcde"), 0, 8 },
        { "after an early break", QStringLiteral("01\n3456789abcdef"), 0, 3 },
        { "a longer paragraph goes whole, to its break", QStringLiteral("0123456789abcdef\nxy"), 0,
            17 },
        { "a longer last paragraph goes whole", QStringLiteral("0123456789abcdef"), 0, 16 },
        { "after the LF of a CR LF pair", QStringLiteral("0123456\r\n9abcdef"), 0, 9 },
        { "a CR LF pair at the length: after it", QStringLiteral("012345678\r\nbcdef"), 0, 11 },
        { "from inside the text", QStringLiteral("0123\n5678\nabcdefgh\nz"), 5, 10 },
        { "from the end", QStringLiteral("0123"), 4, 4 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditSlices::sliceEnd(c.text, c.from, 10), c.end) << c.name;
}
