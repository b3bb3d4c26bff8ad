/*
 * Builds and paints the panel's content and keeps its text field in step with the model. Typing
 * goes from the editor into the model, whose change signal comes back and stops at an equal-text
 * check; a reset by the controller reaches the editor through the same signal. Key presses are
 * offered to the controller before the editor sees them. Each text change measures the field again
 * and, if its height differs, signals the panel to resize.
 */
#include "app/quick_add/widgets/QuickAddView.h"

#include "app/quick_add/QuickAddController.h"
#include "app/quick_add/QuickAddModel.h"
#include "common/NotePalette.h"
#include "note_window/widgets/chrome/ChromeStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One point of the design is one device-independent pixel.
QFont designFont(double points, QFont::Weight weight, bool rounded = false)
{
    // A point size is drawn at points * dpi / 72 pixels, so multiplying by 72 / dpi cancels the
    // density: at 96 dpi a design size of 12 becomes 9 pt, which is 12 pixels again.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return ChromeStyle::systemFont(points * 72.0 / dpi, weight, rounded);
}

QColor blackAt(double alpha)
{
    QColor color(Qt::black);
    color.setAlphaF(float(alpha));
    return color;
}

QString css(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

// "square.and.pencil" and "checkmark.circle.fill", drawn.
QPixmap symbol(bool check, int points, const QColor& ink)
{
    const qreal ratio = 2.0;
    // Twice the pixels at a ratio of 2 keep the icon sharp on dense screens: 12 points give a 24
    // by 24 pixmap that is laid out as 12 by 12.
    QPixmap pixmap(QSize(points, points) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below are given on a 12-unit grid, and u scales them to the requested size.
    const double u = points / 12.0;
    if (check) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(0.5 * u, 0.5 * u, 11 * u, 11 * u));
        // Clear mode erases along the stroke, so the tick is a transparent cut through the disc
        // and the pen's black never shows.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(QPen(Qt::black, 1.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF {
            QPointF(3.5 * u, 6.2 * u), QPointF(5.3 * u, 8 * u), QPointF(8.6 * u, 4.2 * u) });
    } else {
        painter.setPen(QPen(ink, 1.1 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawRoundedRect(QRectF(1 * u, 2 * u, 9 * u, 9 * u), 2 * u, 2 * u);
        painter.setPen(QPen(ink, 1.4 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5 * u, 7 * u), QPointF(11 * u, 1 * u));
    }
    return pixmap;
}

QWidget* hint(const QString& key, const QString& label)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* cap = new QLabel(key);
    cap->setFont(designFont(10.5, QFont::DemiBold, true));
    cap->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; "
                                      "padding: 1.5px 5px; }")
                           .arg(css(blackAt(0.5)), css(blackAt(0.07))));
    auto* text = new QLabel(label);
    text->setFont(designFont(11, QFont::Normal));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(css(blackAt(0.5))));
    row->addWidget(cap);
    row->addWidget(text);
    return box;
}

} // namespace

QuickAddView::QuickAddView(QuickAddModel& model, QuickAddController& controller, QWidget* parent)
    : QWidget(parent), m_model(model), m_controller(controller), m_move(*this)
{
    setFixedWidth(kWidth);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 16, 20, 16);
    stack->setSpacing(12);
    // The view takes its layout's size hint as its fixed size, so a taller editor makes the whole
    // view taller.
    stack->setSizeConstraint(QLayout::SetFixedSize);

    const QString headerInk = QStringLiteral("color: %1;").arg(css(blackAt(0.5)));
    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    auto* pencil = new QLabel;
    pencil->setPixmap(symbol(false, 12, blackAt(0.5)));
    auto* title = new QLabel(tr("Quick Add"));
    title->setFont(designFont(12, QFont::DemiBold));
    title->setStyleSheet(headerInk);
    header->addWidget(pencil);
    header->addWidget(title);
    header->addStretch(1);
    m_savedBox = new QWidget;
    auto* savedRow = new QHBoxLayout(m_savedBox);
    savedRow->setContentsMargins(0, 0, 0, 0);
    savedRow->setSpacing(4);
    m_saved = new QLabel;
    m_saved->setObjectName(QStringLiteral("savedCount"));
    m_saved->setFont(designFont(11, QFont::Medium));
    m_saved->setStyleSheet(headerInk);
    m_savedIcon = new QLabel;
    m_savedIcon->setPixmap(symbol(true, 11, blackAt(0.5)));
    savedRow->addWidget(m_saved);
    savedRow->addWidget(m_savedIcon);
    // Opacity, unlike hide(), leaves the box in the layout and can be animated.
    m_savedOpacity = new QGraphicsOpacityEffect(m_savedBox);
    m_savedOpacity->setOpacity(0);
    m_savedBox->setGraphicsEffect(m_savedOpacity);
    header->addWidget(m_savedBox);
    stack->addLayout(header);

    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("quickAddText"));
    m_editor->setPlaceholderText(tr("Jot something down…"));
    m_editor->setFont(designFont(18, QFont::Normal));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on instead of inserting a tab character.
    m_editor->setTabChangesFocus(true);
    m_editor->document()->setDocumentMargin(0);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, blackAt(0.85));
    palette.setColor(QPalette::PlaceholderText, blackAt(0.3));
    m_editor->setPalette(palette);
    m_editor->viewport()->setAutoFillBackground(false);
    // The layout's left and right margins of 20 each take 40 off the width, leaving 480; change
    // them together.
    m_editor->setFixedWidth(kWidth - 40);
    m_editor->installEventFilter(this);
    stack->addWidget(m_editor);

    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::Window, blackAt(0.08));
    rule->setPalette(rulePalette);
    stack->addWidget(rule);

    auto* hints = new QHBoxLayout;
    hints->setSpacing(14);
    hints->addWidget(hint(QStringLiteral("↩"), tr("Save")));
    hints->addWidget(hint(tr("Ctrl ↩"), tr("Save & Open")));
    hints->addWidget(hint(tr("Alt ↩"), tr("Save & Next")));
    hints->addStretch(1);
    hints->addWidget(hint(tr("esc"), tr("Cancel")));
    stack->addLayout(hints);

    // Setting the model calls showText() before fitEditor() runs. The text is equal by then, so
    // that call returns at once.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_model.setText(m_editor->toPlainText());
        fitEditor();
    });
    connect(&m_model, &QuickAddModel::textChanged, this, &QuickAddView::showText);
    connect(&m_model, &QuickAddModel::savedCountChanged, this, &QuickAddView::showSavedCount);
    m_saved->setText(QString());
    // Gives the empty field its one-line height before the panel measures the view. The panel
    // connects to heightChanged only after this constructor, so this first signal doesn't reach
    // it.
    fitEditor();
}

void QuickAddView::showText(const QString& text)
{
    // Without this check each key press would replace the whole document, throwing the caret to
    // the end and dropping the undo history.
    if (m_editor->toPlainText() == text) return;
    m_editor->setPlainText(text);
    // Replacing the text puts the caret at the start; typing should go on after the last
    // character, for instance after a line break added by Shift+Return.
    m_editor->moveCursor(QTextCursor::End);
}

void QuickAddView::showSavedCount(int count)
{
    // At zero the label keeps its old words, so they stay readable while they fade out.
    if (count >= 1) m_saved->setText(tr("%1 saved").arg(count));
    const double target = count >= 1 ? 1.0 : 0.0;
    // The controller resets the count before it presents a hidden panel, so reopening starts with
    // the count already invisible instead of fading out an old one.
    if (!isVisible()) {
        m_savedOpacity->setOpacity(target);
        return;
    }
    // With no start value the fade begins at the current opacity. The animation deletes itself
    // when it stops.
    auto* fade = new QPropertyAnimation(m_savedOpacity, "opacity", this);
    fade->setDuration(200);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->setEndValue(target);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void QuickAddView::fitEditor()
{
    // Plain-text documents measure their height in lines, wrapped lines
    // included.
    const int lines = std::clamp(int(m_editor->document()->size().height()), 1, kMaxLines);
    // Three lines at a spacing of 22 pixels give 3 * 22 + 4 = 70. From kMaxLines on the height
    // stays the same and the text scrolls.
    const int height = lines * m_editor->fontMetrics().lineSpacing() + 4;
    // The line count alone isn't enough: m_shownLines starts at 1, so on the first call only the
    // height comparison shows that the field still has to be sized.
    if (lines == m_shownLines && m_editor->height() == height) return;
    m_shownLines = lines;
    m_editor->setFixedHeight(height);
    // The caret's line stays in view once the field is at its tallest.
    m_editor->ensureCursorVisible();
    Q_EMIT heightChanged();
}

bool QuickAddView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps a used key from the editor, which would otherwise add its own line
        // break on Return.
        if (m_controller.handleKey(key->key(), key->modifiers())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QuickAddView::mousePressEvent(QMouseEvent* event)
{
    // The panel moves by dragging its background; a click leaves it as it is.
    if (m_move.press(*event)) return;
    QWidget::mousePressEvent(event);
}

void QuickAddView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_move.move(*event)) return;
    QWidget::mouseMoveEvent(event);
}

void QuickAddView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_move.release(*event)) return;
    QWidget::mouseReleaseEvent(event);
}

void QuickAddView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The clip holds the ground, paper and shine inside the rounded outline.
    painter.setClipPath(outline);
    // The glass ground is opaque on X11 (no blur behind windows).
    painter.fillRect(rect(), QColor(246, 246, 246));
    QColor paper = paletteColor(0);
    // At 0.86 the paper colour lets 14 % of the grey ground through.
    paper.setAlphaF(0.86f);
    painter.fillRect(rect(), paper);
    // The highlight runs from about 35 % white (89 of 255) at the top to nothing at half height.
    QLinearGradient shine(0, 0, 0, height() / 2.0);
    shine.setColorAt(0, QColor(255, 255, 255, 89));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(0, 0, width(), height() / 2.0), shine);
    // The border is drawn unclipped, so the clip can't roughen its smoothed outer edge.
    painter.setClipping(false);
    QColor border(Qt::white);
    border.setAlphaF(0.7f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 pixel wide straddles its path, so moving the path in by 0.5 keeps the whole stroke
    // inside the widget. The radius shrinks by the same 0.5 to stay parallel to the outline.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5, kCornerRadius - 0.5);
}
