/*
 * Turns a click on a checklist circle into an edit of its line. The rectangle from hitRect comes
 * back to click, which tests the point against it and the line's first character for a marker,
 * then has setChecked build the single replacement step. The note itself is not touched: the
 * caller applies the returned edit.
 */
#include "editor/CheckboxClicks.h"

#include "common/Style.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"

namespace CheckboxClicks {

namespace {

constexpr double kBoxSide = 14.0;
constexpr double kSlop = 3.0;

} // namespace

QRectF hitRect(const QRectF& circleGlyphBounds, const QRectF& lineRect, QPointF textOrigin)
{
    const QPointF centre(circleGlyphBounds.center().x(), lineRect.center().y());
    const QRectF box(
        centre + textOrigin - QPointF(kBoxSide / 2, kBoxSide / 2), QSizeF(kBoxSide, kBoxSide));
    // The result is 20 by 20: 14 plus 3 on either side.
    return box.adjusted(-kSlop, -kSlop, kSlop, kSlop);
}

std::optional<EditorEdit> click(const EditorContext& context, int index, QPointF point,
    const std::optional<QRectF>& lineHitRect)
{
    const TextRange line = context.lineRange(index);
    // An empty line gives an empty string and length 0, which checkboxState answers with None.
    const QString first = context.textIn({ line.location, std::min(line.length, 1) });
    const ChecklistState state = FormattingCommands::checkboxState(first, 0, line.length);
    if (state == ChecklistState::None || !lineHitRect || !lineHitRect->contains(point))
        return std::nullopt;
    return setChecked(context, line, state == ChecklistState::Open);
}

EditorEdit setChecked(const EditorContext& context, TextRange line, bool tick)
{
    RichText copy = context.richTextIn(line);
    EditorEdit edit;
    edit.selection = context.selection;
    if (copy.isEmpty()) return edit;

    // One character replaces one, so the line keeps its length and the selection set above still
    // fits. A line marked with a legacy box gets a circle here.
    copy.replace(
        { 0, 1 }, tick ? QStringLiteral("\u25CF") : QStringLiteral("\u25CB"), plainAttributes());
    const TextRange rest { 1, copy.length() - 1 };
    if (tick) {
        TextAttributes done;
        done.foreground = doneInkColor();
        done.strikethrough = 1;
        copy.addAttributes(done, rest);
    } else {
        clearDoneStyle(copy, rest);
    }
    edit.steps.append(TextEdit { line, copy, false });
    return edit;
}

} // namespace CheckboxClicks
