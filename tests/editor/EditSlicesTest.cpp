#include "editor/EditSlices.h"

#include <QString>

#include <gtest/gtest.h>

TEST(EditSlices, CutAfterALineBreakAndNeverInsideAPair)
{
    // Slices of at most 10 characters, from the start unless said.
    const QString surrogates = QString::fromUcs4(U"\U0001F600");
    struct Case {
        const char* name;
        QString text;
        int from;
        int end;
    };
    const Case cases[] = {
        { "the rest fits", QStringLiteral("short"), 0, 5 },
        { "the rest fits exactly", QStringLiteral("0123456789"), 0, 10 },
        { "after the last break of the second half", QStringLiteral("012345\n89\nbcdef"), 0, 10 },
        { "after a CR", QStringLiteral("0123456\r89abcde"), 0, 8 },
        { "after a paragraph separator",
            QStringLiteral("0123456") + QChar(0x2029) + QStringLiteral("89abcde"), 0, 8 },
        { "a break in the first half only: at the length", QStringLiteral("01\n3456789abcdef"), 0,
            10 },
        { "no break: at the length", QStringLiteral("0123456789abcdef"), 0, 10 },
        { "after the LF of a CR LF pair", QStringLiteral("0123456\r\n9abcdef"), 0, 9 },
        { "a CR LF pair at the cut: before it", QStringLiteral("012345678\r\nbcdef"), 0, 9 },
        { "not inside a surrogate pair",
            QStringLiteral("012345678") + surrogates + QStringLiteral("cdef"), 0, 9 },
        { "from inside the text", QStringLiteral("0123\n5678\nabcdefgh\nz"), 5, 15 },
        { "from the end", QStringLiteral("0123"), 4, 4 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditSlices::sliceEnd(c.text, c.from, 10), c.end) << c.name;
}
