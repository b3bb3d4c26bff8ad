#include "editor/widgets/NoteTextView.h"

#include "common/Style.h"
#include "editor/FormattingCommands.h"
#include "editor/ListItemCaret.h"
#include "editor/widgets/ChecklistTextView.h"
#include "notes/NoteModel.h"
#include "richtext/TextStyles.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A note's editor in a window of its own.
struct Note {
    explicit Note(const QString& text)
        : model(QUuid::createUuid(), RichText(text, plainAttributes()), 0, QString(),
            QRectF(0, 0, 400, 220), false, std::nullopt, true),
          note(model)
    {
        note.resize(400, 220);
        note.show();
        // A loaded machine can take long to map a window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&note, 30000));
        // The tidy pass of the load gives list items their indents.
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return note.coordinator().pendingTidyPasses() == 0; }));
    }

    ChecklistTextView& view() const { return *note.textView(); }

    NoteModel model;
    NoteTextView note;
};

// One line as laid out: where it starts in the note and how many
// characters it holds, its trailing space included.
struct VisualLine {
    int start;
    int length;
};

QList<VisualLine> visualLines(const ChecklistTextView& view)
{
    QList<VisualLine> lines;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        view.document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.append({ block.position() + line.textStart(), line.textLength() });
        }
    }
    return lines;
}

// The line the caret shows on: a position where one line wraps into the
// next stands at the start of the next.
qsizetype lineOf(const QList<VisualLine>& lines, int position)
{
    qsizetype found = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].start <= position) found = i;
    }
    return found;
}

QString repeated(const QString& line, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(line);
    return lines.join(u'\n');
}

} // namespace

// Every key that moves by lines keeps the caret's column: the one it had
// when the moves began, also across a shorter line, on wrapped lines and
// over a page; it never stops on a checkbox or inside a marker.
TEST(CaretMovement, MovesByLinesKeepTheColumn)
{
    const QString a16 = QStringLiteral("aaaaaaaaaaaaaaaa");
    const QString shortLines = a16 + QStringLiteral("\naaaa\n") + a16;
    const QString alternating = repeated(a16 + QStringLiteral("\naaaa"), 30);
    const QString a36 = a16 + a16 + QStringLiteral("aaaa");
    const QString longLines = QStringList { a36, a36, a36 }.join(u'\n');
    // Words of equal width, so that every wrapped line holds the same text.
    const QString wrapped = repeated(QStringLiteral("aaaa"), 40).replace(u'\n', u' ');
    const QString item = QStringLiteral("\u25CB aaaaaaaaaa");
    const QString checklist = QStringList { item, item, item }.join(u'\n');

    enum class Lands { LinesAway, PageDown };
    struct Case {
        const char* name;
        QString text;
        int caret; // a column of `visualLine` when that is given
        std::optional<int> visualLine;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int presses;
        Lands lands;
        std::optional<int> position; // when the column alone does not say
    };
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Case cases[] = {
        // The line above is shorter: its end; a second press comes back to
        // the column.
        { "short, Up", shortLines, 34, {}, Qt::Key_Up, none, 1, Lands::LinesAway, 21 },
        { "short, Up twice", shortLines, 34, {}, Qt::Key_Up, none, 2, Lands::LinesAway, 12 },
        { "short, Down", shortLines, 12, {}, Qt::Key_Down, none, 1, Lands::LinesAway, 21 },
        { "short, Down twice", shortLines, 12, {}, Qt::Key_Down, none, 2, Lands::LinesAway, 34 },
        { "short, Shift+Up", shortLines, 34, {}, Qt::Key_Up, shift, 1, Lands::LinesAway, 21 },
        { "short, Page Down", alternating, 12, {}, Qt::Key_PageDown, none, 1, Lands::PageDown, {} },
        { "long, Up", longLines, 37 + 30, {}, Qt::Key_Up, none, 1, Lands::LinesAway, {} },
        { "long, Down", longLines, 30, {}, Qt::Key_Down, none, 1, Lands::LinesAway, {} },
        { "long, Shift+Up", longLines, 37 + 30, {}, Qt::Key_Up, shift, 1, Lands::LinesAway, {} },
        { "long, Page Down", repeated(a36, 60), 30, {}, Qt::Key_PageDown, none, 1, Lands::PageDown,
            {} },
        // Within one paragraph, from visual line to visual line.
        { "wrapped, Up", wrapped, 7, 1, Qt::Key_Up, none, 1, Lands::LinesAway, {} },
        { "wrapped, Down", wrapped, 7, 0, Qt::Key_Down, none, 1, Lands::LinesAway, {} },
        { "wrapped, Shift+Up", wrapped, 7, 2, Qt::Key_Up, shift, 1, Lands::LinesAway, {} },
        { "wrapped, Page Down", repeated(wrapped, 8), 7, {}, Qt::Key_PageDown, none, 1,
            Lands::PageDown, {} },
        { "checklist, Up", checklist, 13 + 7, {}, Qt::Key_Up, none, 1, Lands::LinesAway, {} },
        { "checklist, Down", checklist, 7, {}, Qt::Key_Down, none, 1, Lands::LinesAway, {} },
        { "checklist, Shift+Up", checklist, 13 + 7, {}, Qt::Key_Up, shift, 1, Lands::LinesAway,
            {} },
        { "checklist, Page Down", repeated(item, 60), 7, {}, Qt::Key_PageDown, none, 1,
            Lands::PageDown, {} },
        // From the start of a plain line onto a box: the item's text.
        { "onto a box, Up", item + QStringLiteral("\naaaa"), 14, {}, Qt::Key_Up, none, 1,
            Lands::LinesAway, 2 },
        { "onto a box, Down", QStringLiteral("aaaa\n") + item, 0, {}, Qt::Key_Down, none, 1,
            Lands::LinesAway, 7 },
        { "onto a box, Shift+Up", item + QStringLiteral("\naaaa"), 13, {}, Qt::Key_Up, shift, 1,
            Lands::LinesAway, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Note note(c.text);
        ChecklistTextView& view = note.view();
        const QList<VisualLine> lines = visualLines(view);
        const int caret = c.visualLine ? lines[*c.visualLine].start + c.caret : c.caret;
        // The caret gets there by a key, as after typing: Qt's cursor then
        // has no column yet and takes it from the caret at the first move.
        const bool fromLeft = caret > 0;
        view.setSelection({ fromLeft ? caret - 1 : caret + 1, 0 });
        QTest::keyClick(&view, fromLeft ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(view.selection(), (TextRange { caret, 0 }));
        const qsizetype from = lineOf(lines, caret);
        const int column = caret - lines[from].start;

        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(&view, c.key, c.modifiers);

        const QTextCursor cursor = view.textCursor();
        const int position = cursor.position();
        const qsizetype to = lineOf(lines, position);
        const bool up = c.key == Qt::Key_Up;
        if (c.lands == Lands::LinesAway) {
            EXPECT_EQ(to, from + (up ? -c.presses : c.presses));
        } else {
            EXPECT_GT(to, from + 1);
            EXPECT_TRUE(view.viewport()->rect().contains(view.cursorRect().center()));
        }
        if (c.position)
            EXPECT_EQ(position, *c.position);
        else
            EXPECT_EQ(position - lines[to].start, std::min(column, lines[to].length));
        EXPECT_EQ(cursor.anchor(), c.modifiers.testFlag(Qt::ShiftModifier) ? caret : position);
        const QString& text = view.content().text();
        EXPECT_EQ(ListItemCaret::outsideMarker(
                      text, FormattingCommands::lineRange(text, position), position),
            position);
    }
}

// What a new user does first: type two lines and go back up to the first.
TEST(CaretMovement, TypedLinesKeepTheColumn)
{
    struct Case {
        QList<Qt::Key> keys;
        QString typed;
        QString expected;
    };
    // Up from the end of the longer line goes to the end of the first; Down
    // then comes back to the column it started from.
    const Case cases[] = {
        { { Qt::Key_Up }, QStringLiteral("U"), QStringLiteral("first lineU\nsecond line") },
        { { Qt::Key_Up, Qt::Key_Down }, QStringLiteral("D"),
            QStringLiteral("first line\nsecond lineD") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Note note { QString() };
        ChecklistTextView& view = note.view();
        QTest::keyClicks(&view, QStringLiteral("first line"));
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClicks(&view, QStringLiteral("second line"));
        for (const Qt::Key key : c.keys)
            QTest::keyClick(&view, key);
        QTest::keyClicks(&view, c.typed);
        EXPECT_EQ(view.content().text(), c.expected);
    }
}

// Keys that edit keep the caret in sight and scroll no further than that
// takes, also in a paragraph taller than the view; a key that changes
// nothing leaves the caret's paragraph laid out as it was.
TEST(CaretMovement, EditingKeysKeepTheCaretInSight)
{
    const QString paragraph = repeated(QStringLiteral("words that wrap"), 200).replace(u'\n', u' ');
    const int end = int(paragraph.size());
    enum class Start { CaretCentred, ScrolledToTop };
    struct Case {
        const char* name;
        int caret;
        Start start;
        Qt::Key key;
    };
    const Case cases[] = {
        { "typing in the middle", end / 2, Start::CaretCentred, Qt::Key_X },
        { "typing out of sight", end, Start::ScrolledToTop, Qt::Key_X },
        { "Return out of sight", end, Start::ScrolledToTop, Qt::Key_Return },
        { "Backspace at the start", 0, Start::CaretCentred, Qt::Key_Backspace },
        { "Delete at the end", end, Start::CaretCentred, Qt::Key_Delete },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Note note(paragraph);
        ChecklistTextView& view = note.view();
        QScrollBar& scrollBar = *view.verticalScrollBar();
        view.setSelection({ c.caret, 0 });
        if (c.start == Start::ScrolledToTop)
            scrollBar.setValue(0);
        else
            scrollBar.setValue(
                scrollBar.value() + view.cursorRect().center().y() - view.viewport()->height() / 2);
        ASSERT_NE(view.viewport()->rect().contains(view.cursorRect().center()),
            c.start == Start::ScrolledToTop);
        const int scroll = scrollBar.value();

        QTest::keyClick(&view, c.key);

        EXPECT_TRUE(view.viewport()->rect().contains(view.cursorRect().center()));
        if (c.start == Start::CaretCentred) {
            EXPECT_EQ(scrollBar.value(), scroll);
        }
        const QTextBlock caret = view.textCursor().block();
        view.document()->documentLayout()->blockBoundingRect(caret);
        EXPECT_GT(caret.layout()->lineCount(), 0);
    }
}
