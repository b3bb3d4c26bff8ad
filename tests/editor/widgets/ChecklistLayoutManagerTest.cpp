/*
 * Tests how circle characters at line starts are found, hidden and covered by painted check boxes.
 * Some tests run the static functions on a bare QTextDocument filled through RichTextDocument, or
 * read painted pixels back from images at four pixels a point. Others use a ChecklistTextView and
 * find its layout manager among its child objects: the view hides circles with transparent extra
 * selections, and the manager's stored marker positions must equal a fresh scan by markers() after
 * edits and undo. Box squares are in document coordinates, so a scrolled view has to take off its
 * scroll offset.
 */
#include "editor/widgets/ChecklistLayoutManager.h"

#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/RichTextDocument.h"
#include "richtext/TextStyles.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Marker = ChecklistLayoutManager::Marker;

// Paints one box over the whole 14 point square, which at the scale of 4 fills the 56 pixels of
// the image.
QImage boxImage(bool ticked, Appearance appearance, const QColor& paper)
{
    // Four pixels a point, so the tick and the gradients are resolvable.
    QImage image(56, 56, QImage::Format_ARGB32);
    // A new QImage has undefined content, so it is filled first. The paper colour also shows
    // through wherever the box does not cover it.
    image.fill(paper);
    QPainter painter(&image);
    painter.scale(4, 4);
    const QRectF square(0, 0, 14, 14);
    if (ticked)
        ChecklistLayoutManager::drawCheckedBox(painter, square, appearance);
    else
        ChecklistLayoutManager::drawUncheckedBox(painter, square, appearance);
    return image;
}

// Qt 6.4 compares two empty lists with a null memcmp: compare copies.
std::vector<int> asVector(const QList<int>& list)
{
    return { list.begin(), list.end() };
}

// Takes a place in points and reads the pixel there, on a scale from 0 for black to 255 for white:
// (7, 10) is pixel (28, 40). It fits images painted at a scale of 4.
int brightness(const QImage& image, double x, double y)
{
    return qGray(image.pixel(int(x * 4), int(y * 4)));
}

} // namespace

TEST(ChecklistLayoutManager, MarkersOnlyAtLineStarts)
{
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.load(
        RichText(QStringLiteral("\u25CB a\nb \u25CB c\n\u2610 d\r\u25CF e\u2029\u25CB f\n\u25CB"),
            plainAttributes()));
    // The circle at 6 stands inside a line and the box character at 10 is not one of the circles,
    // so neither counts. A carriage return starts a new line, which makes 14 a marker, but the
    // paragraph separator at 17 does not, so the circle at 18 is left out. The last circle, at 22,
    // counts without a space after it.
    const QList<Marker> expected { { 0, ChecklistState::Open }, { 14, ChecklistState::Ticked },
        { 22, ChecklistState::Open } };
    EXPECT_EQ(ChecklistLayoutManager::markers(document), expected);
}

TEST(ChecklistLayoutManager, EditorHidesTheCircleGlyphs)
{
    ChecklistTextView view;
    view.resize(300, 200);
    view.richText().load(RichText(QStringLiteral("\u25CB a\nplain\n\u25CF b"), plainAttributes()));
    view.show();
    QCoreApplication::processEvents();
    QList<int> hidden;
    for (const QTextEdit::ExtraSelection& selection : view.extraSelections()) {
        // The selection covers the circle alone, not the space after it.
        EXPECT_EQ(selection.cursor.selectedText().size(), 1);
        // An alpha of 0 makes the glyph invisible while the character stays in the text and keeps
        // its width.
        EXPECT_EQ(selection.format.foreground().color().alpha(), 0);
        hidden.append(selection.cursor.selectionStart());
    }
    EXPECT_EQ(hidden, (QList<int> { 0, 10 }));

    // Joining the ticked item onto the line above makes it plain text.
    QTextCursor cursor(view.document());
    // Position 10 is the start of the ticked line, so the deletion removes the break before it.
    // The selections are checked without handling events in between: they have to follow the edit
    // at once.
    cursor.setPosition(10);
    cursor.deletePreviousChar();
    EXPECT_EQ(view.extraSelections().size(), 1);
}

// The markers are plain positions moved along by each change, not cursors:
// after every kind of edit they are where a fresh look finds them.
TEST(ChecklistLayoutManager, MarkerPositionsFollowEdits)
{
    ChecklistTextView view;
    view.richText().load(RichText(
        QStringLiteral("\u25CB one\ntext\n\u25CF two\n\u25CB three\nend"), plainAttributes()));
    // The view exposes its manager just as a child object, so the lookup can fail; the check for
    // null has to come before the first use.
    const ChecklistLayoutManager* manager = view.findChild<ChecklistLayoutManager*>();
    ASSERT_NE(manager, nullptr);
    // Scans the document anew, as the yardstick for the positions that the manager carries along.
    const auto expected = [&view] {
        QList<int> positions;
        for (const Marker& marker : ChecklistLayoutManager::markers(*view.document()))
            positions.append(marker.position);
        return positions;
    };
    ASSERT_EQ(manager->markerPositions(), (QList<int> { 0, 11, 17 }));

    // The steps build on each other: a position counts in the text left by the steps before it.
    // Typing "ab" pushes the first circle off its line start, so the markers go from 0, 11, 17 to
    // 13, 19, and deleting it brings the first one back. A negative count of removed characters
    // means up to the end.
    struct Step {
        const char* what;
        int position;
        int removed;
        QString inserted;
    } steps[] = {
        { "typing before the first circle", 0, 0, QStringLiteral("ab") },
        { "deleting what was typed", 0, 2, {} },
        { "typing inside a line moves the circles below", 3, 0, QStringLiteral("xyz") },
        { "a new line that starts with a circle", 7, 0, QStringLiteral("\n\u25CB new") },
        { "joining a checklist line onto the one above", 13, 1, {} },
        { "ticking a circle", 14, 1, QStringLiteral("\u25CF") },
        { "removing a circle", 0, 1, {} },
        { "replacing lines with more checklist lines", 5, 12,
            QStringLiteral("\n\u25CB a\n\u25CB b\n\u25CF c\n") },
        { "deleting everything", 0, -1, {} },
        { "typing a checklist line into the empty note", 0, 0, QStringLiteral("\u25CB again") },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QTextCursor cursor(view.document());
        cursor.setPosition(step.position);
        // Moves the cursor but keeps the anchor, so the characters to be removed are selected.
        // characterCount() includes the final block separator, which no cursor can stand behind,
        // hence the 1 taken off.
        cursor.setPosition(
            step.removed < 0 ? view.document()->characterCount() - 1 : step.position + step.removed,
            QTextCursor::KeepAnchor);
        // Replaces the selection, so one call serves for typing, deleting with an empty string,
        // and replacing.
        cursor.insertText(step.inserted);
        // Compared right after the change, with no event handled and nothing painted in between.
        EXPECT_EQ(asVector(manager->markerPositions()), asVector(expected()));
    }
    EXPECT_EQ(manager->markerPositions(), (QList<int> { 0 }));
    // Undo changes the text without going through the cursor used above, and the stored positions
    // have to follow that as well.
    view.document()->undo();
    EXPECT_EQ(asVector(manager->markerPositions()), asVector(expected()));
    view.document()->undo();
    view.document()->undo();
    EXPECT_EQ(asVector(manager->markerPositions()), asVector(expected()));
}

TEST(ChecklistLayoutManager, ChecklistItemsGetSixPointsBelowTheirLastLine)
{
    // Measures the space between the text of the first line and the top of the second: the
    // distance of the two block tops less the height of the first block's text.
    const auto gapAfterFirst = [](const QString& text) {
        QTextDocument document;
        RichTextDocument bridge(&document);
        bridge.load(RichText(text, plainAttributes()));
        // The lines are laid out to this width; it is far wider than the texts, so the first
        // paragraph does not wrap.
        document.setTextWidth(400);
        QAbstractTextDocumentLayout* layout = document.documentLayout();
        const QTextBlock first = document.begin();
        return layout->blockBoundingRect(first.next()).top()
            - layout->blockBoundingRect(first).top() - first.layout()->boundingRect().height();
    };
    // The gap between two plain lines is taken off below, so spacing that all lines share cancels
    // out and the extra space of the list item is left.
    const double plain = gapAfterFirst(QStringLiteral("x\ny"));
    EXPECT_DOUBLE_EQ(gapAfterFirst(QStringLiteral("\u25CB x\ny")) - plain, 6.0);
    // A bullet item gets no extra space; the six points belong to check boxes.
    EXPECT_DOUBLE_EQ(gapAfterFirst(QStringLiteral("\u2022 x\ny")) - plain, 0.0);
}

TEST(ChecklistLayoutManager, BoxIsCentredOnTheGlyph)
{
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.load(RichText(QStringLiteral("\u25CB item"), plainAttributes()));
    document.setTextWidth(300);
    // The size is not used. Asking for it makes Qt finish the layout, so that the block has a line
    // to measure.
    document.documentLayout()->documentSize();
    const QTextBlock block = document.begin();
    const QRectF square = ChecklistLayoutManager::checkboxRect(block);
    EXPECT_EQ(square.size(), QSizeF(14, 14));
    const QTextLine line = block.layout()->lineAt(0);
    // The circle is the first character, so it lies between the cursor positions 0 and 1. Line
    // coordinates are relative to the block's layout, whose position is added to get document
    // coordinates like those of the box.
    const double glyphMiddle
        = block.layout()->position().x() + (line.cursorToX(0) + line.cursorToX(1)) / 2;
    EXPECT_DOUBLE_EQ(square.center().x(), glyphMiddle);
    EXPECT_DOUBLE_EQ(
        square.center().y(), block.layout()->position().y() + line.y() + line.height() / 2);
}

TEST(ChecklistLayoutManager, BoxesFollowTheAppearance)
{
    // Open boxes: a faint well on light paper, a deep one on dark paper.
    const QImage lightOpen = boxImage(false, Appearance::Light, Qt::white);
    // The middle of the box must be darker than white paper, at 255, but not by much.
    EXPECT_GT(brightness(lightOpen, 7, 7), 200);
    EXPECT_LT(brightness(lightOpen, 7, 7), 250);
    const QImage darkOpen = boxImage(false, Appearance::Dark, QColor(60, 60, 60));
    // The paper has a brightness of 60, so a value under 50 shows that the well is darker than
    // what surrounds it.
    EXPECT_LT(brightness(darkOpen, 7, 7), 50);

    // Ticked: a dark disc with a white tick on light paper ...
    const QImage lightTicked = boxImage(true, Appearance::Light, Qt::white);
    // A place on the disc below the tick.
    EXPECT_LT(brightness(lightTicked, 7, 10), 110);
    // The tick is given in fractions of a 12 point disc that lies 1 point inside the 14 point
    // square. This gives (6.28, 9.16), which brightness() reads at pixel (25, 36). A change to the
    // tick's shape or to the inset has to be carried over here and to the card test below.
    const double tickX = 1 + 0.44 * 12;
    const double tickY = 1 + 0.68 * 12;
    EXPECT_GT(brightness(lightTicked, tickX, tickY), 200);
    // ... a light disc with a dark tick on dark paper.
    const QImage darkTicked = boxImage(true, Appearance::Dark, QColor(60, 60, 60));
    EXPECT_GT(brightness(darkTicked, 7, 10), 170);
    EXPECT_LT(brightness(darkTicked, tickX, tickY), 110);
    // Nothing is drawn outside the square but the shadow's blur.
    EXPECT_EQ(lightOpen.pixelColor(0, 0), QColor(Qt::white));
}

TEST(ChecklistLayoutManager, CardDrawingReplacesMarkersWithBoxes)
{
    // Renders a text the way a card does, 200 by 40 points on 800 by 160 pixels. The scale is in
    // the painter, so the layout and the box square stay in points.
    const auto render = [](const QString& text, QRectF* box = nullptr) {
        QTextDocument document;
        RichTextDocument bridge(&document);
        bridge.load(RichText(text, plainAttributes()));
        document.setTextWidth(200);
        QImage image(800, 160, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(4, 4);
        ChecklistLayoutManager::draw(painter, document, QRectF(0, 0, 200, 40), Appearance::Light);
        // Read after drawing, when the document has been laid out.
        if (box) *box = ChecklistLayoutManager::checkboxRect(document.begin());
        return image;
    };
    QRectF box;
    const QImage ticked = render(QStringLiteral("\u25CF done"), &box);
    // An empty square would make the places computed from it meaningless.
    ASSERT_FALSE(box.isEmpty());
    // The white tick of a ticked box on light paper, where a glyph would be dark.
    const QPointF tick(box.left() + 1 + 0.44 * 12, box.top() + 1 + 0.68 * 12);
    // The square is in points and the image has four pixels to each, so the place is multiplied by
    // 4 before it is rounded.
    EXPECT_GT(qGray(ticked.pixel((tick * 4).toPoint())), 180);
    EXPECT_LT(
        qGray(ticked.pixel((QPointF(box.center().x(), box.top() + 11.5) * 4).toPoint())), 110);
    // Text without markers is drawn exactly as Qt draws it.
    const QImage text = render(QStringLiteral("just text"));
    // The reference repeats the width, the paper and the scale of render(), since the images are
    // compared pixel by pixel and a difference in one of them would show up as a failure.
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.load(RichText(QStringLiteral("just text"), plainAttributes()));
    document.setTextWidth(200);
    QImage reference(800, 160, QImage::Format_ARGB32);
    reference.fill(Qt::white);
    QPainter painter(&reference);
    painter.scale(4, 4);
    document.documentLayout()->draw(&painter, {});
    // Finishes the painting before the image is compared.
    painter.end();
    EXPECT_EQ(text, reference);
}

TEST(ChecklistLayoutManager, ScrolledViewDrawsTheBoxesItShows)
{
    ChecklistTextView view;
    view.resize(200, 200);
    QString text;
    // Three lines in four get a box. The plain ones make sure that the boxes are not simply drawn
    // on each line.
    for (int i = 0; i < 300; ++i)
        text += i % 4 == 3 ? QStringLiteral("plain %1\n").arg(i)
                           : QStringLiteral("\u25CB %1\n").arg(i);
    view.richText().load(RichText(text, plainAttributes()));
    view.show();
    QCoreApplication::processEvents();
    QScrollBar* scroll = view.verticalScrollBar();
    // Without room to scroll, both offsets below would say nothing about a scrolled view.
    ASSERT_GT(scroll->maximum(), 0);
    for (const int offset : { scroll->maximum() / 2 + 5, scroll->maximum() }) {
        SCOPED_TRACE(offset);
        scroll->setValue(offset);
        const QImage shot = view.viewport()->grab().toImage();
        const QRect visible = view.viewport()->rect();
        int seen = 0;
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
            // A line without a marker has no box to look for, so its state is checked before the
            // square is asked for.
            if (ChecklistLayoutManager::markerState(block) == ChecklistState::None) continue;
            // The square is in document coordinates; taking off the scroll offset gives the place
            // in the viewport, which is what the grabbed image shows.
            const QPoint centre
                = (ChecklistLayoutManager::checkboxRect(block).center() - QPointF(0, offset))
                      .toPoint();
            // Boxes cut off at the edge so far that their centre is out of view are skipped, as
            // there is no pixel to read.
            if (!visible.contains(centre)) continue;
            ++seen;
            // The box's well, against the paper beside it.
            EXPECT_NE(shot.pixel(centre), shot.pixel(visible.right() - 2, centre.y()))
                << block.position();
        }
        // The loop passes when it finds no box at all, so a minimum is required.
        EXPECT_GE(seen, 5);
    }
}

TEST(ChecklistLayoutManager, ViewMeasuresTheBoxesThatMeetTheClip)
{
    ChecklistTextView view;
    view.resize(200, 300);
    view.richText().load(RichText(
        QStringLiteral("\u25CB open\n\u25CF ticked\nplain\n\u25CB last"), plainAttributes()));
    view.show();
    QCoreApplication::processEvents();
    auto* manager = view.findChild<ChecklistLayoutManager*>();
    ASSERT_NE(manager, nullptr);
    QList<ChecklistLayoutManager::Box> all;
    // Collects the boxes in document order with the static functions. The manager has to return
    // the same squares and states, in the same order.
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        const ChecklistState state = ChecklistLayoutManager::markerState(block);
        if (state != ChecklistState::None)
            all.append({ ChecklistLayoutManager::checkboxRect(block), state });
    }
    // The cases below index into this list, so a wrong count has to stop the test here.
    ASSERT_EQ(all.size(), 3);
    ASSERT_FALSE(all[1].square.isEmpty());
    // Starts 20 points below the last box, so a clip in the empty part of the view must give
    // nothing.
    const QRectF below(0, all[2].square.bottom() + 20, 200, 40);
    // The view is not scrolled, so clips and squares share their coordinates. The second clip is
    // the square of the ticked box made 2 points smaller on each side, which keeps its neighbours
    // out. The third is a strip that crosses the lines but lies to the right of the squares: what
    // counts is the box, not its line.
    const struct {
        const char* name;
        QRectF clip;
        QList<ChecklistLayoutManager::Box> expected;
    } cases[] = {
        { "whole view", QRectF(0, 0, 200, 300), all },
        { "second box only", all[1].square.adjusted(2, 2, -2, -2), { all[1] } },
        { "beside the boxes", QRectF(all[0].square.right() + 40, 0, 20, 300), {} },
        { "below the text", below, {} },
    };
    for (const auto& test : cases)
        EXPECT_EQ(manager->viewCheckboxes(test.clip), test.expected) << test.name;
}

namespace {

// Every circle with a box in the visible part of the view is hidden, and
// only a few screens' worth of circles have a cursor.
void expectVisibleCirclesHidden(const ChecklistTextView& view)
{
    QList<int> hidden;
    for (const QTextEdit::ExtraSelection& selection : view.extraSelections()) {
        EXPECT_EQ(selection.cursor.selectionEnd() - selection.cursor.selectionStart(), 1);
        EXPECT_EQ(selection.format.foreground().color().alpha(), 0);
        hidden.append(selection.cursor.selectionStart());
    }
    // The viewport's rectangle moved by the scroll value, so that it can be compared with box
    // squares in document coordinates.
    const QRectF visible
        = QRectF(view.viewport()->rect()).translated(0, view.verticalScrollBar()->value());
    int seen = 0;
    for (const Marker& marker : ChecklistLayoutManager::markers(*view.document())) {
        const QTextBlock block = view.document()->findBlock(marker.position);
        // The result is not used: the call makes Qt lay the block out, and without that the square
        // of a block not reached yet could not be relied on.
        view.document()->documentLayout()->blockBoundingRect(block);
        if (!ChecklistLayoutManager::checkboxRect(block).intersects(visible)) continue;
        ++seen;
        // The test goes one way: a visible box needs a hidden circle, while hidden circles outside
        // the view are allowed up to the limit below.
        EXPECT_TRUE(hidden.contains(marker.position)) << marker.position;
    }
    // Guards against passing with no box in view.
    EXPECT_GE(seen, 4);
    // Three screens of lines at most: the view and one above and below.
    EXPECT_LE(hidden.size(), 3 * view.viewport()->height() / 16);
}

} // namespace

// With thousands of checklist lines only the circles near the view keep a
// cursor: scrolling, a large edit, its undo and redo keep those hidden.
TEST(ChecklistLayoutManager, CirclesNearTheViewStayHiddenThroughScrollsAndLargeEdits)
{
    const auto markerPositions = [](const ChecklistTextView& view) {
        QList<int> positions;
        for (const Marker& marker : ChecklistLayoutManager::markers(*view.document()))
            positions.append(marker.position);
        return positions;
    };
    QString lines;
    // One line in three is plain, which leaves 2000 circles.
    for (int i = 0; i < 3000; ++i)
        lines += (i % 3 ? QStringLiteral("\u25CB item %1\n").arg(i) : QStringLiteral("plain\n"));
    ChecklistTextView view;
    view.resize(240, 300);
    view.richText().load(RichText(lines, plainAttributes()));
    view.show();
    QCoreApplication::processEvents();
    const ChecklistLayoutManager* manager = view.findChild<ChecklistLayoutManager*>();
    ASSERT_NE(manager, nullptr);
    const QList<int> before = markerPositions(view);
    ASSERT_EQ(manager->markerPositions(), before);
    QScrollBar* scroll = view.verticalScrollBar();
    // The text has to be much taller than the view, or the offsets below would not bring fresh
    // circles into it.
    ASSERT_GT(scroll->maximum(), 10 * view.viewport()->height());

    // Scrolling, without a paint in between: a line, a page, a jump.
    for (const int offset : { 0, 20, scroll->maximum() / 3, scroll->maximum() / 3 + 300,
             scroll->maximum() - 40, scroll->maximum(), scroll->maximum() / 2 }) {
        SCOPED_TRACE(offset);
        scroll->setValue(offset);
        // Checked straight after the scroll bar moves, with no events handled, so the hidden
        // circles must be brought up to date by the scrolling itself.
        expectVisibleCirclesHidden(view);
    }

    // A paste over lines in view that brings circles of its own.
    QString pasted;
    for (int i = 0; i < 3000; ++i)
        pasted += (i % 2 ? QStringLiteral("\u25CF done\n") : QStringLiteral("text\n"));
    // The view is still at the last offset, half way down, so the edit starts at a line on screen,
    // with circles above and below it.
    const QTextBlock inView = view.cursorForPosition(QPoint(10, 10)).block();
    ASSERT_TRUE(view.applyEdit(
        { TextRange { inView.position(), 300 }, RichText(pasted, plainAttributes()) }));
    // Taken from a fresh scan, since the 300 replaced characters need not end at a line break and
    // the positions are not worked out by hand.
    const QList<int> edited = markerPositions(view);
    // If the paste left the markers where they were, the comparisons after undo and redo would
    // prove nothing.
    ASSERT_NE(edited, before);
    EXPECT_EQ(manager->markerPositions(), edited);
    {
        SCOPED_TRACE("after the paste");
        expectVisibleCirclesHidden(view);
    }
    // A single call has to take back the complete paste, text and marker positions alike.
    view.undoEdit();
    EXPECT_EQ(view.content().text(), lines);
    EXPECT_EQ(manager->markerPositions(), before);
    {
        SCOPED_TRACE("after undo");
        expectVisibleCirclesHidden(view);
    }
    // Redo must lead to the positions noted after the paste.
    view.redoEdit();
    EXPECT_EQ(manager->markerPositions(), edited);
    {
        SCOPED_TRACE("after redo");
        expectVisibleCirclesHidden(view);
    }
    // A taller view hides the circles that came into it.
    view.resize(240, 700);
    // Lets pending events run after the resize, unlike the scroll checks above, which look at
    // once.
    QCoreApplication::processEvents();
    SCOPED_TRACE("after a resize");
    expectVisibleCirclesHidden(view);
}
