#include "editor/widgets/EditorInput.h"

#include "editor/CheckboxClicks.h"
#include "editor/ClipboardContents.h"
#include "editor/EditorKeyCommands.h"
#include "editor/PasteDecision.h"
#include "editor/TypingRules.h"
#include "editor/widgets/ChecklistTextView.h"

#include <QClipboard>
#include <QGuiApplication>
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

bool applyDecision(ChecklistTextView& view, const std::optional<EditorEdit>& edit)
{
    if (!edit) return false;
    view.applyEditorEdit(*edit);
    return true;
}

const QMimeData* clipboardData()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

void runCommand(ChecklistTextView& view, EditorCommand command, const PanelActions& panel)
{
    switch (command) {
    case EditorCommand::Bold: view.toggleTrait(FormattingCommands::Trait::Bold); break;
    case EditorCommand::Italic: view.toggleTrait(FormattingCommands::Trait::Italic); break;
    case EditorCommand::Underline: view.toggleUnderline(); break;
    case EditorCommand::Cut: view.cut(); break;
    case EditorCommand::Copy: view.copy(); break;
    case EditorCommand::SelectAll: view.selectAll(); break;
    case EditorCommand::Undo: view.undo(); break;
    case EditorCommand::Redo: view.redo(); break;
    case EditorCommand::IncreaseFontSize: view.increaseFontSize(); break;
    case EditorCommand::DecreaseFontSize: view.decreaseFontSize(); break;
    case EditorCommand::ToggleChecklist: view.toggleChecklist(); break;
    case EditorCommand::Paste:
        if (const QMimeData* data = clipboardData()) paste(view, *data);
        break;
    case EditorCommand::PasteMarkdown:
        if (const QMimeData* data = clipboardData()) pasteMarkdown(view, *data);
        break;
    case EditorCommand::DuplicateNote:
        if (panel.duplicate) panel.duplicate();
        break;
    case EditorCommand::NextPage:
    case EditorCommand::PreviousPage:
        if (panel.turnPage) panel.turnPage(command == EditorCommand::NextPage);
        break;
    }
}

} // namespace

bool handleKey(ChecklistTextView& view, QKeyEvent& event, const PanelActions& panel)
{
    if (const std::optional<EditorCommand> command
        = EditorKeyCommands::commandFor(event.key(), event.modifiers())) {
        runCommand(view, *command, panel);
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (view.isReadOnly()) return false;
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && modifiers == Qt::NoModifier) {
        view.applyEditorEdit(TypingRules::pressReturn(contextOf(view)));
        return true;
    }
    const QString text = event.text();
    if (text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    return applyDecision(view, TypingRules::typeText(contextOf(view), text));
}

bool handleMousePress(ChecklistTextView& view, QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton || view.isReadOnly()) return false;
    const QPointF point = event.position();
    const int index = view.cursorForPosition(point.toPoint()).position();
    const EditorContext context
        = EditorContext::around(view.content(), index, view.selection(), view.typingAttributes());
    const TextRange line = context.lineRange(index);
    return applyDecision(
        view, CheckboxClicks::click(context, index, point, checkboxHitRect(view, line)));
}

bool paste(ChecklistTextView& view, const QMimeData& data)
{
    return applyDecision(view,
        PasteDecision::paste(
            contextOf(view), ClipboardContents::fromMimeData(data), view.textContainerWidth()));
}

bool pasteMarkdown(ChecklistTextView& view, const QMimeData& data)
{
    return applyDecision(
        view, PasteDecision::pasteMarkdown(contextOf(view), ClipboardContents::fromMimeData(data)));
}

void install(ChecklistTextView& view, PanelActions panel)
{
    view.setKeyHandler([panel = std::move(panel)](ChecklistTextView& target, QKeyEvent& event) {
        return handleKey(target, event, panel);
    });
    view.setMouseHandler(handleMousePress);
    view.setPasteHandler(paste);
    view.setShortcutClaim([](const QKeyEvent& event) {
        return EditorKeyCommands::commandFor(event.key(), event.modifiers()).has_value();
    });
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
    const qreal start = textLine.cursorToX(position);
    const qreal end = textLine.cursorToX(position + 1);
    const QRectF glyph(
        std::min(start, end), textLine.y(), std::abs(end - start), textLine.height());
    // The whole line, with the paragraph's spacing after it.
    QRectF lineRect = textLine.rect();
    lineRect.setHeight(lineRect.height() + block.blockFormat().bottomMargin());
    const QPointF scroll(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    return CheckboxClicks::hitRect(glyph, lineRect, layout->position() - scroll);
}

} // namespace EditorInput
