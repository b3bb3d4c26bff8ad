#include "editor/TypingRules.h"

#include "common/Style.h"
#include "richtext/NoteText.h"
#include "richtext/RegexDialect.h"
#include "richtext/TextLines.h"
#include "richtext/TextStyles.h"
#include "richtext/markdown/MarkdownFormatting.h"

#include <QRegularExpression>

#include <cstdint>
#include <limits>

namespace TypingRules {

namespace {

const QString kNewline = QStringLiteral("\n");
const QString kOpenItem = QStringLiteral("\u25CB ");
const QString kTickedItem = QStringLiteral("\u25CF ");
const QString kBullet = QStringLiteral("\u2022 ");

// The size of the code font the editor types in: defaultNoteFont's, so 13 pt code.
constexpr double kCodeBaseSize = 14.0;

TextAttributes doneTypingAttributes()
{
    TextAttributes attributes;
    attributes.font = defaultNoteFont();
    attributes.foreground = doneInkColor();
    attributes.strikethrough = 1;
    return attributes;
}

// Replaces the line's prefix (line start, length) by a list marker.
EditorEdit replacePrefix(
    int lineStart, int prefixLength, const QString& marker, const TextAttributes& typing)
{
    EditorEdit edit;
    edit.steps.append(FormattingCommands::replaceLineStart(lineStart, prefixLength, marker));
    edit.selection = { lineStart + int(marker.size()), 0 };
    edit.typingAttributes = typing;
    return edit;
}

// The prefix goes; the rest of the line becomes part of the heading.
EditorEdit applyHeading(const EditorContext& context, int level, TextRange line, int prefixLength)
{
    const TextAttributes heading = headingAttributes(level);
    const TextRange rest { line.location + prefixLength, line.length - prefixLength };
    RichText body = context.richTextIn(rest);
    body.addAttributes(heading, { 0, body.length() });

    EditorEdit edit;
    edit.steps.append(TextEdit { { line.location, line.length }, body, false });
    edit.selection = { line.location, 0 };
    edit.typingAttributes = heading;
    return edit;
}

EditorEdit applyLineShortcut(
    const EditorContext& context, LineShortcut shortcut, TextRange line, int prefixLength)
{
    switch (shortcut) {
    case LineShortcut::OpenItem:
        return replacePrefix(line.location, prefixLength, kOpenItem, plainAttributes());
    case LineShortcut::TickedItem:
        return replacePrefix(line.location, prefixLength, kTickedItem, doneTypingAttributes());
    case LineShortcut::Bullet:
        return replacePrefix(line.location, prefixLength, kBullet, plainAttributes());
    case LineShortcut::Heading1: return applyHeading(context, 1, line, prefixLength);
    case LineShortcut::Heading2: return applyHeading(context, 2, line, prefixLength);
    case LineShortcut::Heading3: return applyHeading(context, 3, line, prefixLength);
    case LineShortcut::Code: {
        EditorEdit edit = replacePrefix(line.location, prefixLength, QString(), {});
        edit.typingAttributes = codeAttributes(kCodeBaseSize);
        return edit;
    }
    }
    return {};
}

// The marker character a rule's closing marker is made of.
QChar markerOf(InlineStyle style, QChar trigger)
{
    switch (style) {
    case InlineStyle::Code: return u'`';
    case InlineStyle::Strike: return u'~';
    case InlineStyle::Bold:
    case InlineStyle::Italic: return trigger == u'_' ? u'_' : u'*';
    }
    return {};
}

// Whether any span could end with the trigger at the end of `prefix`: its
// inner text holds no marker character, so there must be a character other
// than the marker right before the closing run of at most two markers, and
// an opening marker further back.
bool spanMayEndHere(QStringView prefix)
{
    const QChar marker = prefix.back();
    qsizetype closing = 1;
    while (closing < prefix.size() && prefix[prefix.size() - 1 - closing] == marker)
        ++closing;
    if (closing > 2 || closing == prefix.size()) return false;
    const qsizetype innerEnd = prefix.size() - closing;
    return prefix.first(innerEnd).lastIndexOf(marker) >= 0;
}

// The inline span whose closing marker was just typed, per the rule table:
// the last match of the first rule whose last match ends at the caret.
std::optional<EditorEdit> inlineSpan(const EditorContext& context, const QString& trigger)
{
    const TextRange line = context.lineRange(context.selection.location);
    const int lineStart = line.location;
    RichText prefix = context.richTextIn({ lineStart, context.selection.location - lineStart });
    prefix.append(trigger, context.typingAttributes);
    if (!spanMayEndHere(prefix.text())) return std::nullopt;

    const QString subject = RegexDialect::matchable(prefix.text());
    const qsizetype caret = subject.size();
    for (const MarkdownFormatting::InlineRule& rule : MarkdownFormatting::inlineRules()) {
        if (markerOf(rule.style, trigger.front()) != trigger.front()) continue;
        QRegularExpressionMatch last;
        QRegularExpressionMatchIterator it = rule.pattern.globalMatch(subject);
        while (it.hasNext())
            last = it.next();
        if (!last.hasMatch() || last.capturedEnd(0) != caret) continue;

        RichText content = prefix.mid({ int(last.capturedStart(1)), int(last.capturedLength(1)) });
        const TextRange all { 0, content.length() };
        const std::optional<FontDescriptor> firstFont = content.attributesAt(0).font;
        const double size = firstFont ? firstFont->pointSize : defaultNoteFont().pointSize;
        for (const AttributeRun& run : content.runsOf(TextAttributes::Key::Font, all))
            MarkdownFormatting::applyInlineFont(content, rule.style, run.range);
        if (rule.style == InlineStyle::Code) {
            TextAttributes background;
            background.background = codeBackgroundColor();
            content.addAttributes(background, all);
        } else if (rule.style == InlineStyle::Strike) {
            TextAttributes strike;
            strike.strikethrough = 1;
            content.addAttributes(strike, all);
        }

        const TextRange match { lineStart + int(last.capturedStart(0)),
            int(last.capturedLength(0)) };
        EditorEdit edit;
        edit.steps.append(
            TextEdit { context.selection, RichText(trigger, context.typingAttributes), false });
        edit.steps.append(TextEdit { match, content, false });
        edit.selection = { match.location + content.length(), 0 };
        TextAttributes typing;
        typing.font = FontDescriptor::system(size);
        typing.foreground = inkColor();
        edit.typingAttributes = typing;
        return edit;
    }
    return std::nullopt;
}

// A newline and `marker`, both in the plain attributes: the break begins the
// new item, so the item emptied later types plain whatever the one before it
// looked like (a ticked item's typing is done-styled).
EditorEdit newlineWithMarker(const EditorContext& context, const QString& marker)
{
    RichText insertion(kNewline, plainAttributes());
    insertion.append(marker, plainAttributes());
    EditorEdit edit;
    edit.steps.append(TextEdit { context.selection, insertion, false });
    edit.selection = { context.selection.location + insertion.length(), 0 };
    edit.typingAttributes = plainAttributes();
    return edit;
}

// Return inside a ticked item: the text after the caret moves down onto a
// new open item, so it leaves the done style behind (a user's own
// strikethrough on an open item is not the done style and stays).
EditorEdit splitTickedItem(const EditorContext& context, TextRange line)
{
    const TextRange rest { context.selection.location, line.end() - context.selection.location };
    RichText moved = context.richTextIn(rest);
    clearDoneStyle(moved, { 0, moved.length() });

    EditorEdit edit = newlineWithMarker(context, kOpenItem);
    edit.steps.front().range = rest;
    edit.steps.front().replacement.append(moved);
    return edit;
}

// An empty item: the whole line goes, marker included, and no line is added.
// The line leaves the list and takes the plain attributes.
EditorEdit emptyLine(TextRange line)
{
    EditorEdit edit;
    edit.steps.append(FormattingCommands::replaceLineStart(line.location, line.length, QString()));
    edit.selection = { line.location, 0 };
    edit.typingAttributes = plainAttributes();
    return edit;
}

EditorEdit platformNewline(
    const EditorContext& context, std::optional<TextAttributes> typingAttributes)
{
    EditorEdit edit;
    edit.steps.append(
        TextEdit { context.selection, RichText(kNewline, context.typingAttributes), false });
    edit.selection = { context.selection.location + 1, 0 };
    edit.typingAttributes = std::move(typingAttributes);
    return edit;
}

EditorEdit continueList(const EditorContext& context, TextRange line, const QString& lineText)
{
    const std::optional<FontDescriptor> lineFont
        = line.isEmpty() ? context.typingAttributes.font : context.attributesAt(line.location).font;

    if (context.selection.isEmpty()) {
        const std::optional<QString> marker
            = listMarker(context.text.text(), line.location - context.offset, line.length);
        if (marker && *marker != kChecklistMarker) {
            const QStringView body
                = TextLines::trimmedWhiteSpace(QStringView(lineText).sliced(marker->size()));
            if (body.isEmpty()) return emptyLine(line);
            return newlineWithMarker(
                context, *marker == kBullet ? *marker : nextNumberMarker(*marker));
        }
    }

    const bool code = (!line.isEmpty() && isCodeStyled(context.attributesAt(line.location)))
        || isCodeStyled(context.typingAttributes);
    if (code) {
        const bool blank = TextLines::trimmedWhiteSpace(lineText).isEmpty();
        return platformNewline(context, blank ? plainAttributes() : codeAttributes(kCodeBaseSize));
    }

    const bool heading = lineFont && lineFont->pointSize >= 17 && lineFont->bold;
    return platformNewline(context, heading ? std::optional(plainAttributes()) : std::nullopt);
}

} // namespace

std::optional<LineShortcut> lineShortcut(QStringView prefix)
{
    struct Row {
        const char16_t* prefix;
        LineShortcut result;
    };
    static constexpr Row kRows[] = {
        { u"[]", LineShortcut::OpenItem },
        { u"[ ]", LineShortcut::OpenItem },
        { u"- []", LineShortcut::OpenItem },
        { u"- [ ]", LineShortcut::OpenItem },
        { u"* [ ]", LineShortcut::OpenItem },
        { u"\u2022 []", LineShortcut::OpenItem },
        { u"\u2022 [ ]", LineShortcut::OpenItem },
        { u"[x]", LineShortcut::TickedItem },
        { u"[X]", LineShortcut::TickedItem },
        { u"- [x]", LineShortcut::TickedItem },
        { u"- [X]", LineShortcut::TickedItem },
        { u"* [x]", LineShortcut::TickedItem },
        { u"\u2022 [x]", LineShortcut::TickedItem },
        { u"\u2022 [X]", LineShortcut::TickedItem },
        { u"-", LineShortcut::Bullet },
        { u"*", LineShortcut::Bullet },
        { u"+", LineShortcut::Bullet },
        { u"#", LineShortcut::Heading1 },
        { u"##", LineShortcut::Heading2 },
        { u"###", LineShortcut::Heading3 },
        { u"```", LineShortcut::Code },
    };
    if (prefix.size() > 5) return std::nullopt;
    for (const Row& row : kRows) {
        if (prefix == QStringView(row.prefix)) return row.result;
    }
    return std::nullopt;
}

bool isInlineTrigger(QStringView typed)
{
    return typed == u"*" || typed == u"_" || typed == u"~" || typed == u"`";
}

std::optional<EditorEdit> typeText(const EditorContext& context, const QString& typed)
{
    if (typed == u" " && context.selection.isEmpty()) {
        const TextRange line = context.lineRange(context.selection.location);
        const int prefixLength = context.selection.location - line.location;
        // Short prefixes only: a long line is never copied for this test.
        if (prefixLength <= 5) {
            const QString prefix = context.textIn({ line.location, prefixLength });
            if (const std::optional<LineShortcut> shortcut = lineShortcut(prefix))
                return applyLineShortcut(context, *shortcut, line, prefixLength);
        }
    }
    if (isInlineTrigger(typed)) return inlineSpan(context, typed);
    return std::nullopt;
}

EditorEdit pressReturn(const EditorContext& context)
{
    const TextRange line = context.lineRange(context.selection.location);
    const QString lineText = context.textIn(line);
    const ChecklistState state = context.selection.isEmpty()
        ? FormattingCommands::checkboxState(lineText, 0, int(lineText.size()))
        : ChecklistState::None;
    if (state != ChecklistState::None) {
        if (TextLines::trimmedWhiteSpace(QStringView(lineText).sliced(1)).isEmpty())
            return emptyLine(line);
        // Always open, also after a ticked item.
        if (state == ChecklistState::Ticked && context.selection.location < line.end())
            return splitTickedItem(context, line);
        return newlineWithMarker(context, kOpenItem);
    }
    return continueList(context, line, lineText);
}

QString nextNumberMarker(const QString& marker)
{
    if (marker.size() < 3 || !marker.endsWith(QStringLiteral(". "))) return marker;
    const QStringView digits = QStringView(marker).chopped(2);
    std::int64_t number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return marker;
        if (__builtin_mul_overflow(number, 10, &number)
            || __builtin_add_overflow(number, c.unicode() - u'0', &number))
            return marker;
    }
    // A number with no successor that is still a marker repeats its marker.
    if (number == std::numeric_limits<std::int64_t>::max()) return marker;
    const QString next = QString::number(number + 1);
    if (next.size() > kMaxListNumberDigits) return marker;
    return next + QStringLiteral(". ");
}

} // namespace TypingRules
