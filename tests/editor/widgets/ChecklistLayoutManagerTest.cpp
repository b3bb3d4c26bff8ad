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

namespace {

using Marker = ChecklistLayoutManager::Marker;

QImage boxImage(bool ticked, Appearance appearance, const QColor& paper)
{
    // Four pixels a point, so the tick and the gradients are resolvable.
    QImage image(56, 56, QImage::Format_ARGB32);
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
    const QList<Marker> expected { { 0, ChecklistState::Open }, { 14, ChecklistState::Ticked },
        { 22, ChecklistState::Open } };
    EXPECT_EQ(ChecklistLayoutManager::markers(document), expected);
}

TEST(ChecklistLayoutManager, EditorHidesTheCircleGlyphs)
{
    ChecklistTextView view;
    view.richText().load(RichText(QStringLiteral("\u25CB a\nplain\n\u25CF b"), plainAttributes()));
    QList<int> hidden;
    for (const QTextEdit::ExtraSelection& selection : view.extraSelections()) {
        EXPECT_EQ(selection.cursor.selectedText().size(), 1);
        EXPECT_EQ(selection.format.foreground().color().alpha(), 0);
        hidden.append(selection.cursor.selectionStart());
    }
    EXPECT_EQ(hidden, (QList<int> { 0, 10 }));

    // Joining the ticked item onto the line above makes it plain text.
    QTextCursor cursor(view.document());
    cursor.setPosition(10);
    cursor.deletePreviousChar();
    EXPECT_EQ(view.extraSelections().size(), 1);
}

TEST(ChecklistLayoutManager, ChecklistItemsGetSixPointsBelowTheirLastLine)
{
    const auto gapAfterFirst = [](const QString& text) {
        QTextDocument document;
        RichTextDocument bridge(&document);
        bridge.load(RichText(text, plainAttributes()));
        document.setTextWidth(400);
        QAbstractTextDocumentLayout* layout = document.documentLayout();
        const QTextBlock first = document.begin();
        return layout->blockBoundingRect(first.next()).top()
            - layout->blockBoundingRect(first).top() - first.layout()->boundingRect().height();
    };
    const double plain = gapAfterFirst(QStringLiteral("x\ny"));
    EXPECT_DOUBLE_EQ(gapAfterFirst(QStringLiteral("\u25CB x\ny")) - plain, 6.0);
    EXPECT_DOUBLE_EQ(gapAfterFirst(QStringLiteral("\u2022 x\ny")) - plain, 0.0);
}

TEST(ChecklistLayoutManager, BoxIsCentredOnTheGlyph)
{
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.load(RichText(QStringLiteral("\u25CB item"), plainAttributes()));
    document.setTextWidth(300);
    document.documentLayout()->documentSize();
    const QTextBlock block = document.begin();
    const QRectF square = ChecklistLayoutManager::checkboxRect(block);
    EXPECT_EQ(square.size(), QSizeF(14, 14));
    const QTextLine line = block.layout()->lineAt(0);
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
    EXPECT_GT(brightness(lightOpen, 7, 7), 200);
    EXPECT_LT(brightness(lightOpen, 7, 7), 250);
    const QImage darkOpen = boxImage(false, Appearance::Dark, QColor(60, 60, 60));
    EXPECT_LT(brightness(darkOpen, 7, 7), 50);

    // Ticked: a dark disc with a white tick on light paper ...
    const QImage lightTicked = boxImage(true, Appearance::Light, Qt::white);
    EXPECT_LT(brightness(lightTicked, 7, 10), 110);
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
        if (box) *box = ChecklistLayoutManager::checkboxRect(document.begin());
        return image;
    };
    QRectF box;
    const QImage ticked = render(QStringLiteral("\u25CF done"), &box);
    ASSERT_FALSE(box.isEmpty());
    // The white tick of a ticked box on light paper, where a glyph would be dark.
    const QPointF tick(box.left() + 1 + 0.44 * 12, box.top() + 1 + 0.68 * 12);
    EXPECT_GT(qGray(ticked.pixel((tick * 4).toPoint())), 180);
    EXPECT_LT(
        qGray(ticked.pixel((QPointF(box.center().x(), box.top() + 11.5) * 4).toPoint())), 110);
    // Text without markers is drawn exactly as Qt draws it.
    const QImage text = render(QStringLiteral("just text"));
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.load(RichText(QStringLiteral("just text"), plainAttributes()));
    document.setTextWidth(200);
    QImage reference(800, 160, QImage::Format_ARGB32);
    reference.fill(Qt::white);
    QPainter painter(&reference);
    painter.scale(4, 4);
    document.documentLayout()->draw(&painter, {});
    painter.end();
    EXPECT_EQ(text, reference);
}

TEST(ChecklistLayoutManager, ScrolledViewDrawsTheBoxesItShows)
{
    ChecklistTextView view;
    view.resize(200, 200);
    QString text;
    for (int i = 0; i < 300; ++i)
        text += i % 4 == 3 ? QStringLiteral("plain %1\n").arg(i)
                           : QStringLiteral("\u25CB %1\n").arg(i);
    view.richText().load(RichText(text, plainAttributes()));
    view.show();
    QCoreApplication::processEvents();
    QScrollBar* scroll = view.verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    for (const int offset : { scroll->maximum() / 2 + 5, scroll->maximum() }) {
        SCOPED_TRACE(offset);
        scroll->setValue(offset);
        const QImage shot = view.viewport()->grab().toImage();
        const QRect visible = view.viewport()->rect();
        int seen = 0;
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
            if (ChecklistLayoutManager::markerState(block) == ChecklistState::None) continue;
            const QPoint centre
                = (ChecklistLayoutManager::checkboxRect(block).center() - QPointF(0, offset))
                      .toPoint();
            if (!visible.contains(centre)) continue;
            ++seen;
            // The box's well, against the paper beside it.
            EXPECT_NE(shot.pixel(centre), shot.pixel(visible.right() - 2, centre.y()))
                << block.position();
        }
        EXPECT_GE(seen, 5);
    }
}

// With many checklist lines the hidden circles let their cursors go around
// a large edit and its undo and redo; every circle is hidden again after.
TEST(ChecklistLayoutManager, ManyCirclesStayHiddenThroughALargeEditItsUndoAndRedo)
{
    const auto hiddenPositions = [](const ChecklistTextView& view) {
        QList<int> positions;
        for (const QTextEdit::ExtraSelection& selection : view.extraSelections())
            positions.append(selection.cursor.selectionStart());
        return positions;
    };
    const auto markerPositions = [](const ChecklistTextView& view) {
        QList<int> positions;
        for (const Marker& marker : ChecklistLayoutManager::markers(*view.document()))
            positions.append(marker.position);
        return positions;
    };
    QString lines;
    for (int i = 0; i < 400; ++i)
        lines += (i % 3 ? QStringLiteral("\u25CB item\n") : QStringLiteral("plain\n"));
    ChecklistTextView view;
    view.richText().load(RichText(lines, plainAttributes()));
    const QList<int> before = markerPositions(view);
    ASSERT_GT(before.size(), 256);
    EXPECT_EQ(hiddenPositions(view), before);

    // A paste over the middle lines that brings circles of its own.
    QString pasted;
    for (int i = 0; i < 600; ++i)
        pasted += (i % 2 ? QStringLiteral("\u25CF done\n") : QStringLiteral("text\n"));
    ASSERT_TRUE(view.applyEdit({ TextRange { 600, 300 }, RichText(pasted, plainAttributes()) }));
    const QList<int> edited = markerPositions(view);
    ASSERT_NE(edited, before);
    EXPECT_EQ(hiddenPositions(view), edited);

    view.undoEdit();
    EXPECT_EQ(view.content().text(), lines);
    EXPECT_EQ(hiddenPositions(view), before);
    view.redoEdit();
    EXPECT_EQ(hiddenPositions(view), edited);
}
