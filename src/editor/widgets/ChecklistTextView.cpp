#include "editor/widgets/ChecklistTextView.h"

#include "common/Style.h"
#include "editor/ClipboardContents.h"
#include "editor/EditSlices.h"
#include "editor/ListItemCaret.h"
#include "editor/LongWords.h"
#include "editor/SlicedMarkdown.h"
#include "editor/TidyPass.h"
#include "editor/widgets/ChecklistLayoutManager.h"
#include "editor/widgets/EditorInput.h"
#include "editor/widgets/RichTextDocument.h"
#include "editor/widgets/SlicedEdit.h"
#include "editor/widgets/ThinScrollBarStyle.h"
#include "notes/NoteModel.h"
#include "platform/ClipboardReader.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"
#include "richtext/rtf/RtfCodec.h"

#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>

#include <memory>
#include <span>

namespace {

// Room between the view's edges and the text.
constexpr double kInsetHorizontal = 2.0;
constexpr double kInsetVertical = 4.0;

// Replacements from this many characters are tidied before they go in.
constexpr int kTidyBeforeLength = 4096;

QString chooseImageFile(QWidget* parent)
{
    QStringList filters;
    for (const QByteArray& type : QImageReader::supportedMimeTypes())
        filters.append(QString::fromLatin1(type));
    QFileDialog dialog(parent,
        QCoreApplication::translate("ChecklistTextView", "Choose an image to add to the note"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setMimeTypeFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// The selection before and after one edit, kept in the document's undo
// history inside the edit's own block, so undo and redo find it wherever
// the step is. Undone in reverse order, so of a block's several steps the
// first one's selection before and the last one's after win.
class ChecklistTextView::SelectionStep final : public QAbstractUndoItem {
public:
    SelectionStep(ChecklistTextView& view, TextRange before, TextRange after)
        : m_view(&view), m_before(before), m_after(after)
    { }

    // Runs inside the document's undo or redo, before it reports the change.
    void undo() override
    {
        if (!m_view) return;
        m_view->m_selectionToRestore = m_before;
        m_view->m_replayingHistory = true;
    }
    void redo() override
    {
        if (!m_view) return;
        m_view->m_selectionToRestore = m_after;
        m_view->m_replayingHistory = true;
    }

private:
    QPointer<ChecklistTextView> m_view;
    TextRange m_before;
    TextRange m_after;
};

ChecklistTextView::ChecklistTextView(QWidget* parent)
    : QTextEdit(parent),
      m_richText(new RichTextDocument(document(), this)),
      m_layoutManager(new ChecklistLayoutManager(this)),
      m_longWordCheck(new QTimer(this))
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    // The scroller keeps its place while there is nothing to scroll (it
    // draws nothing then), so the text keeps its width when the scroller
    // comes: a scroller that took its room only then would have the text,
    // just laid out, laid out again (a paragraph of a megabyte takes Qt
    // hundreds of milliseconds each time).
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setUndoRedoEnabled(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);

    // Without a paint device the layout takes the screens' common logical
    // DPI once, instead of asking the viewport for its screen's twice for
    // every line it moves below an edit. X11 gives every screen the same
    // logical DPI, so fonts and margins measure the same.
    document()->documentLayout()->setPaintDevice(nullptr);
    document()->setDocumentMargin(0);
    QTextFrameFormat frame = document()->rootFrame()->frameFormat();
    frame.setLeftMargin(kInsetHorizontal);
    frame.setRightMargin(kInsetHorizontal);
    frame.setTopMargin(kInsetVertical);
    frame.setBottomMargin(kInsetVertical);
    document()->rootFrame()->setFrameFormat(frame);
    document()->clearUndoRedoStacks();
    // A slim scroller on the paper instead of the desktop's full scroll bar.
    verticalScrollBar()->setStyle(&ThinScrollBarStyle::shared());
    applyPalette();
    // Made here, not above: Qt tells the view of its new child before the
    // member holds it.
    m_clipboardReader = new ClipboardReader(this);
    connect(m_clipboardReader, &ClipboardReader::ready, this, &ChecklistTextView::pasteRead);
    connect(m_clipboardReader, &ClipboardReader::abandoned, this, &ChecklistTextView::runHeldInput);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!m_inKeyPress) {
            m_coalescingTyping = false;
            m_lineLeftList = -1;
            typePlainOnEmptyLineAfterList();
        }
        keepCaretParagraphShaped();
    });
    // Connected after the bridge, whose listeners see a replayed change first.
    connect(document(), &QTextDocument::contentsChange, this,
        [this](int position, int, int added) { onContentsChange(position, added); });
    m_longWordCheck->setSingleShot(true);
    m_longWordCheck->setInterval(1000);
    connect(m_longWordCheck, &QTimer::timeout, this, &ChecklistTextView::recheckLongWords);
}

ChecklistTextView::~ChecklistTextView() = default;

const RichText& ChecklistTextView::content() const
{
    return m_richText->content();
}

Appearance ChecklistTextView::appearance() const
{
    return m_richText->appearance();
}

void ChecklistTextView::setAppearance(Appearance appearance)
{
    // Reloads the document: only once a large edit is all in.
    if (deferWhileInserting(appearance)) return;
    if (appearance == m_richText->appearance()) return;
    const TextRange kept = selection();
    const TextAttributes typing = typingAttributes();
    const int scroll = verticalScrollBar()->value();
    m_richText->setAppearance(appearance);
    applyPalette();
    setSelection(kept);
    setTypingAttributes(typing);
    verticalScrollBar()->setValue(scroll);
    viewport()->update();
}

void ChecklistTextView::applyPalette()
{
    // The scroller's handle takes its colour from the ink too.
    QPalette colors = palette();
    colors.setColor(QPalette::Text, inkColor().resolved(appearance()));
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
}

TextRange ChecklistTextView::selection() const
{
    const QTextCursor cursor = textCursor();
    return { cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart() };
}

void ChecklistTextView::setSelection(TextRange range)
{
    const int length = m_richText->length();
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(range.location, 0, length));
    cursor.setPosition(std::clamp(range.end(), 0, length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

TextAttributes ChecklistTextView::typingAttributes() const
{
    return RichTextDocument::attributes(textCursor().charFormat());
}

void ChecklistTextView::setTypingAttributes(const TextAttributes& attributes)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) return;
    cursor.setCharFormat(m_richText->charFormat(attributes));
    setTextCursor(cursor);
}

TextRange ChecklistTextView::lineRange(int location) const
{
    return FormattingCommands::lineRange(content().text(), location);
}

void ChecklistTextView::replaceText(TextRange range, const RichText& replacement)
{
    applyEdit({ range, replacement, false });
}

void ChecklistTextView::replaceLineStart(int lineStart, int length, const QString& marker)
{
    if (deferWhileInserting(HeldLineStart { lineStart, length, marker })) return;
    applyEdit(FormattingCommands::replaceLineStart(lineStart, length, marker));
}

ChecklistState ChecklistTextView::checkboxState(int lineStart, int length) const
{
    return FormattingCommands::checkboxState(content().text(), lineStart, length);
}

bool ChecklistTextView::applyEdit(const TextEdit& edit)
{
    if (deferWhileInserting(edit)) return true;
    return applyStep(edit, std::nullopt);
}

bool ChecklistTextView::applyStep(const TextEdit& edit, std::optional<TextRange> selectionAfter)
{
    if (isReadOnly()) return false;
    const TextRange before = selection();
    const int changes = m_documentChanges;
    if (!edit.attributesOnly && edit.replacement.length() > SlicedEdit::kSliceLength) {
        startSlicedEdit(edit.range, edit.replacement, before, selectionAfter);
        return true;
    }
    std::optional<RichText> tidied;
    if (!edit.attributesOnly && edit.replacement.length() >= kTidyBeforeLength)
        tidied = TidyPass::tidyReplacement(content(), edit.range, edit.replacement, m_fontStyle);
    // Qt's own undo puts the caret where the block's cursor stood; the
    // remembered selection then refines it.
    QTextCursor cursor = textCursor();
    std::optional<QSizeF> pageSizeToRestore;
    cursor.beginEditBlock();
    if (edit.attributesOnly)
        m_richText->applyAttributes(cursor, edit.range.location, edit.replacement);
    else if (tidied) {
        m_tidiedEdit = TextRange { std::clamp(edit.range.location, 0, content().length()),
            tidied->length() };
        // Text that makes up most of the note is laid out afresh, and only
        // as far as the view needs: without a page size the edit itself lays
        // nothing out, and setting it back starts Qt's lazy layout.
        const int after = content().length() - edit.range.length + tidied->length();
        if (tidied->length() * 2 >= after) {
            pageSizeToRestore = document()->pageSize();
            document()->setPageSize(QSizeF(0, 0));
        }
        m_richText->replace(
            cursor, edit.range, *tidied, RichTextDocument::Afterwards::ChangesNothingElse);
    } else {
        m_richText->replace(
            cursor, edit.range, edit.replacement, RichTextDocument::Afterwards::ChangesNothingElse);
    }
    cursor.endEditBlock();
    if (pageSizeToRestore) document()->setPageSize(*pageSizeToRestore);
    m_tidiedEdit.reset();
    if (selectionAfter) setSelection(*selectionAfter);
    if (m_documentChanges != changes) rememberSelections(before, selection());
    return true;
}

void ChecklistTextView::startSlicedEdit(TextRange range, RichText replacement,
    TextRange selectionBefore, std::optional<TextRange> selectionAfter)
{
    // The note holds the whole edit from its start, so a save or a quit
    // while it goes in keeps all of it; each slice is tidied as it goes in.
    RichText result = content();
    result.replace(range, replacement);
    Q_EMIT slicedEditStarted(result);
    m_coalescingTyping = false;
    m_slicedEdit = new SlicedEdit(*m_richText, range, std::move(replacement),
        SlicedEdit::History::OneStep, m_fontStyle, this);
    connect(m_slicedEdit, &SlicedEdit::finished, this, [this, selectionBefore, selectionAfter] {
        const TextRange inserted = m_slicedEdit->target();
        m_slicedEdit->deleteLater();
        m_slicedEdit = nullptr;
        setSelection(selectionAfter.value_or(TextRange { inserted.end(), 0 }));
        rememberSelections(selectionBefore, selection());
        Q_EMIT slicedEditFinished(inserted);
        runHeldInput();
    });
    m_slicedEdit->start();
}

void ChecklistTextView::load(const RichText& text, std::optional<NoteFontStyle> tidyFor)
{
    const int first = text.length() > SlicedEdit::kSliceLength
        ? EditSlices::sliceEnd(text.text(), 0, SlicedEdit::kSliceLength / 2)
        : text.length();
    RichText head = first < text.length() ? text.mid({ 0, first }) : text;
    if (tidyFor) head = TidyPass::tidyAll(head, *tidyFor);
    m_richText->load(head);
    if (first == text.length()) return;
    m_slicedEdit = new SlicedEdit(*m_richText, { first, 0 },
        text.mid({ first, text.length() - first }), SlicedEdit::History::Outside, tidyFor, this);
    connect(m_slicedEdit, &SlicedEdit::finished, this, [this] {
        m_slicedEdit->deleteLater();
        m_slicedEdit = nullptr;
        runHeldInput();
    });
    m_slicedEdit->start();
}

bool ChecklistTextView::isInsertingSlices() const
{
    return m_slicedEdit || m_slicedMarkdown
        || (m_clipboardReader && m_clipboardReader->isReading());
}

void ChecklistTextView::dropSlicedEdit()
{
    if (!isInsertingSlices()) return;
    // A paste still being read or converted was for the page that went.
    m_clipboardReader->cancel();
    delete m_slicedMarkdown;
    m_slicedMarkdown = nullptr;
    delete m_slicedEdit;
    m_slicedEdit = nullptr;
    // What waited for it follows, once the change under way is over.
    QTimer::singleShot(0, this, &ChecklistTextView::runHeldInput);
}

bool ChecklistTextView::deferWhileInserting(Held held)
{
    if (!isInsertingSlices()) return false;
    m_held.push_back(std::move(held));
    return true;
}

bool ChecklistTextView::holdInput(QEvent* event, QObject* receiver)
{
    // The type first: the view gets events while its members are being made.
    switch (event->type()) {
    case QEvent::MouseMove:
        if (static_cast<const QMouseEvent*>(event)->buttons() == Qt::NoButton) return false;
        [[fallthrough]];
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (!isInsertingSlices()) return false;
        const std::shared_ptr<QEvent> copy(event->clone());
        m_held.emplace_back(HeldEvent { receiver, copy });
        event->accept();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (!isInsertingSlices()) return false;
        // What a drag carries lasts only as long as the drag.
        event->ignore();
        return true;
    default: return false;
    }
}

void ChecklistTextView::runHeldInput()
{
    // Stops when one of them starts a large edit of its own: the rest
    // follow that one.
    while (!isInsertingSlices() && !m_held.empty()) {
        const Held next = std::move(m_held.front());
        m_held.erase(m_held.begin());
        replay(next);
    }
}

void ChecklistTextView::replay(const Held& held)
{
    struct Replay {
        ChecklistTextView& view;
        void operator()(const HeldEvent& held) const
        {
            if (held.receiver) QCoreApplication::sendEvent(held.receiver, held.event.get());
        }
        void operator()(HeldCall call) const { (view.*call)(); }
        void operator()(Appearance appearance) const { view.setAppearance(appearance); }
        void operator()(const HeldLineStart& held) const
        {
            view.replaceLineStart(held.lineStart, held.length, held.marker);
        }
        void operator()(const TextEdit& edit) const { view.applyEdit(edit); }
        void operator()(const EditorEdit& edit) const { view.applyEditorEdit(edit); }
        void operator()(EditorCommand command) const { view.runCommand(command); }
        void operator()(FormattingCommands::Trait trait) const { view.toggleTrait(trait); }
        void operator()(HeldFontSize held) const { view.setFontSize(held.size); }
        void operator()(const HeldFontStyle& held) const
        {
            view.applyFontStyle(held.style, *held.model);
        }
        void operator()(const QImage& image) const { view.insertImage(image); }
    };
    std::visit(Replay { *this }, held);
}

void ChecklistTextView::rememberSelections(TextRange before, TextRange after)
{
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    document()->appendUndoItem(new SelectionStep(*this, before, after));
    cursor.endEditBlock();
}

void ChecklistTextView::restoreRememberedSelection()
{
    if (m_selectionToRestore) setSelection(*m_selectionToRestore);
    m_selectionToRestore.reset();
    ensureCursorVisible();
}

void ChecklistTextView::undoEdit()
{
    if (deferWhileInserting(&ChecklistTextView::undoEdit)) return;
    Q_EMIT aboutToHandleInput();
    m_coalescingTyping = false;
    m_selectionToRestore.reset();
    undo();
    m_replayingHistory = false;
    restoreRememberedSelection();
}

void ChecklistTextView::redoEdit()
{
    if (deferWhileInserting(&ChecklistTextView::redoEdit)) return;
    Q_EMIT aboutToHandleInput();
    m_coalescingTyping = false;
    m_selectionToRestore.reset();
    redo();
    m_replayingHistory = false;
    restoreRememberedSelection();
}

void ChecklistTextView::applyEditorEdit(const EditorEdit& edit)
{
    if (deferWhileInserting(edit)) return;
    for (qsizetype i = 0; i < edit.steps.size(); ++i) {
        const bool last = i + 1 == edit.steps.size();
        if (!applyStep(edit.steps[i], last ? std::optional(edit.selection) : std::nullopt)) return;
        if (m_slicedEdit) {
            // The step goes in slice by slice; the rest of the edit follows
            // it, before anything else that waits. Only the steps after it
            // are copied: the sliced one can be a whole paste.
            m_held.insert(m_held.begin(),
                EditorEdit { edit.steps.mid(i + 1), edit.selection, edit.typingAttributes });
            return;
        }
    }
    setSelection(edit.selection);
    if (edit.typingAttributes) setTypingAttributes(*edit.typingAttributes);
}

void ChecklistTextView::apply(const CommandResult& result)
{
    if (result.edit && !applyEdit(*result.edit)) return;
    if (result.typingAttributes) setTypingAttributes(*result.typingAttributes);
}

void ChecklistTextView::runCommand(EditorCommand command)
{
    if (deferWhileInserting(command)) return;
    m_coalescingTyping = false;
    switch (command) {
    case EditorCommand::Bold: toggleTrait(FormattingCommands::Trait::Bold); break;
    case EditorCommand::Italic: toggleTrait(FormattingCommands::Trait::Italic); break;
    case EditorCommand::Underline: toggleUnderline(); break;
    case EditorCommand::Cut: cut(); break;
    case EditorCommand::Copy: copy(); break;
    case EditorCommand::SelectAll: selectAll(); break;
    case EditorCommand::Paste: pasteFromClipboard(); break;
    case EditorCommand::Undo: undoEdit(); break;
    case EditorCommand::Redo: redoEdit(); break;
    case EditorCommand::IncreaseFontSize: increaseFontSize(); break;
    case EditorCommand::DecreaseFontSize: decreaseFontSize(); break;
    case EditorCommand::ToggleChecklist: toggleChecklist(); break;
    case EditorCommand::PasteMarkdown: pasteMarkdown(); break;
    case EditorCommand::DuplicateNote: Q_EMIT duplicateRequested(); break;
    case EditorCommand::NextPage: Q_EMIT nextPageRequested(); break;
    case EditorCommand::PreviousPage: Q_EMIT previousPageRequested(); break;
    }
}

void ChecklistTextView::pasteFromClipboard()
{
    if (deferWhileInserting(&ChecklistTextView::pasteFromClipboard)) return;
    if (isReadOnly()) return;
    m_pastingMarkdown = false;
    // A note's own rich text first; what offers neither comes through Qt.
    m_clipboardReader->read({ richTextMimeType(), QStringLiteral("text/plain") });
}

void ChecklistTextView::pasteMarkdown()
{
    if (deferWhileInserting(&ChecklistTextView::pasteMarkdown)) return;
    if (isReadOnly()) return;
    m_pastingMarkdown = true;
    m_clipboardReader->read({ QStringLiteral("text/plain") });
}

void ChecklistTextView::pasteRead(const QMimeData& offered)
{
    if (m_pastingMarkdown)
        pasteMarkdownFrom(offered);
    else
        insertFromMimeData(&offered);
    runHeldInput();
}

void ChecklistTextView::pasteMarkdownFrom(const QMimeData& offered)
{
    const std::optional<QString> markdown = EditorInput::markdownToPaste(offered);
    if (!markdown || isReadOnly()) return;
    // A long text is converted over several event-loop turns; input waits
    // for it as for the edit it becomes.
    m_slicedMarkdown = new SlicedMarkdown(*markdown, std::nullopt, this);
    connect(m_slicedMarkdown, &SlicedMarkdown::finished, this, [this](const RichText& converted) {
        m_slicedMarkdown->deleteLater();
        m_slicedMarkdown = nullptr;
        applyEditorEdit(EditorInput::pasteConvertedEdit(*this, converted));
        runHeldInput();
    });
    m_slicedMarkdown->start();
}

void ChecklistTextView::toggleTrait(FormattingCommands::Trait trait)
{
    if (deferWhileInserting(trait)) return;
    apply(FormattingCommands::toggleTrait(content(), selection(), typingAttributes(), trait));
}

void ChecklistTextView::toggleStrikethrough()
{
    if (deferWhileInserting(&ChecklistTextView::toggleStrikethrough)) return;
    apply(FormattingCommands::toggleStrikethrough(content(), selection(), typingAttributes()));
}

void ChecklistTextView::toggleUnderline()
{
    if (deferWhileInserting(&ChecklistTextView::toggleUnderline)) return;
    apply(FormattingCommands::toggleUnderline(content(), selection(), typingAttributes()));
}

void ChecklistTextView::toggleChecklist()
{
    if (deferWhileInserting(&ChecklistTextView::toggleChecklist)) return;
    if (const auto edit = FormattingCommands::toggleChecklist(content(), selection()))
        applyEdit(*edit);
}

void ChecklistTextView::toggleBullet()
{
    if (deferWhileInserting(&ChecklistTextView::toggleBullet)) return;
    if (const auto edit = FormattingCommands::toggleBullet(content(), selection()))
        applyEdit(*edit);
}

void ChecklistTextView::increaseFontSize()
{
    if (deferWhileInserting(&ChecklistTextView::increaseFontSize)) return;
    apply(FormattingCommands::increaseFontSize(content(), selection(), typingAttributes()));
}

void ChecklistTextView::decreaseFontSize()
{
    if (deferWhileInserting(&ChecklistTextView::decreaseFontSize)) return;
    apply(FormattingCommands::decreaseFontSize(content(), selection(), typingAttributes()));
}

void ChecklistTextView::setFontSize(double size)
{
    if (deferWhileInserting(HeldFontSize { size })) return;
    apply(FormattingCommands::setFontSize(content(), selection(), typingAttributes(), size));
}

void ChecklistTextView::applyFontStyle(NoteFontStyle style, NoteModel& model)
{
    if (deferWhileInserting(HeldFontStyle { style, &model })) return;
    model.setFontStyle(style);
    m_fontStyle = style;
    apply(FormattingCommands::applyFontStyle(content(), typingAttributes(), style));
}

void ChecklistTextView::clearFormatting()
{
    if (deferWhileInserting(&ChecklistTextView::clearFormatting)) return;
    apply(FormattingCommands::clearFormatting(content(), selection(), typingAttributes()));
}

void ChecklistTextView::chooseImage()
{
    if (window()) window()->activateWindow();
    const QString file = chooseImageFile(this);
    if (window()) {
        window()->raise();
        window()->activateWindow();
    }
    setFocus(Qt::OtherFocusReason);
    insertImageFile(file);
}

void ChecklistTextView::insertImageFile(const QString& file)
{
    if (file.isEmpty()) return;
    const QImage image = ClipboardContents::imageFromFile(file);
    if (!image.isNull()) insertImage(image);
}

void ChecklistTextView::insertImage(const QImage& image)
{
    if (deferWhileInserting(image)) return;
    if (const auto edit
        = FormattingCommands::insertImage(content(), selection(), image, textContainerWidth()))
        applyEdit(*edit);
}

FormattingState ChecklistTextView::formattingState() const
{
    return FormattingCommands::formattingState(content(), selection(), typingAttributes());
}

void ChecklistTextView::setBottomInset(int inset)
{
    if (inset == bottomInset()) return;
    const bool caretShown = viewport()->rect().intersects(cursorRect());
    setViewportMargins(0, 0, 0, inset);
    if (caretShown) ensureCursorVisible();
}

std::optional<double> ChecklistTextView::textContainerWidth() const
{
    const double width = document()->textWidth();
    if (width <= 0) return std::nullopt;
    return width - 2 * kInsetHorizontal;
}

void ChecklistTextView::onContentsChange(int position, int added)
{
    ++m_documentChanges;
    m_replayingHistory = false;
    // A load replaces everything: look at all of it now.
    if (m_richText->isLoading()) {
        // A large edit still going in is dropped with the page it went into
        // (the note already holds all of it).
        dropSlicedEdit();
        m_longWordCheck->stop();
        recheckLongWords();
        return;
    }
    if (LongWords::meets(content().text(), { position, added }))
        setWrapAnywhere(true);
    else if (wordWrapMode() == QTextOption::WrapAnywhere)
        m_longWordCheck->start();
}

void ChecklistTextView::keepCaretParagraphShaped()
{
    // Without their glyphs kept, Qt shapes the paragraph being typed in again
    // for every caret rectangle and paint after each layout of it; a paint of
    // the caret's line also draws the edges of the paragraphs either side.
    const int caret = textCursor().blockNumber();
    if (caret == m_shapedBlockNumber) return;
    setParagraphsShaped(m_shapedBlockNumber, false);
    setParagraphsShaped(caret, true);
    m_shapedBlockNumber = caret;
}

void ChecklistTextView::setParagraphsShaped(int blockNumber, bool shaped)
{
    if (blockNumber < 0) return;
    // Looked up by number: the blocks themselves may be gone.
    QTextBlock block = document()->findBlockByNumber(std::max(0, blockNumber - 1));
    for (int i = std::max(0, blockNumber - 1); i <= blockNumber + 1 && block.isValid(); ++i) {
        if (block.layout()) block.layout()->setCacheEnabled(shaped);
        block = block.next();
    }
}

void ChecklistTextView::recheckLongWords()
{
    setWrapAnywhere(LongWords::contains(content().text()));
}

void ChecklistTextView::setWrapAnywhere(bool anywhere)
{
    const QTextOption::WrapMode mode
        = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode) setWordWrapMode(mode);
}

bool ChecklistTextView::isTypedText(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = event.text();
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == u'\t'; });
}

QString ChecklistTextView::richTextMimeType()
{
    return QStringLiteral("application/x-skylatch-rich-text");
}

bool ChecklistTextView::event(QEvent* event)
{
    if (holdInput(event, this)) return true;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu: Q_EMIT aboutToHandleInput(); break;
    default: break;
    }
    // The editor's keys go to the editor, before window shortcuts see them.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (EditorKeyCommands::commandFor(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QTextEdit::event(event);
}

bool ChecklistTextView::viewportEvent(QEvent* event)
{
    if (holdInput(event, viewport())) return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
    case QEvent::ContextMenu: Q_EMIT aboutToHandleInput(); break;
    default: break;
    }
    return QTextEdit::viewportEvent(event);
}

bool ChecklistTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(richTextMimeType()) || source->hasText() || source->hasImage()
        || source->hasUrls();
}

QMimeData* ChecklistTextView::createMimeDataFromSelection() const
{
    auto* copied = new QMimeData;
    const RichText selected = content().mid(selection());
    // Other programs get the characters; images have none of their own.
    QString plain = selected.text();
    plain.remove(QChar(0xFFFC));
    copied->setText(plain);
    copied->setData(richTextMimeType(), RtfCodec::writeWithImages(selected));
    return copied;
}

void ChecklistTextView::insertFromMimeData(const QMimeData* source)
{
    // Drops and middle-click pastes take the same path as Ctrl+V. What a
    // note copied keeps its attributes and images; anything else is pasted
    // as the paste rules say.
    if (!source || isReadOnly()) return;
    m_coalescingTyping = false;
    if (source->hasFormat(richTextMimeType())) {
        if (const std::optional<RichText> rich = RtfCodec::read(source->data(richTextMimeType()))) {
            const TextRange at = selection();
            if (applyEdit({ at, *rich, false })) setSelection({ at.location + rich->length(), 0 });
            return;
        }
    }
    if (const std::optional<EditorEdit> edit = EditorInput::pasteEdit(*this, *source))
        applyEditorEdit(*edit);
}

void ChecklistTextView::keyPressEvent(QKeyEvent* event)
{
    const int before = textCursor().position();
    if (const std::optional<EditorCommand> command
        = EditorKeyCommands::commandFor(event->key(), event->modifiers())) {
        runCommand(*command);
        event->accept();
        keepCaretOffLineBreakPairs(before);
        return;
    }
    // The typing rules decide next; what they do are commands of their own.
    if (const std::optional<EditorEdit> edit = EditorInput::keyEdit(*this, *event)) {
        applyEditorEdit(*edit);
        m_coalescingTyping = false;
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        if (event->matches(QKeySequence::Undo))
            undoEdit();
        else
            redoEdit();
        event->accept();
        return;
    }
    if (deleteLineBreakPair(*event)) {
        m_coalescingTyping = false;
        event->accept();
        return;
    }
    if (const std::optional<CaretMove> move = caretMoveOf(*event)) {
        moveCaret(event, *move);
        return;
    }
    // Every key's edit (typing, Return, deleting, cutting, pasting) is an
    // edit block, so the tidy pass that follows can join it; consecutive
    // typing joins one block, one undo step, until the caret moves or
    // something else edits. A key that edits nothing leaves no step.
    const bool typing = isTypedText(*event);
    const TextRange selectionBefore = selection();
    const int changes = m_documentChanges;
    // Only keys that type nothing look at the line: typing costs no scan.
    const TextRange lineBefore = typing ? TextRange() : lineRange(selectionBefore.location);
    const bool leavingList
        = !typing && (lineBefore.location == m_lineLeftList || isListItem(lineBefore));
    QTextCursor block = textCursor();
    if (typing && m_coalescingTyping)
        block.joinPreviousEditBlock();
    else
        block.beginEditBlock();
    // Qt asks for the caret's rectangle before our edit block ends, when the
    // caret's paragraph is not laid out anew yet: it would shape all of it
    // again just for that. Without lines it answers at once; the caret is
    // kept in sight once the block has laid the paragraph out.
    const bool caretLaidOutAfter = !isReadOnly();
    const QTextBlock caretParagraph = block.block();
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (caretLaidOutAfter && caretParagraph.layout()) caretParagraph.layout()->clearLayout();
    m_inKeyPress = true;
    QTextEdit::keyPressEvent(event);
    m_inKeyPress = false;
    // The paragraphs the key edited take their formats (their direction
    // above all) inside its edit block, so they are laid out once.
    const int after = textCursor().position();
    const int from = std::min(selectionBefore.location, after);
    m_richText->refreshBlocks(block, { from, after - from });
    if (caretLaidOutAfter) {
        // Where Qt scrolled for the paragraph's start is no answer.
        horizontalScrollBar()->setValue(scroll.x());
        verticalScrollBar()->setValue(scroll.y());
    }
    block.endEditBlock();
    if (caretLaidOutAfter) {
        // A key that changed nothing leaves the paragraph to lay out again.
        if (m_documentChanges == changes)
            document()->markContentsDirty(caretParagraph.position(), caretParagraph.length());
        // Qt keeps the caret in sight after every key it handles but these.
        if (event->isAccepted() && !event->matches(QKeySequence::SelectAll)
            && !event->matches(QKeySequence::Copy))
            ensureCursorVisible();
    }
    if (m_documentChanges != changes) rememberSelections(selectionBefore, selection());
    m_coalescingTyping = typing;
    keepCaretOffLineBreakPairs(before);
    // A line the key took out of a list (Backspace over its marker) types
    // plain, also once the rest of its marker goes: the break before it may
    // carry the look of the item above.
    m_lineLeftList = -1;
    if (leavingList && m_documentChanges != changes) {
        const TextRange line = lineRange(textCursor().position());
        if (line.location == lineBefore.location && !isListItem(line)) {
            setTypingAttributes(plainAttributes());
            m_lineLeftList = line.location;
        }
    }
}

void ChecklistTextView::typePlainOnEmptyLineAfterList()
{
    // The break before such a line may carry the look of the item above it
    // (notes kept a ticked item's break done-styled), and Qt types in the
    // break's format.
    const TextRange caret = selection();
    if (!caret.isEmpty()) return;
    const TextRange line = lineRange(caret.location);
    if (!line.isEmpty() || line.location == 0) return;
    if (isListItem(lineRange(line.location - 1))) setTypingAttributes(plainAttributes());
}

bool ChecklistTextView::isListItem(TextRange line) const
{
    return listMarker(content().text(), line.location, line.length).has_value();
}

std::optional<ChecklistTextView::CaretMove> ChecklistTextView::caretMoveOf(const QKeyEvent& event)
{
    using Key = QKeySequence::StandardKey;
    static constexpr Key kByLine[]
        = { QKeySequence::MoveToNextLine, QKeySequence::MoveToPreviousLine,
              QKeySequence::SelectNextLine, QKeySequence::SelectPreviousLine };
    static constexpr Key kByPage[]
        = { QKeySequence::MoveToNextPage, QKeySequence::MoveToPreviousPage,
              QKeySequence::SelectNextPage, QKeySequence::SelectPreviousPage };
    static constexpr Key kOther[]
        = { QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar,
              QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
              QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
              QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock,
              QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
              QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
              QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
              QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
              QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
              QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument };
    const auto matchesAny = [&event](std::span<const Key> keys) {
        return std::any_of(
            keys.begin(), keys.end(), [&event](Key key) { return event.matches(key); });
    };
    if (matchesAny(kByLine)) return CaretMove::ByLine;
    if (matchesAny(kByPage)) return CaretMove::ByPage;
    if (matchesAny(kOther)) return CaretMove::Other;
    return std::nullopt;
}

void ChecklistTextView::moveCaret(QKeyEvent* event, CaretMove move)
{
    // Outside any edit block: inside one, Qt's cursor sees no laid-out lines,
    // so it neither knows the caret's line nor keeps the column it aims for.
    m_coalescingTyping = false;
    const int before = textCursor().position();
    QTextEdit::keyPressEvent(event);
    // A line up or down that stopped between CR and LF goes on by a line.
    if (move == CaretMove::ByLine && isInsideLineBreakPair(textCursor().position()))
        QTextEdit::keyPressEvent(event);
    const int aim = textCursor().verticalMovementX();
    keepCaretOffLineBreakPairs(before);
    if (move == CaretMove::Other) return;
    keepCaretOffListMarkers();
    // The column a move by lines aims for outlives those small steps.
    QTextCursor cursor = textCursor();
    if (cursor.verticalMovementX() == aim) return;
    cursor.setVerticalMovementX(aim);
    setTextCursor(cursor);
}

void ChecklistTextView::keepCaretOffListMarkers()
{
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const int kept = ListItemCaret::outsideMarker(content().text(), lineRange(position), position);
    if (kept == position) return;
    cursor.setPosition(cursor.hasSelection() ? cursor.anchor() : kept);
    cursor.setPosition(kept, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool ChecklistTextView::deleteLineBreakPair(const QKeyEvent& event)
{
    const bool backward = event.key() == Qt::Key_Backspace
        && !(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool forward = event.matches(QKeySequence::Delete);
    if ((!backward && !forward) || isReadOnly() || textCursor().hasSelection()) return false;
    const QString& text = content().text();
    const int at = textCursor().position();
    int from = -1;
    if (backward && at >= 2 && text[at - 1] == u'\n' && text[at - 2] == u'\r')
        from = at - 2;
    else if (forward && at + 1 < text.size() && text[at] == u'\r' && text[at + 1] == u'\n')
        from = at;
    if (from < 0) return false;
    if (applyEdit({ { from, 2 }, RichText(), false })) setSelection({ from, 0 });
    return true;
}

bool ChecklistTextView::isInsideLineBreakPair(int position) const
{
    const QString& text = content().text();
    return position > 0 && position < text.size() && text[position - 1] == u'\r'
        && text[position] == u'\n';
}

void ChecklistTextView::keepCaretOffLineBreakPairs(int previousPosition)
{
    const auto inside = [this](int position) { return isInsideLineBreakPair(position); };
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const int anchor = cursor.anchor();
    if (!inside(position) && !inside(anchor)) return;
    const int step = position >= previousPosition ? 1 : -1;
    const int newPosition = inside(position) ? position + step : position;
    int newAnchor = newPosition;
    // A selection that ends inside a pair takes in the whole pair.
    if (cursor.hasSelection()) {
        newAnchor = anchor;
        if (inside(anchor)) newAnchor += anchor < newPosition ? -1 : 1;
    }
    cursor.setPosition(newAnchor);
    cursor.setPosition(newPosition, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ChecklistTextView::mousePressEvent(QMouseEvent* event)
{
    m_coalescingTyping = false;
    if (const std::optional<EditorEdit> edit = EditorInput::clickEdit(*this, *event)) {
        applyEditorEdit(*edit);
        event->accept();
        return;
    }
    const int before = textCursor().position();
    QTextEdit::mousePressEvent(event);
    keepCaretOffLineBreakPairs(before);
}

void ChecklistTextView::mouseMoveEvent(QMouseEvent* event)
{
    const int before = textCursor().position();
    QTextEdit::mouseMoveEvent(event);
    keepCaretOffLineBreakPairs(before);
}

void ChecklistTextView::mouseReleaseEvent(QMouseEvent* event)
{
    const int before = textCursor().position();
    QTextEdit::mouseReleaseEvent(event);
    keepCaretOffLineBreakPairs(before);
}

void ChecklistTextView::paintEvent(QPaintEvent* event)
{
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QList<ChecklistLayoutManager::Box> boxes
        = m_layoutManager->viewCheckboxes(QRectF(event->rect()).translated(offset));
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.translate(-offset);
    ChecklistLayoutManager::drawBoxes(painter, boxes, appearance());
}
