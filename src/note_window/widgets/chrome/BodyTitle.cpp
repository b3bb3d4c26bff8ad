#include "note_window/widgets/chrome/BodyTitle.h"

#include "common/widgets/WidgetAppearance.h"
#include "note_window/chrome/ChromeTexts.h"
#include "note_window/chrome/TitleCommit.h"
#include "note_window/widgets/chrome/ChromeStyle.h"
#include "notes/NoteModel.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

namespace {
constexpr int kSidePadding = 2;
constexpr int kTopPadding = 8;
constexpr int kMaxLines = 3;
// QLineEdit's fixed space between its edge and its text.
constexpr int kFieldMargin = 2;

// Lays `text` out in at most three lines of `width`; returns their height.
double layoutTitle(const QString& text, double width, QTextLayout* out = nullptr)
{
    QTextLayout local(text, ChromeStyle::noteTitleFont());
    QTextLayout& layout = out ? *out : local;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (int i = 0; i < kMaxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}
} // namespace

BodyTitle::BodyTitle(NoteModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setToolTip(ChromeTexts::editTitleTooltip());
    refresh();
}

QLineEdit& BodyTitle::ensureField()
{
    if (m_field) return *m_field;
    // Few notes ever have their title edited: the field, its style sheet and
    // its text control come with the first edit.
    m_field = new QLineEdit(this);
    m_field->hide();
    m_field->setFrame(false);
    m_field->setPlaceholderText(ChromeTexts::titlePlaceholder());
    m_field->setFont(ChromeStyle::noteTitleFont());
    m_field->setAttribute(Qt::WA_TranslucentBackground);
    m_field->setStyleSheet(QStringLiteral("background: transparent;"));
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textEdited, this,
        [this](const QString& text) { m_model.setCustomTitle(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { commit(true); });
    placeField();
    return *m_field;
}

bool BodyTitle::isEditing() const
{
    return m_model.isEditingTitle();
}

bool BodyTitle::hasTitleLine() const
{
    return m_model.hasCustomTitle() || m_model.isEditingTitle();
}

void BodyTitle::commit(bool submitted)
{
    const bool wasEditing = m_model.isEditingTitle();
    const bool finish = commitTitle(m_model, submitted);
    // The field goes now rather than with the view's next refresh, and the
    // keyboard with it: keys typed right after Return or Escape are the
    // text's.
    if (wasEditing) refresh();
    if (finish) Q_EMIT finished();
}

void BodyTitle::refresh()
{
    const bool editing = m_model.isEditingTitle();
    if (editing) {
        ensureField();
        if (m_field->text() != m_model.customTitle()) m_field->setText(m_model.customTitle());
        QPalette palette = m_field->palette();
        palette.setColor(QPalette::Text, labelColor(widgetAppearance(*this), 0.9));
        m_field->setPalette(palette);
        if (m_field->isHidden()) {
            m_field->show();
            // The caret lands in the field once it is on screen.
            QTimer::singleShot(0, m_field, [field = m_field] {
                if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
            });
        }
    } else if (m_field && !m_field->isHidden()) {
        m_field->hide();
    }
    setToolTip(editing ? QString() : ChromeTexts::editTitleTooltip());
    placeField();
    update();
}

int BodyTitle::heightForWidth(int width) const
{
    if (m_model.isEditingTitle())
        return kTopPadding
            + static_cast<int>(std::ceil(QFontMetricsF(ChromeStyle::noteTitleFont()).height())) + 2;
    if (!m_model.hasCustomTitle()) return 0;
    return kTopPadding
        + static_cast<int>(
            std::ceil(layoutTitle(m_model.customTitle().trimmed(), width - 2 * kSidePadding)));
}

QRectF BodyTitle::textRect() const
{
    const double top = hasTitleLine() ? kTopPadding : 0;
    return QRectF(kSidePadding, top, width() - 2 * kSidePadding, height() - top);
}

void BodyTitle::resizeEvent(QResizeEvent*)
{
    placeField();
}

void BodyTitle::placeField()
{
    if (!m_field) return;
    // The field keeps a margin of its own before the text: start it that
    // much further left, so the title does not jump when editing starts.
    m_field->setGeometry(textRect().adjusted(-kFieldMargin, 0, 0, 0).toRect());
}

QStringList BodyTitle::shownLines() const
{
    const QString text = m_model.customTitle().trimmed();
    QTextLayout layout(text, ChromeStyle::noteTitleFont());
    const double width = textRect().width();
    layoutTitle(text, width, &layout);
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    if (lines.isEmpty()) return lines;
    // More than three lines: the last one shown ends in "…".
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    if (last.textStart() + last.textLength() < text.size()) {
        lines.back() = QFontMetricsF(ChromeStyle::noteTitleFont())
                           .elidedText(text.mid(last.textStart()), Qt::ElideRight, width);
    }
    return lines;
}

void BodyTitle::paintEvent(QPaintEvent*)
{
    if (m_model.isEditingTitle() || !m_model.hasCustomTitle()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(labelColor(widgetAppearance(*this), 0.9));
    const QFont& font = ChromeStyle::noteTitleFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QRectF area = textRect();
    double baseline = area.top() + metrics.ascent();
    for (const QString& line : shownLines()) {
        painter.drawText(QPointF(area.left(), baseline), line.trimmed());
        baseline += metrics.height();
    }
}

void BodyTitle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_model.isEditingTitle()
        && m_model.hasCustomTitle()) {
        m_model.setEditingTitle(true);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool BodyTitle::eventFilter(QObject* watched, QEvent* event)
{
    // Escape ends editing as Return does: the title is kept, the caret goes
    // back to the text.
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && !(static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier)) {
        commit(true);
        return true;
    }
    if (watched == m_field && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A menu or another window taking the focus is not the end of editing.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) commit(false);
    }
    return QWidget::eventFilter(watched, event);
}
