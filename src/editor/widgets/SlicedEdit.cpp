#include "editor/widgets/SlicedEdit.h"

#include "editor/EditSlices.h"
#include "editor/TidyPass.h"
#include "editor/widgets/RichTextDocument.h"
#include "richtext/TextLines.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// What a slice should take, well inside a frame and the 100 ms a window
// may be slow to answer, also on a loaded machine.
constexpr qint64 kSliceMilliseconds = 20;
constexpr int kSmallestSlice = 2048;
constexpr int kLargestSlice = 256 * 1024;

} // namespace

SlicedEdit::SlicedEdit(RichTextDocument& document, TextRange range, RichText replacement,
    History history, std::optional<NoteFontStyle> tidyFor, QObject* parent)
    : QObject(parent),
      m_document(document),
      m_history(history),
      m_tidyFor(tidyFor),
      m_removed(range),
      m_replacement(std::move(replacement)),
      m_position(std::clamp(range.location, 0, document.length())),
      m_next(new QTimer(this))
{
    m_next->setSingleShot(true);
    m_next->setInterval(0);
    connect(m_next, &QTimer::timeout, this, &SlicedEdit::insertNextSlice);
}

void SlicedEdit::start()
{
    insertNextSlice();
}

void SlicedEdit::insertNextSlice()
{
    if (isDone()) return;
    m_took.start();
    const int end = EditSlices::sliceEnd(m_replacement.text(), m_inserted, m_sliceLength);
    const TextRange range = m_inserted == 0 ? m_removed : TextRange { m_position + m_inserted, 0 };
    RichText slice = m_replacement.mid({ m_inserted, end - m_inserted });
    if (m_tidyFor) slice = tidied(slice, range);
    QTextDocument* document = m_document.document();
    const bool outside = m_history == History::Outside;
    if (outside) document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    // Every slice after the first joins the first one's block: one undo step.
    if (m_inserted == 0)
        cursor.beginEditBlock();
    else
        cursor.joinPreviousEditBlock();
    m_document.replace(cursor, range, slice, RichTextDocument::Afterwards::ChangesNothingElse);
    cursor.endEditBlock();
    if (outside) document->setUndoRedoEnabled(true);
    m_inserted = end;

    // The next slice takes about the time one should; it grows by half at
    // most, as a slice's cost also grows with what the view shows of it.
    const qint64 took = std::max<qint64>(m_took.elapsed(), 1);
    const qint64 scaled = qint64(slice.length()) * kSliceMilliseconds / took;
    const qint64 largest = std::min<qint64>(kLargestSlice, qint64(m_sliceLength) * 3 / 2);
    m_sliceLength = int(std::clamp<qint64>(scaled, kSmallestSlice, largest));
    if (isDone())
        Q_EMIT finished();
    else
        m_next->start();
}

RichText SlicedEdit::tidied(const RichText& slice, TextRange range) const
{
    // The pass looks at the paragraphs the slice joins and the break before
    // them; slices end at breaks, so what follows a slice keeps its tidying.
    const RichText& content = m_document.content();
    const TextRange around = TextLines::paragraphRange(content.text(), range);
    const int from = std::max(around.location - 1, 0);
    const RichText window = content.mid({ from, around.end() - from });
    return TidyPass::tidyReplacement(
        window, { range.location - from, range.length }, slice, *m_tidyFor);
}
