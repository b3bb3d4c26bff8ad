/*
 * Drives a shown ChecklistTextView with key, mouse, clipboard and drop events and compares the
 * text, attributes and selection that result. The Editor helper owns the view, loads a note with
 * the caret at its end, turns a string into key presses and records the view's page and duplicate
 * signals. The tests mostly load or type a start, send the input, then read the note back through
 * the view's content. Positions count characters from 0, so a list marker, the space after it and
 * a line break each take one.
 */
#include "editor/widgets/EditorInput.h"

#include "common/Style.h"
#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/RichTextDocument.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The real editor with the typing rules installed, as the note window has it.
struct Editor {
    ChecklistTextView view;
    int duplicates = 0;
    // One entry for each page signal in the order it came: true for the next page, false for the
    // previous one.
    QList<bool> turns;

    Editor()
    {
        // The slots capture this, so an Editor has to stay where it was built. The view is also
        // the context object, which ends the connections when it is destroyed.
        QObject::connect(
            &view, &ChecklistTextView::duplicateRequested, &view, [this] { ++duplicates; });
        QObject::connect(
            &view, &ChecklistTextView::nextPageRequested, &view, [this] { turns.append(true); });
        QObject::connect(&view, &ChecklistTextView::previousPageRequested, &view,
            [this] { turns.append(false); });
        view.resize(300, 200);
        view.show();
        view.setFocus();
    }

    void load(const QString& text) { load(RichText(text, plainAttributes())); }
    // Puts the text straight into the document, without key presses, so markers such as "7. " or a
    // box have to be in the string already. The caret goes behind the last character, ready for
    // type().
    void load(const RichText& text)
    {
        view.richText().load(text);
        view.setSelection({ text.length(), 0 });
        // Set after the caret is placed, so that typing starts plain even when the text before the
        // caret is styled.
        view.setTypingAttributes(plainAttributes());
    }

    // "\n" presses Return, "\b" Backspace, "<" the Left arrow.
    void type(const QString& keys)
    {
        // Each character becomes its own key press, so the typing rules see the text grow as they
        // would under a user's hands. A literal "<" cannot be typed this way, because it stands
        // for the Left arrow.
        for (const QChar key : keys) {
            if (key == u'\n')
                QTest::keyClick(&view, Qt::Key_Return);
            else if (key == u'\b')
                QTest::keyClick(&view, Qt::Key_Backspace);
            else if (key == u'<')
                QTest::keyClick(&view, Qt::Key_Left);
            else
                QTest::keyClicks(&view, QString(key));
        }
    }

    QString text() const { return view.content().text(); }
    TextAttributes at(int index) const { return view.content().attributesAt(index); }
};

} // namespace

TEST(EditorInput, TypedKeysInTheRealEditor)
{
    TextAttributes bold = plainAttributes();
    bold.font = FontDescriptor::system(14, true);
    TextAttributes done = plainAttributes();
    done.foreground = doneInkColor();
    done.strikethrough = 1;
    // Starts from `before`, presses `keys`, then expects the whole text `after` and the attributes
    // `styled` on the single character at styledIndex.
    struct Case {
        QString before;
        QString keys;
        QString after;
        int styledIndex;
        TextAttributes styled;
    };
    // The index refers to the text after the rules have run. With "[x] eggs" the four characters
    // "[x] " become a filled circle and a space, so the first letter is at 2. With "7. a", Return
    // brings "8. " by itself: the first line takes 0 to 3, the break 4, the new number 5 to 7, and
    // the typed "b" lands at 8.
    const Case cases[] = {
        { QString(), QStringLiteral("- milk"), QStringLiteral("\u2022 milk"), 2,
            plainAttributes() },
        { QString(), QStringLiteral("[x] eggs"), QStringLiteral("\u25CF eggs"), 2, done },
        { QString(), QStringLiteral("## Title"), QStringLiteral("Title"), 0, headingAttributes(2) },
        { QString(), QStringLiteral("``` x"), QStringLiteral("x"), 0, codeAttributes(14) },
        { QString(), QStringLiteral("a **b** c"), QStringLiteral("a b c"), 2, bold },
        { QStringLiteral("\u25CB one"), QStringLiteral("\ntwo"),
            QStringLiteral("\u25CB one\n\u25CB two"), 8, plainAttributes() },
        { QStringLiteral("7. a"), QStringLiteral("\nb"), QStringLiteral("7. a\n8. b"), 8,
            plainAttributes() },
        { QStringLiteral("x\n\u2022 "), QStringLiteral("\n"), QStringLiteral("x\n"), 0,
            plainAttributes() },
        { QStringLiteral("# Big"), QStringLiteral("\nsmall"), QStringLiteral("Big\nsmall"), 4,
            plainAttributes() },
        // A line that leaves a list after a ticked item, by Return on an
        // empty item or by Backspace over its marker, types plain.
        { QString(), QStringLiteral("[x] dd\n\nee"), QStringLiteral("\u25CF dd\nee"), 5,
            plainAttributes() },
        { QString(), QStringLiteral("[x] dd\n\b\bee"), QStringLiteral("\u25CF dd\nee"), 5,
            plainAttributes() },
        { QString(), QStringLiteral("[x] dd\n\b\b- ff\n\nee"),
            QStringLiteral("\u25CF dd\n\u2022 ff\nee"), 10, plainAttributes() },
        { QString(), QStringLiteral("[x] dd\n\b\b- \b\bee"), QStringLiteral("\u25CF dd\nee"), 5,
            plainAttributes() },
        { QString(), QStringLiteral("[x] dd\n\b\b1. ff\n\nee"),
            QStringLiteral("\u25CF dd\n1. ff\nee"), 11, plainAttributes() },
        { QString(), QStringLiteral("[x] dd\n\b\b1. ff\n\b\b\bee"),
            QStringLiteral("\u25CF dd\n1. ff\nee"), 11, plainAttributes() },
        // Return inside a ticked item: what moves onto the new open item
        // leaves the done style behind, what stays keeps it.
        { QString(), QStringLiteral("[x] ddee<<\n"), QStringLiteral("\u25CF dd\n\u25CB ee"), 7,
            plainAttributes() },
        { QString(), QStringLiteral("[x] ddee<<\n"), QStringLiteral("\u25CF dd\n\u25CB ee"), 3,
            done },
    };
    for (const Case& c : cases) {
        // The index is part of the trace because the last two rows press the same keys and differ
        // just in the character they look at.
        SCOPED_TRACE(c.keys.toStdString() + " at " + std::to_string(c.styledIndex));
        Editor editor;
        // A start with "#" is typed instead of loaded, so that the heading rule consumes the
        // marker: "# Big" has already become the heading "Big" when Return is pressed.
        if (c.before.startsWith(u'#')) {
            editor.load(QString());
            editor.type(c.before);
        } else {
            editor.load(c.before);
        }
        editor.type(c.keys);
        EXPECT_EQ(editor.text(), c.after);
        // Compares the complete attributes, so a leftover font, colour or strikethrough fails the
        // row.
        EXPECT_EQ(editor.at(c.styledIndex), c.styled);
    }
}

TEST(EditorInput, BackspaceOverAMarkerAfterADoneStyledBreakTypesPlain)
{
    // As notes kept it before: the break after a ticked item done-styled.
    TextAttributes done = plainAttributes();
    done.foreground = doneInkColor();
    done.strikethrough = 1;
    // Both an open box and a bullet are tried, since either marker can follow the ticked item.
    for (const QString& marker : { QStringLiteral("\u25CB "), QStringLiteral("\u2022 ") }) {
        SCOPED_TRACE(marker.toStdString());
        RichText note(QStringLiteral("\u25CF"), plainAttributes());
        note.append(QStringLiteral(" dd\n"), done);
        note.append(marker, plainAttributes());
        Editor editor;
        editor.load(note);
        // The note is a circle at 0, a space, "dd" at 2 and 3, the break at 4 and the marker with
        // its space at 5 and 6. Two Backspaces remove the space and the marker, one character
        // each, and leave the styled break just before the caret at 5, where "ee" is then typed.
        editor.type(QStringLiteral("\b\bee"));
        EXPECT_EQ(editor.text(), QStringLiteral("\u25CF dd\nee"));
        EXPECT_EQ(editor.at(5), plainAttributes());
    }
}

// A page as notes kept it before: "● dd" and a break that carries the done
// style. However the caret reaches the empty line after the list, what is
// typed there is plain.
TEST(EditorInput, EmptyLineAfterAListTypesPlainWhateverItsBreakCarries)
{
    TextAttributes done = plainAttributes();
    done.foreground = doneInkColor();
    done.strikethrough = 1;
    RichText stored(QStringLiteral("\u25CF"), plainAttributes());
    stored.append(QStringLiteral(" dd\n"), done);
    const RichText page = normalizeNoteText(stored, NoteFontStyle::Standard);
    // The break at 4 must still be struck through after normalizing; otherwise the cases below
    // would pass without testing anything.
    ASSERT_EQ(page.attributesAt(4).strikethrough, 1);

    struct Way {
        const char* name;
        std::function<void(ChecklistTextView&)> reach;
    };
    // Each way starts from position 2, the first letter of the item, and has to end at 5, the
    // empty last line.
    const Way ways[] = {
        { "Ctrl+End",
            [](ChecklistTextView& view) {
                QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
            } },
        { "a click on the last line",
            [](ChecklistTextView& view) {
                QTextCursor end = view.textCursor();
                end.movePosition(QTextCursor::End);
                // The click lands 40 pixels right of the caret's place on the last line; as that
                // line is empty, the caret can go nowhere else on it.
                QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                    view.cursorRect(end).center() + QPoint(40, 0));
            } },
        { "Down from the item",
            [](ChecklistTextView& view) { QTest::keyClick(&view, Qt::Key_Down); } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Editor editor;
        editor.view.richText().load(page);
        // editor.load() is not used here, because it would put the caret on the last line and set
        // plain typing attributes itself, which is what the keys and the click have to bring
        // about.
        editor.view.setSelection({ 2, 0 });
        way.reach(editor.view);
        ASSERT_EQ(editor.view.selection(), (TextRange { 5, 0 }));
        editor.type(QStringLiteral("ee"));
        EXPECT_EQ(editor.text(), QStringLiteral("\u25CF dd\nee"));
        // The strikethrough must be unset, not merely 0, while the item above keeps its own.
        EXPECT_EQ(editor.at(5).strikethrough, std::nullopt);
        EXPECT_EQ(editor.at(5).foreground, inkColor());
        EXPECT_EQ(editor.at(2).strikethrough, 1);
    }
}

TEST(EditorInput, InlineSpanIsUndoneToItsMarkers)
{
    Editor editor;
    editor.load(QString());
    editor.type(QStringLiteral("**b**"));
    EXPECT_EQ(editor.text(), QStringLiteral("b"));
    // Turning the markers into bold is an undo step apart from the typing, so one Ctrl+Z brings
    // back all five characters, the last asterisk included.
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), QStringLiteral("**b**"));
}

TEST(EditorInput, ClickingTheBoxTicksItAndKeepsTheSelection)
{
    Editor editor;
    editor.load(QStringLiteral("\u25CB milk\nnext"));
    editor.view.setSelection({ 8, 2 });
    // Lets pending layout work finish before the box is measured.
    QCoreApplication::processEvents();
    // The range { 0, 6 } is the first line without its break. The rectangle is in viewport
    // coordinates, which is why the clicks below go to the viewport and not to the view.
    const std::optional<QRectF> hit = EditorInput::checkboxHitRect(editor.view, { 0, 6 });
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->size(), QSizeF(20, 20));

    QTest::mouseClick(editor.view.viewport(), Qt::LeftButton, {}, hit->center().toPoint());
    EXPECT_EQ(editor.text(), QStringLiteral("\u25CF milk\nnext"));
    // Ticking swaps one circle for another of the same length, so the offsets behind it do not
    // move and { 8, 2 } still covers "ex" in "next".
    EXPECT_EQ(editor.view.selection(), (TextRange { 8, 2 }));
    EXPECT_EQ(editor.at(3).foreground, doneInkColor());

    // To the right of the area the click places the caret instead.
    const QPoint beside(int(hit->right()) + 40, int(hit->center().y()));
    QTest::mouseClick(editor.view.viewport(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(editor.text(), QStringLiteral("\u25CF milk\nnext"));
    EXPECT_TRUE(editor.view.selection().isEmpty());
}

TEST(EditorInput, PasteKeysAndPanelKeys)
{
    Editor editor;
    editor.load(QStringLiteral("x"));
    // The clipboard takes ownership of the data, so it is created with new and not deleted here.
    auto* data = new QMimeData;
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);

    QTest::keyClick(&editor.view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.text(), QStringLiteral("x")); // Paste Markdown needs text
    QTest::keyClick(&editor.view, Qt::Key_V, Qt::ControlModifier);
    // The image becomes one object character on a line of its own: a break is added after "x" and
    // another behind the image.
    EXPECT_EQ(editor.text(), QStringLiteral("x\n\uFFFC\n"));

    QTest::keyClick(&editor.view, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&editor.view, Qt::Key_BracketRight, Qt::ControlModifier);
    QTest::keyClick(&editor.view, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(editor.duplicates, 1);
    EXPECT_EQ(editor.turns, (QList<bool> { true, false }));
    EXPECT_EQ(editor.text(), QStringLiteral("x\n\uFFFC\n")); // Ctrl+D is not forward delete
}

TEST(EditorInput, DroppedImageTakesThePastePath)
{
    Editor editor;
    editor.load(QStringLiteral("a"));
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The drop events do not own the data, so it can live on the stack, but it must outlast both
    // sendEvent calls.
    QMimeData data;
    data.setImageData(image);

    const QPoint point = editor.view.viewport()->rect().center();
    // The enter event goes first, as in a real drag. Both go to the viewport, and sendEvent
    // returns after they are handled, so the text can be read at once.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.view.viewport(), &enter);
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.view.viewport(), &drop);

    const int objectIndex = int(editor.text().indexOf(QChar(0xFFFC)));
    ASSERT_GE(objectIndex, 0) << editor.text().toStdString();
    const TextAttributes attributes = editor.at(objectIndex);
    ASSERT_TRUE(attributes.attachment.has_value());
    EXPECT_FALSE(attributes.attachment->png.isEmpty());
}

TEST(EditorInput, CopyAndPasteInsideANoteKeepRichTextAndImages)
{
    TextAttributes bold = plainAttributes();
    bold.font = FontDescriptor::system(14, true);
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    const std::optional<TextEdit> image
        = FormattingCommands::insertImage(RichText(), { 0, 0 }, picture, 200.0);
    ASSERT_TRUE(image);
    RichText text(QStringLiteral("one "), plainAttributes());
    text.append(QStringLiteral("bold"), bold);
    text.append(QStringLiteral(" two\n"), plainAttributes());
    text.append(image->replacement);
    text.append(QStringLiteral("end"), plainAttributes());

    struct Case {
        const char* name;
        TextRange copied;
    };
    for (const Case& c : { Case { "bold word", { 4, 4 } }, Case { "image", { 9, 2 } } }) {
        SCOPED_TRACE(c.name);
        Editor editor;
        editor.load(text);
        editor.view.setSelection(c.copied);
        QTest::keyClick(&editor.view, Qt::Key_C, Qt::ControlModifier);
        // Other programs get the characters, without the image's.
        EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QChar(0xFFFC)));
        editor.view.setSelection({ text.length(), 0 });
        QTest::keyClick(&editor.view, Qt::Key_V, Qt::ControlModifier);
        // Equality covers attributes as well as characters: the copied { 4, 4 } must come back as
        // a bold "bold" behind the old end of the text. The caret then stands after the four
        // pasted characters.
        EXPECT_EQ(
            editor.view.content().mid({ text.length(), c.copied.length }), text.mid(c.copied));
        EXPECT_EQ(editor.view.selection(), (TextRange { text.length() + c.copied.length, 0 }));
    }

    // Rich text from another program is pasted as plain text in the typing
    // attributes.
    Editor editor;
    editor.load(QStringLiteral("x"));
    auto* outside = new QMimeData;
    outside->setText(QStringLiteral("y"));
    outside->setHtml(QStringLiteral("<b style=\"color:red\">y</b>"));
    QGuiApplication::clipboard()->setMimeData(outside);
    QTest::keyClick(&editor.view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), QStringLiteral("xy"));
    EXPECT_EQ(editor.at(1), plainAttributes());
}

TEST(EditorInput, CarriageReturnLineFeedIsOneBreak)
{
    Editor pair;
    pair.load(QStringLiteral("a\r\nb"));
    Editor single;
    single.load(QStringLiteral("a\nb"));
    QCoreApplication::processEvents();
    // The top edge of the caret tells which visual line a position is on. In the pair "b" is at 3,
    // in the single break at 2, and both must be equally far down.
    const auto caretTop = [](Editor& editor, int position) {
        QTextCursor cursor = editor.view.textCursor();
        cursor.setPosition(position);
        return editor.view.cursorRect(cursor).top();
    };
    // Shown as one line break.
    EXPECT_EQ(caretTop(pair, 3), caretTop(single, 2));

    // The caret steps over the pair as over one break, by character and by
    // line, and never stops between CR and LF.
    struct Step {
        TextRange from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TextRange to;
    };
    // In "a\r\nb" the CR is at 1, the LF at 2 and "b" at 3, so position 2 must never be a stop.
    // Right goes from 1 to 3, and with Shift it selects two characters, { 1, 2 }.
    const Step steps[] = {
        { { 1, 0 }, Qt::Key_Right, {}, { 3, 0 } },
        { { 3, 0 }, Qt::Key_Left, {}, { 1, 0 } },
        { { 1, 0 }, Qt::Key_Right, Qt::ShiftModifier, { 1, 2 } },
        { { 0, 0 }, Qt::Key_Down, {}, { 3, 0 } },
        { { 3, 0 }, Qt::Key_Up, {}, { 0, 0 } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        pair.view.setSelection(step.from);
        QTest::keyClick(&pair.view, step.key, step.modifiers);
        EXPECT_EQ(pair.view.selection(), step.to);
    }

    // Deleting it deletes both characters, as one undo step.
    struct Deletion {
        int caret;
        Qt::Key key;
    };
    // Backspace starts behind the pair and Delete in front of it; both must leave "ab" with the
    // caret at 1.
    for (const Deletion& deletion :
        { Deletion { 3, Qt::Key_Backspace }, Deletion { 1, Qt::Key_Delete } }) {
        SCOPED_TRACE(deletion.key);
        // Loaded afresh, so that the second deletion does not start from the undo history or caret
        // of the first.
        pair.load(QStringLiteral("a\r\nb"));
        pair.view.setSelection({ deletion.caret, 0 });
        QTest::keyClick(&pair.view, deletion.key);
        EXPECT_EQ(pair.text(), QStringLiteral("ab"));
        EXPECT_EQ(pair.view.selection(), (TextRange { 1, 0 }));
        QTest::keyClick(&pair.view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(pair.text(), QStringLiteral("a\r\nb"));
    }
}
