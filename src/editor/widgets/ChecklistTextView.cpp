#include "editor/widgets/ChecklistTextView.h"

#include "common/Style.h"
#include "editor/widgets/ChecklistLayoutManager.h"
#include "editor/widgets/RichTextDocument.h"
#include "notes/NoteModel.h"

#include <QFileDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QTextFrame>

namespace {

// Room between the view's edges and the text.
constexpr double kInsetHorizontal = 2.0;
constexpr double kInsetVertical = 4.0;

QString chooseImageFile(QWidget* parent)
{
    QStringList filters;
    for (const QByteArray& type : QImageReader::supportedMimeTypes())
        filters.append(QString::fromLatin1(type));
    QFileDialog dialog(parent, QStringLiteral("Choose an image to add to the note"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setMimeTypeFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

ChecklistTextView::ChecklistTextView(QWidget* parent)
    : QTextEdit(parent),
      m_richText(new RichTextDocument(document(), this)),
      m_layoutManager(new ChecklistLayoutManager(this)),
      m_fileChooser(chooseImageFile)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setUndoRedoEnabled(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);

    document()->setDocumentMargin(0);
    QTextFrameFormat frame = document()->rootFrame()->frameFormat();
    frame.setLeftMargin(kInsetHorizontal);
    frame.setRightMargin(kInsetHorizontal);
    frame.setTopMargin(kInsetVertical);
    frame.setBottomMargin(kInsetVertical);
    document()->rootFrame()->setFrameFormat(frame);
    document()->clearUndoRedoStacks();
    applyPalette();
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!m_inKeyPress) m_coalescingTyping = false;
    });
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
    QPalette colors = palette();
    const QColor ink = inkColor().resolved(appearance());
    colors.setColor(QPalette::Text, ink);
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);

    // A slim scroller on the paper instead of the desktop's full scroll bar.
    QColor handle = ink;
    handle.setAlphaF(0.25f);
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                       " min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical,"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                       " { background: none; height: 0; }")
            .arg(handle.name(QColor::HexArgb)));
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
    applyEdit(FormattingCommands::replaceLineStart(lineStart, length, marker));
}

ChecklistState ChecklistTextView::checkboxState(int lineStart, int length) const
{
    return FormattingCommands::checkboxState(content().text(), lineStart, length);
}

bool ChecklistTextView::applyEdit(const TextEdit& edit)
{
    if (isReadOnly()) return false;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    if (edit.attributesOnly)
        m_richText->applyAttributes(cursor, edit.range.location, edit.replacement);
    else
        m_richText->replace(cursor, edit.range, edit.replacement);
    cursor.endEditBlock();
    return true;
}

void ChecklistTextView::applyEditorEdit(const EditorEdit& edit)
{
    for (const TextEdit& step : edit.steps) {
        if (!applyEdit(step)) return;
    }
    setSelection(edit.selection);
    if (edit.typingAttributes) setTypingAttributes(*edit.typingAttributes);
}

void ChecklistTextView::apply(const CommandResult& result)
{
    if (result.edit && !applyEdit(*result.edit)) return;
    if (result.typingAttributes) setTypingAttributes(*result.typingAttributes);
}

void ChecklistTextView::toggleTrait(FormattingCommands::Trait trait)
{
    apply(FormattingCommands::toggleTrait(content(), selection(), typingAttributes(), trait));
}

void ChecklistTextView::toggleStrikethrough()
{
    apply(FormattingCommands::toggleStrikethrough(content(), selection(), typingAttributes()));
}

void ChecklistTextView::toggleUnderline()
{
    apply(FormattingCommands::toggleUnderline(content(), selection(), typingAttributes()));
}

void ChecklistTextView::toggleChecklist()
{
    if (const auto edit = FormattingCommands::toggleChecklist(content(), selection()))
        applyEdit(*edit);
}

void ChecklistTextView::toggleBullet()
{
    if (const auto edit = FormattingCommands::toggleBullet(content(), selection()))
        applyEdit(*edit);
}

void ChecklistTextView::increaseFontSize()
{
    apply(FormattingCommands::increaseFontSize(content(), selection(), typingAttributes()));
}

void ChecklistTextView::decreaseFontSize()
{
    apply(FormattingCommands::decreaseFontSize(content(), selection(), typingAttributes()));
}

void ChecklistTextView::setFontSize(double size)
{
    apply(FormattingCommands::setFontSize(content(), selection(), typingAttributes(), size));
}

void ChecklistTextView::applyFontStyle(NoteFontStyle style, NoteModel& model)
{
    model.setFontStyle(style);
    apply(FormattingCommands::applyFontStyle(content(), typingAttributes(), style));
}

void ChecklistTextView::clearFormatting()
{
    apply(FormattingCommands::clearFormatting(content(), selection(), typingAttributes()));
}

void ChecklistTextView::chooseImage()
{
    if (window()) window()->activateWindow();
    const QString file = m_fileChooser ? m_fileChooser(this) : QString();
    if (window()) {
        window()->raise();
        window()->activateWindow();
    }
    setFocus(Qt::OtherFocusReason);
    if (file.isEmpty()) return;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (!image.isNull()) insertImage(image);
}

void ChecklistTextView::insertImage(const QImage& image)
{
    if (const auto edit
        = FormattingCommands::insertImage(content(), selection(), image, textContainerWidth()))
        applyEdit(*edit);
}

FormattingState ChecklistTextView::formattingState() const
{
    return FormattingCommands::formattingState(content(), selection(), typingAttributes());
}

std::optional<double> ChecklistTextView::textContainerWidth() const
{
    const double width = document()->textWidth();
    if (width <= 0) return std::nullopt;
    return width - 2 * kInsetHorizontal;
}

bool ChecklistTextView::isTypedText(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = event.text();
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == u'\t'; });
}

bool ChecklistTextView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && m_shortcutClaim
        && m_shortcutClaim(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

bool ChecklistTextView::canInsertFromMimeData(const QMimeData* source) const
{
    if (m_pasteHandler) return source->hasText() || source->hasImage() || source->hasUrls();
    return QTextEdit::canInsertFromMimeData(source);
}

void ChecklistTextView::insertFromMimeData(const QMimeData* source)
{
    // Drops and middle-click pastes take the same path as Ctrl+V.
    if (m_pasteHandler) {
        m_pasteHandler(*this, *source);
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void ChecklistTextView::keyPressEvent(QKeyEvent* event)
{
    // The typing rules decide first; what they do are commands of their own.
    if (m_keyHandler && m_keyHandler(*this, *event)) {
        m_coalescingTyping = false;
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        m_coalescingTyping = false;
        QTextEdit::keyPressEvent(event);
        return;
    }
    // Every key's edit (typing, Return, deleting, cutting, pasting) is an
    // edit block, so the tidy pass that follows can join it; consecutive
    // typing joins one block, one undo step, until the caret moves or
    // something else edits. A key that edits nothing leaves no step.
    const bool typing = isTypedText(*event);
    QTextCursor block(document());
    if (typing && m_coalescingTyping)
        block.joinPreviousEditBlock();
    else
        block.beginEditBlock();
    m_inKeyPress = true;
    QTextEdit::keyPressEvent(event);
    m_inKeyPress = false;
    block.endEditBlock();
    m_coalescingTyping = typing;
}

void ChecklistTextView::mousePressEvent(QMouseEvent* event)
{
    m_coalescingTyping = false;
    if (m_mouseHandler && m_mouseHandler(*this, *event)) {
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void ChecklistTextView::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-offset);
    m_layoutManager->drawViewCheckboxes(
        painter, QRectF(event->rect()).translated(offset), appearance());
}
