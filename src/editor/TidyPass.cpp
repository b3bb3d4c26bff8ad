/*
 * Restyles the fonts of an edited range and, when characters changed, the list paragraphs around
 * it, on a copy cut out of the content. The copy is a window that may be wider than the edit, so
 * the result carries the window's place in the content. The functions for a whole text and for a
 * replacement both go through the same run with characters counted as edited.
 */
#include "editor/TidyPass.h"

#include "common/Style.h"
#include "richtext/NoteText.h"
#include "richtext/RichTextBuilder.h"
#include "richtext/TextLines.h"
#include "richtext/TextStyles.h"

#include <algorithm>

namespace TidyPass {

Result run(const RichText& content, TextRange edited, bool charactersEdited, NoteFontStyle style)
{
    const int start = std::clamp(edited.location, 0, content.length());
    // An edit reaching outside the text is cut to it: { 90, 20 } in a text of 100 becomes { 90, 10
    // }.
    edited = { start, std::clamp(edited.end(), start, content.length()) - start };

    // Work on whole paragraphs, with the break before them so a marker at
    // the first one's start is judged as in the whole text.
    TextRange window
        = charactersEdited ? TextLines::paragraphRange(content.text(), edited) : edited;
    if (window.location > 0) {
        --window.location;
        ++window.length;
    }
    // Positions in the rebuilt text count from the window's start. An edit { 10, 5 } in a
    // paragraph { 8, 20 } gives the window { 7, 21 } and the local range { 3, 5 }.
    const TextRange local { edited.location - window.location, edited.length };
    // Fonts in one pass over the runs: a large paste has a great many.
    RichTextBuilder builder;
    builder.reserveRuns(content.runCount());
    const QStringView text = content.text();
    content.forEachRun(window, [&](TextRange run, const TextAttributes& attributes) {
        const int from = std::max(run.location, edited.location);
        const int to = std::min(run.end(), edited.end());
        // The window's margins pass through with their attributes unchanged; only the overlap with
        // the edit may change font.
        if (from >= to) {
            builder.append(text.mid(run.location, run.length), attributes);
            return;
        }
        const FontDescriptor current = attributes.font.value_or(defaultNoteFont());
        const FontDescriptor font = restyledRunFont(style, attributes);
        if (font == current) {
            builder.append(text.mid(run.location, run.length), attributes);
            return;
        }
        TextAttributes restyled = attributes;
        restyled.font = font;
        builder.append(text.mid(run.location, from - run.location), attributes);
        builder.append(text.mid(from, to - from), restyled);
        builder.append(text.mid(to, run.end() - to), attributes);
    });
    RichText work = std::move(builder).build();
    if (charactersEdited && !work.isEmpty()) restyleListParagraphs(work, local);
    return { window, std::move(work) };
}

RichText tidyAll(const RichText& content, NoteFontStyle style)
{
    return run(content, { 0, content.length() }, true, style).tidied;
}

RichText tidyReplacement(
    const RichText& content, TextRange range, const RichText& replacement, NoteFontStyle style)
{
    const int start = std::clamp(range.location, 0, content.length());
    range = { start, std::clamp(range.end(), start, content.length()) - start };
    RichText joined = content;
    joined.replace(range, replacement);
    const TextRange edited { range.location, replacement.length() };
    const Result result = run(joined, edited, true, style);
    // Cuts the replacement back out of the window, whose margins belong to the surrounding
    // content.
    return result.tidied.mid({ edited.location - result.window.location, edited.length });
}

} // namespace TidyPass
