#pragma once

#include "richtext/RichText.h"
#include "richtext/RichTextBuilder.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

enum class InlineStyle { Bold, Italic, Strike, Code };

// The notes' Markdown dialect turned into note text.
namespace MarkdownFormatting {

struct InlineRule {
    QRegularExpression pattern; // group 1 is the kept text
    InlineStyle style;
};

// The six inline rules in the order they apply; made once.
const QList<InlineRule>& inlineRules();

// Markdown to note text (not yet prepared for a font style). Never fails.
RichText attributedString(const QString& markdown);

// Whether `line` opens or closes a code block.
bool isFenceLine(QStringView line);
// One line outside a code block as note text, not yet list-styled, its
// marker in `plain`; without its line break.
void appendLine(RichTextBuilder& builder, const QString& line, const TextAttributes& plain);

// Replaces every inline span by its styled inner text, in place.
void applyInlineMarkdown(RichText& text);

// Restyles the font of one run for `style`.
void applyInlineFont(RichText& text, InlineStyle style, TextRange range);

// Compiles a pattern as the engine the dialect was written for would.
std::optional<QRegularExpression> makeRegex(const QString& pattern);
// Groups 1...n of the first match ("" for a group that took no part), an
// empty list for a pattern without groups, nothing when it does not compile
// or does not match.
std::optional<QStringList> firstMatchGroups(const QString& pattern, const QString& line);

} // namespace MarkdownFormatting
