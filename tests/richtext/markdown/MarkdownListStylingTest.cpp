// Imported text is list-styled as a whole; a line must come out as it
// would alone, and styling the result again must change nothing, whatever
// breaks the lines hold.
#include "richtext/NoteText.h"
#include "richtext/markdown/MarkdownFormatting.h"
#include "support/FixedWidthMeasurer.h"

#include <gtest/gtest.h>

// Styling is applied a second time over the full length of the import, which must leave it
// unchanged.
TEST(MarkdownListStyling, ImportIsAlreadyStyledAsAWhole)
{
    const FixedWidthMeasurer measurer(0.5);
    const QString cases[] = {
        QStringLiteral("- [ ] open\n- [x] done **bold**\n* bullet\n12. twelve\nplain"),
        QStringLiteral("- [ ] a\rsecond paragraph in the line\n\u2022 typed bullet\n"),
        QStringLiteral("1. one\u20292. two after a paragraph separator\n\u25CB circle"),
        QStringLiteral("```\n- [ ] inside code\n3. numbered code\n```\n- [x] after"),
        QStringLiteral("# Heading\n\n\n- item\r\n- item with CR LF\r\n"),
        QStringLiteral("\u25CF  ticked by hand\n\u25CB\n- [ ] `code` ~~gone~~\n"),
    };
    for (const QString& markdown : cases) {
        const RichText imported = MarkdownFormatting::attributedString(markdown);
        // Restyling edits its argument in place, so it gets a copy and the import stays as the
        // reference.
        RichText restyled = imported;
        restyleListParagraphs(restyled, { 0, restyled.length() });
        EXPECT_EQ(restyled, imported) << markdown.toStdString();
        // Two empty texts would also compare equal, so an import that lost everything has to fail
        // here.
        EXPECT_FALSE(imported.isEmpty());
    }
}

// Only line feeds cut the samples; a CR or U+2029 stays inside its piece. None of the samples has
// a code fence, because a line inside a block could not know that when converted alone.
TEST(MarkdownListStyling, EachLineComesOutAsItWouldAlone)
{
    const FixedWidthMeasurer measurer(0.5);
    const QString cases[] = {
        QStringLiteral("- [ ] open\n- [x] done **bold**\n* bullet\n12. twelve\nplain"),
        QStringLiteral("- [ ] a\rsecond paragraph in the line\n\u2022 typed bullet\n"),
        QStringLiteral("1. one\u20292. two after a paragraph separator\n\u25CB circle"),
        QStringLiteral("# Heading\n\n\n- item\n- item _it_ and `code`\n~~gone~~ __b__\n"),
        QStringLiteral("\u25CF  ticked by hand\n\u25CB\n- [ ] `code` ~~gone~~\n- [x]\n"),
    };
    for (const QString& markdown : cases) {
        // A sample ending in a line feed gives a last, empty piece: "a\n" splits into "a" and "".
        const QStringList lines = markdown.split(u'\n');
        RichText joined;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Each piece but the last gets its line feed back, so the inputs add up to exactly the
            // sample.
            const QString separator = i + 1 < lines.size() ? QStringLiteral("\n") : QString();
            joined.append(MarkdownFormatting::attributedString(lines[i] + separator));
        }
        EXPECT_EQ(MarkdownFormatting::attributedString(markdown), joined) << markdown.toStdString();
    }
}
