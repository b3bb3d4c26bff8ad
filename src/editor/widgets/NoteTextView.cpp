#include "editor/widgets/NoteTextView.h"

#include "editor/TidyPass.h"
#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/NoteScrollView.h"
#include "editor/widgets/RichTextDocument.h"
#include "notes/NoteModel.h"
#include "richtext/NoteText.h"
#include "richtext/TextLines.h"
#include "richtext/TextStyles.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Characters of a loaded page tidied in one event-loop turn.
constexpr int kLoadTidySlice = 20000;

} // namespace

NoteTextView::NoteTextView(NoteModel& model, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_coordinator(new Coordinator(model, this)),
      m_scrollView(new NoteScrollView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollView);

    auto* view = new ChecklistTextView(m_scrollView);
    m_coordinator->attach(*view);
    m_coordinator->load(*view);
    m_scrollView->setDocumentView(view);

    // The model announces before it changes; look once the change is made.
    connect(&m_model, &NoteModel::aboutToChange, this, &NoteTextView::updateFromModel,
        Qt::QueuedConnection);
}

NoteTextView::~NoteTextView() = default;

ChecklistTextView* NoteTextView::textView() const
{
    return m_scrollView->documentView();
}

void NoteTextView::updateFromModel()
{
    if (m_coordinator->loadedRevision() == m_model.contentRevision()) return;
    ChecklistTextView* view = textView();
    if (!view) return;
    m_coordinator->load(*view);
    view->setSelection({ 0, 0 });
    view->verticalScrollBar()->setValue(0);
}

void NoteTextView::setAppearance(Appearance appearance)
{
    if (ChecklistTextView* view = textView()) view->setAppearance(appearance);
}

NoteTextView::Coordinator::Coordinator(NoteModel& model, QObject* parent)
    : QObject(parent), m_model(model)
{ }

void NoteTextView::Coordinator::attach(ChecklistTextView& view)
{
    m_view = &view;
    connect(&view.richText(), &RichTextDocument::edited, this,
        [this](TextRange range, int, bool charactersEdited) { onEdited(range, charactersEdited); });
    connect(
        &view, &ChecklistTextView::aboutToHandleInput, this, &Coordinator::runPendingEditTidies);
    connect(&view, &ChecklistTextView::slicedEditStarted, this,
        [this](const RichText& result) { m_model.setContent(result); });
    connect(&view, &ChecklistTextView::slicedEditFinished, this, [this](TextRange inserted) {
        m_model.setContent(m_view->content());
        scheduleEndTidies(inserted);
    });
}

void NoteTextView::Coordinator::load(ChecklistTextView& view)
{
    m_loadedRevision = m_model.contentRevision();
    m_isLoading = true;
    // Tidied on the way in, so the document is laid out once.
    view.setFontStyle(m_model.fontStyle());
    view.load(m_model.content(), m_model.fontStyle());
    m_isLoading = false;
    view.setSelection({ 0, 0 });
    view.setTypingAttributes(plainAttributes());
}

void NoteTextView::Coordinator::onEdited(TextRange range, bool charactersEdited)
{
    // The note took a large edit whole as it began; its slices went in tidied.
    if (m_isTidying || !m_view || m_view->isInsertingSlices()) return;
    // Loading (a page, or the same text for another paper) is no user edit:
    // nothing to copy back.
    const bool afterLoad = m_isLoading || m_view->richText().isLoading();
    if (!afterLoad) m_model.setContent(m_view->content());
    // Undo and redo bring back text as it was tidied: tidying it again would
    // change what undo gave back and, as a step of its own, drop the redo.
    if (m_view->isReplayingHistory()) return;

    // An edit that went in tidied can still change only the paragraphs at
    // its ends, which it joined to the text around it.
    if (const std::optional<TextRange> tidied = m_view->tidiedEdit();
        tidied && !afterLoad && charactersEdited && !tidied->isEmpty()) {
        scheduleEndTidies(*tidied);
        return;
    }
    scheduleTidy(range, charactersEdited, m_model.fontStyle(), afterLoad);
}

void NoteTextView::Coordinator::scheduleEndTidies(TextRange tidied)
{
    if (tidied.isEmpty()) return;
    // Their first and last characters: the pass then looks at the same
    // paragraphs at each end as over the whole edit.
    scheduleTidy({ tidied.location, 1 }, true, m_model.fontStyle(), false);
    scheduleTidy({ tidied.end() - 1, 1 }, true, m_model.fontStyle(), false);
}

void NoteTextView::Coordinator::scheduleTidy(
    TextRange range, bool charactersEdited, NoteFontStyle style, bool afterLoad)
{
    const quint64 id = m_nextTidyId++;
    m_pending.append({ id, range, charactersEdited, style, afterLoad });
    QTimer::singleShot(0, this, [this, id] {
        const auto it = std::find_if(m_pending.cbegin(), m_pending.cend(),
            [id](const PendingTidy& pending) { return pending.id == id; });
        // Gone when it ran early, before input that followed its edit.
        if (it == m_pending.cend()) return;
        const PendingTidy pass = *it;
        m_pending.erase(it);
        runTidy(pass);
    });
}

void NoteTextView::Coordinator::runPendingEditTidies()
{
    // A loaded page's slices stay spread over event-loop turns.
    while (true) {
        const auto it = std::find_if(m_pending.cbegin(), m_pending.cend(),
            [](const PendingTidy& pending) { return !pending.afterLoad; });
        if (it == m_pending.cend()) return;
        const PendingTidy pass = *it;
        m_pending.erase(it);
        runTidy(pass);
    }
}

void NoteTextView::Coordinator::runTidy(const PendingTidy& pass)
{
    ChecklistTextView* view = m_view;
    if (!view) return;
    // A loaded page is tidied a slice of whole paragraphs per event-loop
    // turn, so a huge page leaves the program answering (a quit) meanwhile.
    const TextRange range = pass.range;
    TextRange slice = range;
    if (pass.afterLoad && range.length > kLoadTidySlice) {
        const TextRange first { range.location, kLoadTidySlice };
        const int end = TextLines::paragraphRange(view->content().text(), first).end();
        slice = { range.location, end - range.location };
    }
    tidy(*view, slice, pass.charactersEdited, pass.style, pass.afterLoad);
    if (slice.end() < range.end())
        scheduleTidy(
            { slice.end(), range.end() - slice.end() }, pass.charactersEdited, pass.style, true);
}

void NoteTextView::Coordinator::tidy(ChecklistTextView& view, TextRange range,
    bool charactersEdited, NoteFontStyle style, bool afterLoad)
{
    const TidyPass::Result pass = TidyPass::run(view.content(), range, charactersEdited, style);
    // Text tidied before it went in (a load, a large paste) keeps its
    // characters' formats, so the document is not laid out again; the
    // blocks' formats still follow what the edit did to the lines.
    const bool changed = !view.content().midEquals(pass.window, pass.tidied);

    m_isTidying = true;
    QTextDocument* document = view.document();
    // After a load the history is empty and must stay so; otherwise the
    // pass belongs to the edit it tidies.
    const bool outsideHistory = afterLoad && document->availableUndoSteps() == 0;
    if (outsideHistory) document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.joinPreviousEditBlock();
    if (changed)
        view.richText().applyAttributes(cursor, pass.window.location, pass.tidied);
    else
        view.richText().refreshBlocks(cursor, pass.window);
    cursor.endEditBlock();
    if (outsideHistory) document->setUndoRedoEnabled(true);
    m_isTidying = false;
    // What the editor shows after an edit is what the note holds. A loaded
    // page is no edit: the model keeps it as stored.
    if (changed && !afterLoad) m_model.setContent(view.content());
}
