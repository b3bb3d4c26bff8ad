/*
 * Turns key presses, mouse presses and incoming MIME data into edits that the caller may apply;
 * the view is taken as const and is not changed here. Each edit function captures the view's
 * content, selection and typing attributes in an EditorContext and hands that to the rule that
 * decides. An empty result means that no edit comes from here.
 */
#include "editor/widgets/EditorInput.h"

#include "editor/CheckboxClicks.h"
#include "editor/ClipboardContents.h"
#include "editor/PasteDecision.h"
#include "editor/TypingRules.h"
#include "editor/widgets/ChecklistTextView.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace EditorInput {

namespace {

EditorContext contextOf(const ChecklistTextView& view)
{
    return EditorContext::around(view.content(), view.selection(), view.typingAttributes());
}

} // namespace

std::optional<EditorEdit> keyEdit(const ChecklistTextView& view, const QKeyEvent& event)
{
    if (view.isReadOnly()) return std::nullopt;
    // The keypad flag is dropped so that Enter on the number pad passes the test for no modifiers.
    // Shift+Return fails that test and goes on to be judged by its text.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && modifiers == Qt::NoModifier)
        return TypingRules::pressReturn(contextOf(view));
    const QString text = event.text();
    // Control and Meta combinations are left to the platform as shortcuts. Alt is let through,
    // because some keyboard layouts type characters with it.
    if (text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return std::nullopt;
    return TypingRules::typeText(contextOf(view), text);
}

std::optional<EditorEdit> clickEdit(const ChecklistTextView& view, const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton || view.isReadOnly()) return std::nullopt;
    const QPointF point = event.position();
    const int index = view.cursorForPosition(point.toPoint()).position();
    const EditorContext context
        = EditorContext::around(view.content(), index, view.selection(), view.typingAttributes());
    const TextRange line = context.lineRange(index);
    return CheckboxClicks::click(context, index, point, checkboxHitRect(view, line));
}

std::optional<EditorEdit> pasteEdit(const ChecklistTextView& view, const QMimeData& data)
{
    return PasteDecision::paste(
        contextOf(view), ClipboardContents::fromMimeData(data), view.textContainerWidth());
}

std::optional<QString> markdownToPaste(const QMimeData& data)
{
    return PasteDecision::markdownToPaste(ClipboardContents::fromMimeData(data));
}

EditorEdit pasteConvertedEdit(const ChecklistTextView& view, RichText converted)
{
    return PasteDecision::pasteConverted(contextOf(view), std::move(converted));
}

std::optional<QRectF> checkboxHitRect(const ChecklistTextView& view, TextRange line)
{
    if (line.isEmpty()) return std::nullopt;
    const QTextBlock block = view.document()->findBlock(line.location);
    const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
    if (!layout || layout->lineCount() == 0) return std::nullopt;
    const int position = line.location - block.position();
    const QTextLine textLine = layout->lineForTextPosition(position);
    if (!textLine.isValid()) return std::nullopt;
    // In right-to-left text the far edge lies to the left: edges at 40 and 24 give a glyph at 24
    // that is 16 wide.
    const qreal start = textLine.cursorToX(position);
    const qreal end = textLine.cursorToX(position + 1);
    const QRectF glyph(
        std::min(start, end), textLine.y(), std::abs(end - start), textLine.height());
    // The whole line, with the paragraph's spacing after it.
    QRectF lineRect = textLine.rect();
    lineRect.setHeight(lineRect.height() + block.blockFormat().bottomMargin());
    const QPointF scroll(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    // The layout's position is in document coordinates, so a block at 500 with the view scrolled
    // by 420 lies at 80 in the viewport.
    return CheckboxClicks::hitRect(glyph, lineRect, layout->position() - scroll);
}

} // namespace EditorInput
