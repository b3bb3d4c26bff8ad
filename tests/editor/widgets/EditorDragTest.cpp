// Dragging inside a note through the real X11 drag and drop: a move keeps
// the rich text and images it carries.
#include "editor/widgets/ChecklistTextView.h"

#include "common/Style.h"
#include "editor/widgets/RichTextDocument.h"
#include "richtext/TextStyles.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray pngOf(QColor colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return png;
}

// Presses at `from`, drags to `to` and lets go there; the drag runs its own
// event loop, so the moves after the first are queued into it.
void dragWithin(ChecklistTextView& view, QPoint from, QPoint to)
{
    QWidget* viewport = view.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTimer::singleShot(0, viewport, [viewport, to] {
        QTest::mouseMove(viewport, to);
        QTimer::singleShot(
            0, viewport, [viewport, to] { QTest::mouseRelease(viewport, Qt::LeftButton, {}, to); });
    });
    // Past the drag distance: the drag starts, and ends with the release.
    QTest::mouseMove(viewport, from + QPoint(0, 2 * QApplication::startDragDistance()));
}

} // namespace

TEST(EditorDrag, MovingRichTextOrAnImageInsideANoteKeepsIt)
{
    TextAttributes bold = plainAttributes();
    bold.font = FontDescriptor::system(14, true);
    TextAttributes image = plainAttributes();
    image.attachment = ImageAttachment { pngOf(Qt::red), QSizeF(40, 20) };
    struct Case {
        const char* name;
        RichText text;
        TextRange dragged;
        QString after;
        int movedTo;
    };
    RichText words(QStringLiteral("one "), plainAttributes());
    words.append(QStringLiteral("bold"), bold);
    words.append(QStringLiteral(" two\nlast line"), plainAttributes());
    RichText picture(QStringLiteral("above\n"), plainAttributes());
    picture.append(QStringLiteral("\uFFFC"), image);
    picture.append(QStringLiteral("\nlast line"), plainAttributes());
    const Case cases[] = {
        { "bold word", words, { 4, 4 }, QStringLiteral("one  two\nlast linebold"), 18 },
        { "image", picture, { 6, 1 }, QStringLiteral("above\n\nlast line\uFFFC"), 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChecklistTextView view;
        view.resize(320, 240);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.richText().load(c.text);
        view.setSelection(c.dragged);

        QTextCursor inside = view.textCursor();
        inside.setPosition(c.dragged.location);
        const QPoint from = view.cursorRect(inside).center() + QPoint(3, 0);
        // Below the last line: the drop lands at the end of the text.
        QTextCursor end = view.textCursor();
        end.movePosition(QTextCursor::End);
        const QPoint to = view.cursorRect(end).bottomRight() + QPoint(20, 30);
        dragWithin(view, from, to);

        ASSERT_TRUE(QTest::qWaitFor([&] { return view.content().text() == c.after; }))
            << view.content().text().toStdString();
        const RichText moved = view.content().mid({ c.movedTo, c.dragged.length });
        EXPECT_EQ(moved, c.text.mid(c.dragged));
        // One step takes the move back.
        QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(view.content(), c.text);
    }
}
