/*
 * Draws round checkboxes over the circle characters that begin checklist lines, and hides those
 * characters with transparent extra selections, so the text itself stays as it is. A sorted list
 * of marker positions follows each document change, and binary searches in it find the markers
 * near the view. Layout updates, scrolling and resizing refresh the hidden range. Painting a view
 * goes in two steps, first measuring the boxes in the clip and then drawing them; a box whose
 * circle is not hidden yet queues another refresh. A separate path draws a whole document without
 * using the view's lists.
 */
#include "editor/widgets/ChecklistLayoutManager.h"

#include "editor/widgets/RichTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <limits>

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

// The first scan runs here because the document may already hold text, for which no change signal
// will come.
ChecklistLayoutManager::ChecklistLayoutManager(QTextEdit* view)
    : QObject(view), m_view(view), m_viewport(view->viewport())
{
    QTextDocument* document = view->document();
    connect(
        document, &QTextDocument::contentsChange, this, &ChecklistLayoutManager::onContentsChange);
    // The layout reports each change once it has laid it out: what is near
    // the view is known then, and the view has not painted it yet.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this,
        &ChecklistLayoutManager::hideCirclesNearView);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &ChecklistLayoutManager::hideCirclesNearView);
    // Resizes are seen through the viewport's events, as its height decides how far circles are
    // hidden.
    m_viewport->installEventFilter(this);
    rescan(0, document->characterCount());
    hideCirclesNearView();
}

ChecklistState ChecklistLayoutManager::markerState(const QTextBlock& block)
{
    return markerState(block, block.position());
}

// `position` must be the block's own start; callers that already know it pass it in. A length of 1
// is the block separator alone, so there is no marker to read. A circle counts only when the
// document also accepts the position as a marker line's start, so one typed in other text stays a
// plain character.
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

// Centres the box on the first character of the block's first line, in document coordinates. With
// that character from x 0 to 10, a line at y 0 of height 20 and the block at (4, 30), the box
// starts at (2, 33). An empty rectangle means the block has no laid out line yet, and callers skip
// it.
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

    // An inner shadow: the ring is moved down by one, so the clip cuts off its lower edge and the
    // upper edge stays visible inside the well.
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
    // The stroke is turned into a shape so that it can be filled with a gradient. Widening the
    // square by half the stroke's width puts the rim just outside the well, clear at the top and
    // white towards the bottom.
    const QPainterPath rim = stroker.createStroke(oval(square.adjusted(-0.5, -0.5, 0.5, 0.5)));
    fillWithGradient(painter, rim, white(0), white(dark ? 0.30 : 0.85));
    painter.restore();
}

void ChecklistLayoutManager::drawCheckedBox(
    QPainter& painter, const QRectF& square, Appearance appearance)
{
    const bool dark = isDarkAppearance(appearance);
    // The empty well goes first; the disc is one unit smaller on each side, so the well's edge and
    // rim still show around it.
    drawUncheckedBox(painter, square, appearance);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = square.adjusted(1, 1, -1, -1);
    const double w = disc.width();
    const double h = disc.height();

    // Shadow of black 0.35, one point below, softened over 1.5 pt.
    painter.setPen(Qt::NoPen);
    const QRectF shadow = disc.translated(0, 1);
    // Three ellipses at a third of the alpha each stand in for a blur: where all three overlap
    // they add up to about 0.31, while the outermost ring has only about 0.12.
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

    // The points are fractions of the disc, so the tick scales with it. In a disc of 12 it runs
    // from (3.36, 6.24) by (5.28, 8.16) to (8.76, 3.96).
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

// Visits every block of the document and reads the markers afresh, so it also works for a document
// that has no view.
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
    // The circles are hidden for this one drawing through the paint context, which leaves the
    // document's formats alone.
    for (const Marker& marker : markers(document)) {
        QTextCursor cursor(&document);
        cursor.setPosition(marker.position);
        cursor.setPosition(marker.position + 1, QTextCursor::KeepAnchor);
        context.selections.append({ cursor, hidden });
    }
    document.documentLayout()->draw(&painter, context);
    // The boxes come after the text so that nothing the layout draws covers them.
    drawCheckboxes(painter, document, clip, appearance);
}

bool ChecklistLayoutManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_viewport) hideCirclesNearView();
    // The event is only observed: it goes on to the viewport as usual.
    return QObject::eventFilter(watched, event);
}

// Keeps the marker list in step with an edit. Markers before the change stay, those in the removed
// span go, and the rest move by the difference in length. With markers at 0, 10 and 20, removing 8
// characters at 5 and adding 3 drops the one at 10 and moves 20 to 15. The blocks touched are then
// scanned again, since an edit can make or break a marker.
void ChecklistLayoutManager::onContentsChange(int position, int removed, int added)
{
    // The pending range holds positions from before the edit, which no longer point at the same
    // markers.
    m_mustHideFrom = m_mustHideTo = -1;
    const auto gone = std::lower_bound(m_markers.begin(), m_markers.end(), position);
    const auto kept = std::lower_bound(gone, m_markers.end(), position + removed);
    for (auto it = m_markers.erase(gone, kept); it != m_markers.end(); ++it)
        *it += added - removed;

    const QTextDocument* document = m_view->document();
    const QTextBlock first = document->findBlock(position);
    // Qt counts the document's last separator into a change at its end.
    QTextBlock last
        = document->findBlock(std::min(position + added, document->characterCount() - 1));
    if (last.next().isValid()) last = last.next();
    if (!first.isValid() || !last.isValid()) {
        rescan(0, document->characterCount());
        return;
    }
    // Whole blocks are scanned, and the scan replaces the list's entries for them, so a marker
    // moved above is not entered twice.
    rescan(first.position(), last.position() + last.length());
}

// Replaces the list's entries for the blocks from the one holding `from` up to `to`. The list must
// stay sorted and free of duplicates, as the binary searches here rely on it.
void ChecklistLayoutManager::rescan(int from, int to)
{
    const QTextDocument* document = m_view->document();
    QList<int> found;
    QTextBlock block = document->findBlock(from);
    // Positions are counted along: asking a block for its own walks Qt's tree.
    int position = block.isValid() ? block.position() : 0;
    const int start = position;
    for (; block.isValid() && position < to; position += block.length(), block = block.next()) {
        if (markerState(block, position) != ChecklistState::None) found.append(position);
    }
    const auto first = std::lower_bound(m_markers.begin(), m_markers.end(), start);
    // When the scan ran past the last block, everything behind the start is dropped too, which
    // clears entries beyond the document's end.
    const auto last
        = block.isValid() ? std::lower_bound(first, m_markers.end(), position) : m_markers.end();
    const qsizetype at = first - m_markers.begin();
    m_markers.erase(first, last);
    // Makes room in one step, so the entries behind move once however many markers a large paste
    // brings. The new positions all lie between the neighbours left in place, which keeps the
    // order.
    m_markers.insert(at, found.size(), 0);
    std::copy(found.cbegin(), found.cend(), m_markers.begin() + at);
}

// Brings the view's extra selections in line with the markers near the view. Needs the marker list
// to match the document, as each position is looked up in it.
void ChecklistLayoutManager::hideCirclesNearView()
{
    // An update signal that arrives while this runs would lead straight back here; the nested call
    // returns at once.
    if (m_hiding) return;
    // Changing the extra selections asks for a paint: never from inside one
    // (the layout may report lines it lays out while the view paints them).
    if (m_viewport->paintingActive()) {
        hideCirclesNearViewLater();
        return;
    }
    const QScopedValueRollback hiding(m_hiding, true);
    const QTextDocument* document = m_view->document();
    const double height = m_viewport->height();
    // The band reaches one view height above and below what is visible. Scrolled to 1000 with a
    // height of 600, it runs from 400 to 2200, so short scrolls find their circles already hidden.
    const double top = m_view->verticalScrollBar()->value() - height;
    const double bottom = top + 3 * height;
    // Where a marker's line is, from the layout Qt has already made; a line
    // it has not laid out yet counts as below the view.
    const auto lineTop = [document](int position) {
        // Taking lines without a layout as infinitely low keeps the tops in ascending order, which
        // both searches below depend on.
        const QTextLayout* layout = document->findBlock(position).layout();
        return layout && layout->lineCount() > 0 ? layout->position().y()
                                                 : std::numeric_limits<double>::infinity();
    };
    auto first = std::partition_point(m_markers.cbegin(), m_markers.cend(),
        [&](int position) { return lineTop(position) + kBoxSize < top; });
    auto last = std::partition_point(
        first, m_markers.cend(), [&](int position) { return lineTop(position) <= bottom; });
    // Widens the range to the markers that painting found still showing. The range stays unbroken,
    // so the markers in between are hidden with them, and the request is then spent.
    if (m_mustHideFrom >= 0) {
        first = std::min(
            first, std::lower_bound(m_markers.cbegin(), m_markers.cend(), m_mustHideFrom));
        last = std::max(last, std::upper_bound(m_markers.cbegin(), m_markers.cend(), m_mustHideTo));
        m_mustHideFrom = m_mustHideTo = -1;
    }

    const auto hides = [](const QTextEdit::ExtraSelection& selection, int position) {
        return selection.cursor.hasSelection() && selection.cursor.selectionStart() == position
            && selection.cursor.selectionEnd() == position + 1;
    };
    // Setting the selections asks for a paint, so an unchanged range stops here. The cursors move
    // along with edits, so they are compared by where they stand now; one whose circle was deleted
    // has no selection left and counts as a difference.
    if (std::equal(m_hidden.cbegin(), m_hidden.cend(), first, last, hides)) return;
    QTextCharFormat hidden;
    hidden.setForeground(Qt::transparent);
    m_hidden.clear();
    for (auto it = first; it != last; ++it) {
        QTextCursor cursor(m_view->document());
        cursor.setPosition(*it);
        cursor.setPosition(*it + 1, QTextCursor::KeepAnchor);
        m_hidden.append({ cursor, hidden });
    }
    // This replaces the view's whole list of extra selections, including any set elsewhere.
    m_view->setExtraSelections(m_hidden);
}

// Queues one refresh for a later event-loop turn, however many are asked for before it runs. The
// flag is cleared before the refresh, so that one which still meets a paint can queue itself
// again. With `this` as the context, the call is dropped if the object is gone by then.
void ChecklistLayoutManager::hideCirclesNearViewLater()
{
    if (m_hideQueued) return;
    m_hideQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_hideQueued = false;
            hideCirclesNearView();
        },
        Qt::QueuedConnection);
}

// Measures the boxes that meet `clip`, given in document coordinates, and notes the markers among
// them whose circles are not hidden yet. It changes no selections itself, so it can be called
// during a paint.
QList<ChecklistLayoutManager::Box> ChecklistLayoutManager::viewCheckboxes(const QRectF& clip)
{
    const QTextDocument* document = m_view->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    // The text's draw lays out as far as the clip; measured before it, so
    // the same is done here.
    layout->hitTest(QPointF(0, clip.bottom()), Qt::FuzzyHit);
    // The boxes are in document order, so top to bottom: start at the block
    // before the one a box's height above the clip (a box may stand out of
    // its line), and stop below the clip before measuring any glyph.
    QTextBlock top = document->findBlock(
        std::max(0, layout->hitTest(QPointF(0, clip.top() - kBoxSize), Qt::FuzzyHit)));
    if (top.isValid() && top.previous().isValid()) top = top.previous();
    const int from = top.isValid() ? top.position() : 0;
    // The hidden circles are an unbroken run in document order, so its two ends are enough to test
    // a marker. With none hidden both are -1, and each marker found counts as still showing.
    const int firstHidden = m_hidden.isEmpty() ? -1 : m_hidden.first().cursor.selectionStart();
    const int lastHidden = m_hidden.isEmpty() ? -1 : m_hidden.last().cursor.selectionStart();
    QList<Box> boxes;
    for (auto it = std::lower_bound(m_markers.cbegin(), m_markers.cend(), from);
         it != m_markers.cend(); ++it) {
        const QTextBlock block = document->findBlock(*it);
        const QTextLayout* blockLayout = block.layout();
        if (blockLayout && blockLayout->position().y() > clip.bottom() + kBoxSize) break;
        const ChecklistState state = markerState(block);
        if (state == ChecklistState::None) continue;
        const QRectF square = checkboxRect(block);
        if (square.top() > clip.bottom()) break;
        if (square.isEmpty() || !square.intersects(clip)) continue;
        // Gathers the showing circles into one range, with -1 for none: markers at 40 and then 75
        // give 40 to 75. The queued refresh widens its own range by this, which covers a marker
        // its search by line tops left out.
        if (*it < firstHidden || *it > lastHidden) {
            m_mustHideFrom = m_mustHideFrom < 0 ? *it : std::min(m_mustHideFrom, *it);
            m_mustHideTo = std::max(m_mustHideTo, *it);
            hideCirclesNearViewLater();
        }
        boxes.append({ square, state });
    }
    return boxes;
}

// Works from squares already measured, so it asks nothing of the layout; the painter must use the
// document coordinates they were measured in.
void ChecklistLayoutManager::drawBoxes(
    QPainter& painter, const QList<Box>& boxes, Appearance appearance)
{
    for (const Box& box : boxes) {
        if (box.state == ChecklistState::Ticked)
            drawCheckedBox(painter, box.square, appearance);
        else
            drawUncheckedBox(painter, box.square, appearance);
    }
}
