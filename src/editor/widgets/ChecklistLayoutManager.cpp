#include "editor/widgets/ChecklistLayoutManager.h"

#include "editor/widgets/RichTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr double kBoxSize = 14.0;

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor grey(double brightness)
{
    return QColor::fromRgbF(float(brightness), float(brightness), float(brightness), 1);
}

// A vertical gradient over `shape`: `top` at its top edge, `bottom` at its
// bottom edge (y grows downward here).
void fillWithGradient(
    QPainter& painter, const QPainterPath& shape, const QColor& top, const QColor& bottom)
{
    const QRectF bounds = shape.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillPath(shape, gradient);
}

QPainterPath oval(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

} // namespace

ChecklistLayoutManager::ChecklistLayoutManager(QTextEdit* view) : QObject(view), m_view(view)
{
    connect(view->document(), &QTextDocument::contentsChange, this,
        &ChecklistLayoutManager::onContentsChange);
    rescan(0, view->document()->characterCount());
}

ChecklistState ChecklistLayoutManager::markerState(const QTextBlock& block)
{
    return markerState(block, block.position());
}

ChecklistState ChecklistLayoutManager::markerState(const QTextBlock& block, int position)
{
    if (block.length() <= 1) return ChecklistState::None;
    const QChar first = block.document()->characterAt(position);
    ChecklistState state = ChecklistState::None;
    if (first == QChar(0x25CB))
        state = ChecklistState::Open;
    else if (first == QChar(0x25CF))
        state = ChecklistState::Ticked;
    if (state == ChecklistState::None || !RichTextDocument::isMarkerLineStart(block, position))
        return ChecklistState::None;
    return state;
}

QList<ChecklistLayoutManager::Marker> ChecklistLayoutManager::markers(const QTextDocument& document)
{
    QList<Marker> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const ChecklistState state = markerState(block);
        if (state != ChecklistState::None) result.append({ block.position(), state });
    }
    return result;
}

QRectF ChecklistLayoutManager::checkboxRect(const QTextBlock& block)
{
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return {};
    const QTextLine line = layout->lineAt(0);
    const double middleX = (line.cursorToX(0) + line.cursorToX(1)) / 2;
    const double middleY = line.y() + line.height() / 2;
    const QPointF origin = layout->position();
    return { origin.x() + middleX - kBoxSize / 2, origin.y() + middleY - kBoxSize / 2, kBoxSize,
        kBoxSize };
}

void ChecklistLayoutManager::drawUncheckedBox(
    QPainter& painter, const QRectF& square, Appearance appearance)
{
    const bool dark = isDarkAppearance(appearance);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath well = oval(square);
    fillWithGradient(painter, well, black(dark ? 0.50 : 0.20), black(dark ? 0.22 : 0.05));

    painter.save();
    painter.setClipPath(well);
    painter.setPen(QPen(black(dark ? 0.55 : 0.22), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square.translated(0, 1).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();

    QPainterPathStroker stroker;
    stroker.setWidth(1);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(10);
    const QPainterPath rim = stroker.createStroke(oval(square.adjusted(-0.5, -0.5, 0.5, 0.5)));
    fillWithGradient(painter, rim, white(0), white(dark ? 0.30 : 0.85));
    painter.restore();
}

void ChecklistLayoutManager::drawCheckedBox(
    QPainter& painter, const QRectF& square, Appearance appearance)
{
    const bool dark = isDarkAppearance(appearance);
    drawUncheckedBox(painter, square, appearance);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = square.adjusted(1, 1, -1, -1);
    const double w = disc.width();
    const double h = disc.height();

    // Shadow of black 0.35, one point below, softened over 1.5 pt.
    painter.setPen(Qt::NoPen);
    const QRectF shadow = disc.translated(0, 1);
    for (double spread : { 1.5, 1.0, 0.5 }) {
        painter.setBrush(black(0.35 / 3));
        painter.drawEllipse(shadow.adjusted(-spread, -spread, spread, spread));
    }
    painter.setBrush(grey(0.25));
    painter.drawEllipse(disc);

    fillWithGradient(painter, oval(disc), grey(dark ? 0.98 : 0.42), grey(dark ? 0.72 : 0.18));
    fillWithGradient(painter,
        oval({ disc.left() + 0.18 * w, disc.top() + 0.08 * h, 0.64 * w, 0.42 * h }), white(0.55),
        white(0));

    QPainterPath tick;
    tick.moveTo(disc.left() + 0.28 * w, disc.top() + 0.52 * h);
    tick.lineTo(disc.left() + 0.44 * w, disc.top() + 0.68 * h);
    tick.lineTo(disc.left() + 0.73 * w, disc.top() + 0.33 * h);
    QPen pen(dark ? grey(0.18) : QColor(Qt::white), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.restore();
}

void ChecklistLayoutManager::drawCheckboxes(
    QPainter& painter, const QTextDocument& document, const QRectF& clip, Appearance appearance)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const ChecklistState state = markerState(block);
        if (state == ChecklistState::None) continue;
        const QRectF square = checkboxRect(block);
        if (square.isEmpty() || !square.intersects(clip)) continue;
        if (state == ChecklistState::Ticked)
            drawCheckedBox(painter, square, appearance);
        else
            drawUncheckedBox(painter, square, appearance);
    }
}

void ChecklistLayoutManager::draw(
    QPainter& painter, QTextDocument& document, const QRectF& clip, Appearance appearance)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    QTextCharFormat hidden;
    hidden.setForeground(Qt::transparent);
    for (const Marker& marker : markers(document)) {
        QTextCursor cursor(&document);
        cursor.setPosition(marker.position);
        cursor.setPosition(marker.position + 1, QTextCursor::KeepAnchor);
        context.selections.append({ cursor, hidden });
    }
    document.documentLayout()->draw(&painter, context);
    drawCheckboxes(painter, document, clip, appearance);
}

void ChecklistLayoutManager::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    const QTextDocument* document = m_view->document();
    const QTextBlock first = document->findBlock(position);
    QTextBlock last = document->findBlock(position + added);
    if (last.next().isValid()) last = last.next();
    if (!first.isValid() || !last.isValid()) {
        rescan(0, document->characterCount());
        return;
    }
    rescan(first.position(), last.position() + last.length());
}

void ChecklistLayoutManager::releaseHidden()
{
    m_hidden.clear();
    m_view->setExtraSelections(m_hidden);
}

void ChecklistLayoutManager::findAllAgain()
{
    rescan(0, m_view->document()->characterCount());
}

void ChecklistLayoutManager::rescan(int from, int to)
{
    QTextDocument* document = m_view->document();
    QList<int> found;
    QTextBlock block = document->findBlock(from);
    // Positions are counted along: asking a block for its own walks Qt's tree.
    for (int position = block.isValid() ? block.position() : 0; block.isValid() && position < to;
         position += block.length(), block = block.next()) {
        if (markerState(block, position) != ChecklistState::None) found.append(position);
    }
    // What the range held before (and circles whose character is gone).
    QList<int> held;
    bool lost = false;
    for (const QTextEdit::ExtraSelection& selection : std::as_const(m_hidden)) {
        const int at = selection.cursor.selectionStart();
        lost = lost || !selection.cursor.hasSelection();
        if (selection.cursor.hasSelection() && at >= from && at < to) held.append(at);
    }
    if (!lost && held == found) return;

    m_hidden.removeIf([from, to](const QTextEdit::ExtraSelection& selection) {
        const int at = selection.cursor.selectionStart();
        return !selection.cursor.hasSelection() || (at >= from && at < to);
    });
    QTextCharFormat hidden;
    hidden.setForeground(Qt::transparent);
    const auto at = std::lower_bound(m_hidden.begin(), m_hidden.end(), from,
        [](const QTextEdit::ExtraSelection& selection, int position) {
            return selection.cursor.selectionStart() < position;
        });
    qsizetype index = at - m_hidden.begin();
    for (const int position : found) {
        QTextCursor cursor(document);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        m_hidden.insert(index++, { cursor, hidden });
    }
    m_view->setExtraSelections(m_hidden);
}

void ChecklistLayoutManager::drawViewCheckboxes(
    QPainter& painter, const QRectF& clip, Appearance appearance) const
{
    const QTextDocument* document = m_view->document();
    // The boxes are in document order, so top to bottom: start at the block
    // before the one a box's height above the clip (a box may stand out of
    // its line), and stop below the clip before measuring any glyph.
    QTextBlock top = document->findBlock(std::max(
        0, document->documentLayout()->hitTest(QPointF(0, clip.top() - kBoxSize), Qt::FuzzyHit)));
    if (top.isValid() && top.previous().isValid()) top = top.previous();
    const int from = top.isValid() ? top.position() : 0;
    const auto first = std::lower_bound(m_hidden.cbegin(), m_hidden.cend(), from,
        [](const QTextEdit::ExtraSelection& selection, int position) {
            return selection.cursor.selectionStart() < position;
        });
    for (auto it = first; it != m_hidden.cend(); ++it) {
        const QTextBlock block = document->findBlock(it->cursor.selectionStart());
        const QTextLayout* layout = block.layout();
        if (layout && layout->position().y() > clip.bottom() + kBoxSize) break;
        const ChecklistState state = markerState(block);
        if (state == ChecklistState::None) continue;
        const QRectF square = checkboxRect(block);
        if (square.top() > clip.bottom()) break;
        if (square.isEmpty() || !square.intersects(clip)) continue;
        if (state == ChecklistState::Ticked)
            drawCheckedBox(painter, square, appearance);
        else
            drawUncheckedBox(painter, square, appearance);
    }
}
