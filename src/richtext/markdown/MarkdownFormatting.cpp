/*
 * Turns the notes' Markdown into rich text, one line at a time. A line outside a code block goes
 * through appendLine, which picks a block rule, writes the list marker and then lets the inline
 * rules replace their spans by styled text. Code fences span lines, so their state is kept by
 * MarkdownImport, which calls back into isFenceLine and appendLine. The block and inline patterns
 * are compiled once, on first use, and shared by later calls.
 */
#include "richtext/markdown/MarkdownFormatting.h"

#include "common/Style.h"
#include "richtext/NoteText.h"
#include "richtext/RegexDialect.h"
#include "richtext/RichTextBuilder.h"
#include "richtext/TextStyles.h"
#include "richtext/markdown/MarkdownImport.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <vector>

namespace MarkdownFormatting {
namespace {

enum class BlockKind { Heading, Checklist, Bullet, Numbered };

struct BlockRule {
    BlockKind kind;
    QString pattern;
};

const std::array<BlockRule, 4>& blockRules()
{
    // Order matters: the first matching rule wins, and "- [ ] milk" also fits the bullet pattern.
    // With Bullet ahead of Checklist the box would end up in the text.
    static const std::array<BlockRule, 4> rules { {
        { BlockKind::Heading, QStringLiteral(R"(^(#{1,6})\s+(.*)$)") },
        { BlockKind::Checklist, QStringLiteral(R"(^\s*[-*+]\s+\[([ xX])\]\s+(.*)$)") },
        { BlockKind::Bullet, QStringLiteral(R"(^\s*[-*+]\s+(.*)$)") },
        { BlockKind::Numbered,
            QStringLiteral(R"(^\s*(\d{1,%1})\.\s+(.*)$)").arg(kMaxListNumberDigits) },
    } };
    return rules;
}

// The block patterns compiled once for the import; a pattern compiled for
// one line would give the same matches.
const std::array<QRegularExpression, 4>& compiledBlockRules()
{
    // Entry i belongs to entry i of blockRules; importLine walks both arrays with one index.
    static const std::array<QRegularExpression, 4> compiled = [] {
        std::array<QRegularExpression, 4> result;
        for (std::size_t i = 0; i < result.size(); ++i) {
            result[i] = RegexDialect::compile(blockRules()[i].pattern);
            result[i].optimize();
        }
        return result;
    }();
    return compiled;
}

std::optional<QStringList> groupsOf(const QRegularExpression& regex, const QString& line)
{
    if (!regex.isValid()) return std::nullopt;
    const QRegularExpressionMatch match = regex.match(RegexDialect::matchable(line));
    if (!match.hasMatch()) return std::nullopt;
    QStringList groups;
    // Groups are cut from the original line at offsets found in its matchable copy, so both must
    // have the same length. A group that took no part has start -1 and still gets an entry, which
    // keeps the positions fixed for callers that use at().
    for (int group = 1; group <= regex.captureCount(); ++group) {
        const qsizetype start = match.capturedStart(group);
        groups.append(start < 0 ? QString() : line.mid(start, match.capturedLength(group)));
    }
    return groups;
}

// A run without a font is styled from the default note font. Code replaces the font instead of
// altering it, so bold and italic are not passed on; 14 pt text becomes 13 pt monospaced, and the
// size stops at 9.
FontDescriptor inlineFont(InlineStyle style, const std::optional<FontDescriptor>& runFont)
{
    const FontDescriptor font = runFont.value_or(defaultNoteFont());
    switch (style) {
    case InlineStyle::Bold: return font.withBold(true);
    case InlineStyle::Italic: return font.withItalic(true);
    case InlineStyle::Code: return FontDescriptor::monospaced(std::max(font.pointSize - 1.0, 9.0));
    case InlineStyle::Strike: return font;
    }
    return font;
}

// The inner text of one span with its style applied.
RichText styledSpan(const RichText& inner, InlineStyle style)
{
    // Works run by run so that styles set by earlier rules inside the span, such as bold within
    // strikethrough, are kept.
    RichTextBuilder builder;
    for (const AttributeRun& run : inner.runs()) {
        TextAttributes attributes = run.attributes;
        attributes.font = inlineFont(style, attributes.font);
        if (style == InlineStyle::Code)
            attributes.background = codeBackgroundColor();
        else if (style == InlineStyle::Strike)
            attributes.strikethrough = 1;
        builder.append(inner.text().mid(run.range.location, run.range.length), attributes);
    }
    return std::move(builder).build();
}

// The defaults describe an ordinary line: no marker, plain attributes, not ticked. A block rule
// overrides just what it needs.
struct ImportedLine {
    QString marker;
    QString text;
    TextAttributes textAttributes = plainAttributes();
    bool ticked = false;
};

// Which block rules can match: a heading starts with "#"; the others have
// a list marker or a digit as their first character after the rules' white
// space (tab, LF, FF, CR, \p{Z}), so that character rules out the rest.
enum class Candidates { None, Heading, Marker, Number };

// A cheap filter ahead of the regular expressions. It may let through a line that no rule matches,
// but it must not reject one that a rule would match, so a change to a block pattern's opening has
// to be mirrored here.
Candidates candidatesFor(const QString& line)
{
    // The heading pattern allows nothing before the "#", so an indented "#" falls through the loop
    // to None.
    if (line.startsWith(u'#')) return Candidates::Heading;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r') continue;
        const QChar::Category category = c.category();
        if (category == QChar::Separator_Space || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            continue;
        if (u == u'-' || u == u'*' || u == u'+') return Candidates::Marker;
        // Half of a surrogate pair cannot show whether the whole character is a digit, so it is
        // left to the numbered rule to decide.
        return c.isDigit() || c.isSurrogate() ? Candidates::Number : Candidates::None;
    }
    return Candidates::None;
}

bool mayMatch(BlockKind kind, Candidates candidates)
{
    switch (kind) {
    case BlockKind::Heading: return candidates == Candidates::Heading;
    case BlockKind::Checklist:
    case BlockKind::Bullet: return candidates == Candidates::Marker;
    case BlockKind::Numbered: return candidates == Candidates::Number;
    }
    return false;
}

ImportedLine importLine(const QString& line)
{
    const Candidates candidates = candidatesFor(line);
    const auto& rules = blockRules();
    const auto& compiled = compiledBlockRules();
    // With None the loop is not entered and the line is taken as plain text.
    for (std::size_t i = 0; i < rules.size() && candidates != Candidates::None; ++i) {
        if (!mayMatch(rules[i].kind, candidates)) continue;
        const std::optional<QStringList> groups = groupsOf(compiled[i], line);
        if (!groups) continue;
        ImportedLine result;
        switch (rules[i].kind) {
        case BlockKind::Heading:
            result.text = groups->at(1);
            // The level is the number of "#" signs: "### Plan" has a first group of three
            // characters and gets the level 3 attributes, 18 pt.
            result.textAttributes = headingAttributes(int(groups->at(0).size()));
            break;
        case BlockKind::Checklist:
            // The pattern admits a space, "x" or "X" here, so anything but a space means ticked.
            result.ticked = groups->at(0) != u" ";
            result.marker = result.ticked ? QStringLiteral("\u25CF ") : QStringLiteral("\u25CB ");
            result.text = groups->at(1);
            break;
        case BlockKind::Bullet:
            result.marker = QStringLiteral("\u2022 ");
            result.text = groups->at(0);
            break;
        case BlockKind::Numbered:
            result.marker = groups->at(0) + u". ";
            result.text = groups->at(1);
            break;
        }
        return result;
    }
    ImportedLine plain;
    // An unmatched line is kept whole, leading white space included.
    plain.text = line;
    return plain;
}

} // namespace

namespace {

struct InlineRuleSource {
    const char16_t* pattern;
    InlineStyle style;
    char16_t mark; // every match contains it
};

// Each rule runs on the text the earlier ones left, with their marks already removed, so
// reordering changes the result. The look-arounds of the italic rules keep them off doubled marks
// and off marks inside words such as snake_case_name.
constexpr std::array<InlineRuleSource, 6> kInlineRuleSources { {
    { u"`([^`\\n]+)`", InlineStyle::Code, u'`' },
    { u"\\*\\*([^*\\n]+)\\*\\*", InlineStyle::Bold, u'*' },
    { u"__([^_\\n]+)__", InlineStyle::Bold, u'_' },
    { u"~~([^~\\n]+)~~", InlineStyle::Strike, u'~' },
    { u"(?<![*\\w])\\*([^*\\n]+)\\*(?![*\\w])", InlineStyle::Italic, u'*' },
    { u"(?<![_\\w])_([^_\\n]+)_(?![_\\w])", InlineStyle::Italic, u'_' },
} };

} // namespace

// Keeps the order of kInlineRuleSources, because applyInlineMarkdown uses one index for both
// lists.
const QList<InlineRule>& inlineRules()
{
    static const QList<InlineRule> rules = [] {
        QList<InlineRule> result;
        for (const InlineRuleSource& source : kInlineRuleSources) {
            std::optional<QRegularExpression> regex = makeRegex(QString::fromUtf16(source.pattern));
            // The patterns are constants, so a failure here is a programming error and not bad
            // input; it ends the program.
            if (!regex) qFatal("MarkdownFormatting: inline rule does not compile");
            regex->optimize();
            result.append({ *regex, source.style });
        }
        return result;
    }();
    return rules;
}

namespace {

// Whether `text` holds a character every inline rule's match contains.
bool hasInlineMark(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return std::any_of(kInlineRuleSources.cbegin(), kInlineRuleSources.cend(),
            [c](const InlineRuleSource& rule) { return c == QChar(rule.mark); });
    });
}

} // namespace

RichText attributedString(const QString& markdown)
{
    // The extra one covers a last line that starts at the very end: "a\n" has an empty second line
    // at position 2, which a length of 2 would leave unconverted.
    MarkdownImport import(markdown);
    import.convertNext(markdown.size() + 1);
    return std::move(import).takeResult();
}

bool isFenceLine(QStringView line)
{
    // Spaces and tabs may come before the backticks, and anything may follow them, so a language
    // name after the fence is accepted.
    qsizetype start = 0;
    while (start < line.size() && (line[start] == u' ' || line[start] == u'\t'))
        ++start;
    return line.mid(start).startsWith(u"```");
}

void appendLine(RichTextBuilder& builder, const QString& line, const TextAttributes& plain)
{
    const ImportedLine imported = importLine(line);
    builder.append(imported.marker, plain);
    // Without inline marks or a tick there is nothing to restyle, so the text goes straight to the
    // builder.
    if (!imported.ticked && !hasInlineMark(imported.text)) {
        builder.append(imported.text, imported.textAttributes);
        return;
    }
    RichText text(imported.text, imported.textAttributes);
    applyInlineMarkdown(text);
    if (imported.ticked) {
        // Added after the inline rules have removed their marks, so the range fits the final text.
        // Only colour and strikethrough are set here, and the marker keeps its plain attributes.
        TextAttributes done;
        done.foreground = doneInkColor();
        done.strikethrough = 1;
        text.addAttributes(done, { 0, text.length() });
    }
    builder.append(text);
}

void applyInlineMarkdown(RichText& text)
{
    const QList<InlineRule>& rules = inlineRules();
    for (qsizetype r = 0; r < rules.size(); ++r) {
        const InlineRule& rule = rules[r];
        // Most lines hold no marker at all; skip the matcher for them.
        if (!text.text().contains(QChar(kInlineRuleSources[std::size_t(r)].mark))) continue;
        // Taken afresh for each rule, since the previous rule may have shortened the text and
        // moved every offset.
        const QString subject = RegexDialect::matchable(text.text());
        QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(subject);
        if (!matches.hasNext()) continue;
        // Matches never overlap, so one forward pass equals replacing them
        // from the last to the first.
        RichTextBuilder builder;
        // End of the part already handled. In "a **b** c" the match covers 2 to 7: "a " is copied,
        // the inner range { 4, 1 } is styled, copied becomes 7, and " c" follows after the loop.
        int copied = 0;
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const int start = int(match.capturedStart());
            builder.append(text.mid({ copied, start - copied }));
            const TextRange inner { int(match.capturedStart(1)), int(match.capturedLength(1)) };
            builder.append(styledSpan(text.mid(inner), rule.style));
            copied = int(match.capturedEnd());
        }
        builder.append(text.mid({ copied, text.length() - copied }));
        text = std::move(builder).build();
    }
}

// Goes font run by font run, so each part keeps its own size and traits as the base for the new
// style.
void applyInlineFont(RichText& text, InlineStyle style, TextRange range)
{
    for (const AttributeRun& run : text.runsOf(TextAttributes::Key::Font, range)) {
        TextAttributes change;
        change.font = inlineFont(style, run.attributes.font);
        text.addAttributes(change, run.range);
    }
}

std::optional<QRegularExpression> makeRegex(const QString& pattern)
{
    QRegularExpression regex = RegexDialect::compile(pattern);
    if (!regex.isValid()) return std::nullopt;
    return regex;
}

std::optional<QStringList> firstMatchGroups(const QString& pattern, const QString& line)
{
    const std::optional<QRegularExpression> regex = makeRegex(pattern);
    if (!regex) return std::nullopt;
    return groupsOf(*regex, line);
}

} // namespace MarkdownFormatting
