/*
 * Turns clipboard contents into an edit that replaces the selection and leaves the caret behind
 * the new text. A plain paste chooses text or an image first, while a Markdown paste looks at text
 * alone and converts it in one go. A caller that converts by itself takes the Markdown and hands
 * back the result, and both routes end in the same replacement step.
 */
#include "editor/PasteDecision.h"

#include "richtext/markdown/MarkdownFormatting.h"

namespace PasteDecision {

namespace {

EditorEdit replaceSelection(const EditorContext& context, RichText replacement)
{
    EditorEdit edit;
    // Read the length before the move below empties the replacement. Four characters pasted over a
    // selection at 10 put the caret at 14, however long the selection was.
    edit.selection = { context.selection.location + replacement.length(), 0 };
    edit.steps.append(TextEdit { context.selection, std::move(replacement), false });
    return edit;
}

} // namespace

Kind preferredKind(const ClipboardContents& contents)
{
    if (contents.text && !contents.text->isEmpty()) return Kind::PlainText;
    if (!contents.image.isNull()) return Kind::Image;
    return Kind::Nothing;
}

std::optional<EditorEdit> paste(const EditorContext& context, const ClipboardContents& contents,
    std::optional<double> containerWidth)
{
    switch (preferredKind(contents)) {
    case Kind::PlainText:
        return replaceSelection(context, RichText(*contents.text, context.typingAttributes));
    case Kind::Image: {
        std::optional<TextEdit> insertion = FormattingCommands::insertImage(
            context.text, context.localSelection(), contents.image, containerWidth);
        if (!insertion) return std::nullopt;
        // Only the replacement is kept: the insertion was computed with the local selection, while
        // the edit needs the range in context.selection.
        return replaceSelection(context, std::move(insertion->replacement));
    }
    case Kind::Nothing: break;
    }
    return std::nullopt;
}

std::optional<EditorEdit> pasteMarkdown(
    const EditorContext& context, const ClipboardContents& contents)
{
    const std::optional<QString> markdown = markdownToPaste(contents);
    if (!markdown) return std::nullopt;
    return pasteConverted(context, MarkdownFormatting::attributedString(*markdown));
}

std::optional<QString> markdownToPaste(const ClipboardContents& contents)
{
    if (!contents.text || contents.text->isEmpty()) return std::nullopt;
    return contents.text;
}

EditorEdit pasteConverted(const EditorContext& context, RichText converted)
{
    return replaceSelection(context, std::move(converted));
}

} // namespace PasteDecision
