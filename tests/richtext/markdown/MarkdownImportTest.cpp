#include "richtext/markdown/MarkdownImport.h"

#include "richtext/NoteText.h"
#include "richtext/markdown/MarkdownFormatting.h"
#include "support/FixedWidthMeasurer.h"

#include <gtest/gtest.h>

namespace {

RichText importInPieces(const QString& markdown, qsizetype length, int* calls = nullptr,
    std::optional<NoteFontStyle> normalizeFor = std::nullopt)
{
    MarkdownImport import(markdown, normalizeFor);
    int count = 0;
    while (!import.isDone()) {
        import.convertNext(length);
        ++count;
    }
    if (calls) *calls = count;
    return std::move(import).takeResult();
}

} // namespace

// However the text is cut into pieces (a line, a few characters, most of
// it), the pieces join into the conversion of the whole: code blocks open
// across cuts, CR LF pairs, list styling and the last line's missing break;
// normalized for a style, they join into the whole text normalized.
TEST(MarkdownImport, PiecesJoinIntoTheWholeConversion)
{
    const FixedWidthMeasurer measurer(0.5);
    const QString cases[] = {
        QStringLiteral("- [ ] open\n- [x] done **bold**\n* bullet\n12. twelve\nplain"),
        QStringLiteral("```\n- [ ] inside code\n3. numbered code\n```\n- [x] after\n"),
        QStringLiteral("# Heading\r\n\r\n- item\r\n- item with CR LF\r\n"),
        QStringLiteral("- [ ] a\rsecond paragraph in the line\n\u2022 typed bullet\n"),
        QStringLiteral("1. one\u20292. two after a paragraph separator\n\u25CB circle"),
        QStringLiteral("a line ending in CR\r\r\n- [ ] `code` ~~gone~~ _it_\n\n\n"),
        QStringLiteral("```\nan unclosed block\n- [ ] stays code"),
        QStringLiteral("\u2610 a legacy box\n\u2611 a ticked one\n\u25CF ticked by hand"),
        QStringLiteral("\n"),
        QStringLiteral("one line"),
    };
    const qsizetype lengths[] = { 1, 3, 11, 40, 1 << 20 };
    for (const QString& markdown : cases) {
        const RichText whole = MarkdownFormatting::attributedString(markdown);
        // Normalized a piece at a time, as the whole would be.
        const std::optional<NoteFontStyle> styles[]
            = { std::nullopt, NoteFontStyle::Standard, NoteFontStyle::Serif };
        for (const std::optional<NoteFontStyle> style : styles) {
            const RichText expected = style ? normalizeNoteText(whole, *style) : whole;
            for (const qsizetype length : lengths) {
                SCOPED_TRACE(testing::Message()
                    << markdown.toStdString() << " in pieces of " << length << ", style "
                    << (style ? int(*style) : -1));
                EXPECT_EQ(importInPieces(markdown, length, nullptr, style), expected);
            }
        }
    }
}

TEST(MarkdownImport, EachCallConvertsWholeLinesUpToTheLength)
{
    const QString markdown = QStringLiteral("first\nsecond\nthird line\nlast");
    struct Case {
        qsizetype length;
        int calls;
    };
    // A line is never cut, and one that starts within the length is whole.
    const Case cases[] = { { 1, 4 }, { 6, 4 }, { 7, 3 }, { 14, 2 }, { 100, 1 } };
    for (const Case& c : cases) {
        int calls = 0;
        importInPieces(markdown, c.length, &calls);
        EXPECT_EQ(calls, c.calls) << c.length;
    }
}
