#include "editor/ListItemCaret.h"

#include "editor/FormattingCommands.h"

#include <gtest/gtest.h>

TEST(ListItemCaret, LineMovesLeaveTheCaretOffCheckboxesAndOutOfMarkers)
{
    struct Case {
        QString text;
        int position;
        int expected;
    };
    const Case cases[] = {
        // A checkbox: its start and its inside go to the item's text.
        { QStringLiteral("\u25CB milk"), 0, 2 },
        { QStringLiteral("\u25CB milk"), 1, 2 },
        { QStringLiteral("\u25CB milk"), 2, 2 },
        { QStringLiteral("\u25CB milk"), 4, 4 },
        { QStringLiteral("\u25CF done"), 1, 2 },
        { QStringLiteral("\u25CBmilk"), 0, 1 },
        { QStringLiteral("\u25CB"), 0, 1 },
        // On a later line.
        { QStringLiteral("ab\n\u25CB milk"), 3, 5 },
        { QStringLiteral("ab\r\n\u25CB milk"), 5, 6 },
        // Other markers: inside goes to the text, the line start stays.
        { QStringLiteral("\u2022 tea"), 1, 2 },
        { QStringLiteral("\u2022 tea"), 0, 0 },
        { QStringLiteral("12. tea"), 2, 4 },
        { QStringLiteral("12. tea"), 1, 4 },
        { QStringLiteral("12. tea"), 0, 0 },
        // No list item.
        { QStringLiteral("a \u25CB milk"), 3, 3 },
        { QStringLiteral("plain"), 0, 0 },
        { QStringLiteral("12.tea"), 2, 2 },
        { QString(), 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.position));
        const TextRange line = FormattingCommands::lineRange(c.text, c.position);
        EXPECT_EQ(ListItemCaret::outsideMarker(c.text, line, c.position), c.expected);
    }
}
