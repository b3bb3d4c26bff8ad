#include "editor/widgets/NoteTextView.h"

#include "common/Style.h"
#include "editor/SlicedMarkdown.h"
#include "editor/TidyPass.h"
#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/NoteScrollView.h"
#include "editor/widgets/RichTextDocument.h"
#include "notes/NoteModel.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"
#include "richtext/markdown/MarkdownFormatting.h"
#include "support/TemporaryDirectory.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

void PrintTo(const RichText& text, std::ostream* out)
{
    *out << '"' << text.text().toStdString() << '"';
    for (const AttributeRun& run : text.runs()) {
        const TextAttributes& a = run.attributes;
        *out << " [" << run.range.location << '+' << run.range.length;
        if (a.font)
            *out << " font " << a.font->pointSize << (a.font->bold ? "b" : "")
                 << (a.font->italic ? "i" : "") << " d" << int(a.font->design);
        if (a.foreground) *out << " fg";
        if (a.strikethrough) *out << " strike";
        if (a.underline) *out << " under";
        if (a.kern) *out << " kern " << *a.kern;
        if (a.paragraph) *out << " para " << a.paragraph->headIndent;
        *out << ']';
    }
}

namespace {

struct Editor {
    explicit Editor(
        const RichText& text = RichText(), NoteFontStyle style = NoteFontStyle::Standard)
        : model(QUuid::createUuid(), text, 0, QString(), QRectF(0, 0, 260, 220), false,
            std::nullopt, true),
          note(styled(model, style))
    {
        note.resize(260, 220);
        note.show();
        // A long page goes in over several event-loop turns.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !view().isInsertingSlices(); }, 30000));
        settle();
    }

    ChecklistTextView& view() const { return *note.textView(); }
    // Runs the pending tidy passes.
    void settle() { QCoreApplication::processEvents(); }
    void type(const QString& text)
    {
        QTest::keyClicks(&view(), text);
        settle();
    }
    void undo() { QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    FontDescriptor fontAt(int index) const
    {
        return model.content().attributesAt(index).font.value_or(FontDescriptor());
    }

    NoteModel model;
    NoteTextView note;

private:
    static NoteModel& styled(NoteModel& model, NoteFontStyle style)
    {
        model.setFontStyle(style);
        return model;
    }
};

RichText plain(const QString& text)
{
    return RichText(text, plainAttributes());
}

} // namespace

TEST(NoteTextView, TypingWritesBackWithoutReloading)
{
    Editor editor(plain(QStringLiteral("hello")));
    editor.view().setSelection({ 5, 0 });
    QSignalSpy announced(&editor.model, &NoteModel::aboutToChange);
    QTest::keyClick(&editor.view(), Qt::Key_Exclam, Qt::ShiftModifier, 0);
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("hello!"));
    EXPECT_GE(announced.count(), 1);
    EXPECT_EQ(editor.note.coordinator().pendingTidyPasses(), 1);
    editor.settle();
    EXPECT_EQ(editor.note.coordinator().pendingTidyPasses(), 0);
    EXPECT_EQ(editor.note.coordinator().loadedRevision(), editor.model.contentRevision());
    // Still the same document: the caret stayed after the typed character.
    EXPECT_EQ(editor.view().selection(), (TextRange { 6, 0 }));
    EXPECT_EQ(editor.model.content(), editor.view().content());
    // The keystroke and its tidy pass are one undo step.
    editor.undo();
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("hello"));
    EXPECT_FALSE(editor.view().document()->isUndoAvailable());
}

TEST(NoteTextView, LoadingSchedulesOneTidyButNoWriteBackNorUndo)
{
    RichText stored(QStringLiteral("\u2022 big"), plainAttributes());
    TextAttributes huge;
    huge.font = FontDescriptor::system(96);
    stored.addAttributes(huge, { 2, 3 });
    Editor editor(stored);
    // The tidy pass of the load clamped the size and set the list indent in
    // the editor, without touching the model or the undo history.
    EXPECT_EQ(editor.view().content().attributesAt(3).font->pointSize, 72);
    EXPECT_TRUE(editor.view().content().attributesAt(0).paragraph.has_value());
    EXPECT_EQ(editor.model.content(), stored);
    EXPECT_FALSE(editor.view().document()->isUndoAvailable());
}

TEST(NoteTextView, ReloadsOnlyOnRevisionChange)
{
    Editor editor(plain(QStringLiteral("first page")));
    editor.type(QStringLiteral("x"));
    EXPECT_TRUE(editor.view().document()->isUndoAvailable());

    editor.model.insertPageAfterCurrent();
    editor.settle();
    EXPECT_EQ(editor.view().content().text(), QString());
    editor.type(QStringLiteral("second"));
    editor.model.goToPage(0);
    editor.settle();
    EXPECT_EQ(editor.view().content().text(), QStringLiteral("xfirst page"));
    EXPECT_EQ(editor.view().selection(), (TextRange { 0, 0 }));
    EXPECT_EQ(editor.view().verticalScrollBar()->value(), 0);
    EXPECT_FALSE(editor.view().document()->isUndoAvailable());
    EXPECT_EQ(editor.view().typingAttributes(), plainAttributes());
    EXPECT_EQ(editor.note.coordinator().loadedRevision(), editor.model.contentRevision());
    EXPECT_EQ(editor.model.pages().at(1).text(), QStringLiteral("second"));
}

TEST(NoteTextView, TidyRefontsTypingForTheNoteStyle)
{
    Editor editor;
    editor.model.setFontStyle(NoteFontStyle::Handwritten);
    editor.settle();
    QTest::keyClick(&editor.view(), Qt::Key_A);
    // Until the tidy pass the character carries the plain attributes.
    EXPECT_EQ(editor.fontAt(0), defaultNoteFont());
    editor.settle();
    EXPECT_EQ(editor.view().content().attributesAt(0).font,
        fontForStyle(NoteFontStyle::Handwritten, 14, false, false));
    // The model holds what the pass made of the edit, not only the edit.
    EXPECT_EQ(editor.fontAt(0), fontForStyle(NoteFontStyle::Handwritten, 14, false, false));
    EXPECT_EQ(editor.model.content(), editor.view().content());
    EXPECT_EQ(editor.note.coordinator().pendingTidyPasses(), 0);
}

TEST(NoteTextView, EveryCommandIsOneUndoStepAndRedoes)
{
    struct Case {
        const char* name;
        std::function<void(ChecklistTextView&)> command;
    };
    const Case cases[] = {
        { "bold", [](ChecklistTextView& v) { v.toggleTrait(FormattingCommands::Trait::Bold); } },
        { "italic",
            [](ChecklistTextView& v) { v.toggleTrait(FormattingCommands::Trait::Italic); } },
        { "strike", [](ChecklistTextView& v) { v.toggleStrikethrough(); } },
        { "underline", [](ChecklistTextView& v) { v.toggleUnderline(); } },
        { "checklist", [](ChecklistTextView& v) { v.toggleChecklist(); } },
        { "bullet", [](ChecklistTextView& v) { v.toggleBullet(); } },
        { "larger", [](ChecklistTextView& v) { v.increaseFontSize(); } },
        { "smaller", [](ChecklistTextView& v) { v.decreaseFontSize(); } },
        { "size 100", [](ChecklistTextView& v) { v.setFontSize(100); } },
        { "clear", [](ChecklistTextView& v) { v.clearFormatting(); } },
    };
    for (const Case& c : cases) {
        Editor editor;
        editor.type(QStringLiteral("one two"));
        editor.view().setSelection({ 4, 3 });
        editor.view().toggleTrait(FormattingCommands::Trait::Italic);
        editor.settle();
        const RichText before = editor.model.content();

        c.command(editor.view());
        editor.settle();
        const RichText tidied = editor.view().content();
        ASSERT_NE(tidied, before) << c.name;

        editor.undo();
        editor.settle();
        EXPECT_EQ(editor.model.content(), before) << c.name;
        EXPECT_EQ(editor.view().content(), before) << c.name;
        editor.redo();
        editor.settle();
        // Redo brings back the command together with its tidy pass.
        EXPECT_EQ(editor.view().content(), tidied) << c.name;
        EXPECT_EQ(editor.model.content(), tidied) << c.name;
        EXPECT_EQ(editor.view().content(), editor.view().richText().read({ 0, 1 << 20 })) << c.name;
    }
}

TEST(NoteTextView, CommandsWithoutSelectionShapeTheNextCharacter)
{
    TextAttributes boldStruck = plainAttributes();
    boldStruck.font = defaultNoteFont().withBold(true);
    boldStruck.strikethrough = 1;
    struct Case {
        const char* name;
        RichText text;
        std::function<void(ChecklistTextView&)> command;
        std::function<bool(const TextAttributes&)> typed;
    };
    const Case cases[] = {
        { "bold", plain(QStringLiteral("ab")),
            [](ChecklistTextView& v) { v.toggleTrait(FormattingCommands::Trait::Bold); },
            [](const TextAttributes& a) { return a.font->bold && !a.strikethrough; } },
        { "strike", plain(QStringLiteral("ab")),
            [](ChecklistTextView& v) { v.toggleStrikethrough(); },
            [](const TextAttributes& a) { return a.strikethrough == 1 && !a.font->bold; } },
        { "clear", RichText(QStringLiteral("ab"), boldStruck),
            [](ChecklistTextView& v) { v.clearFormatting(); },
            [](const TextAttributes& a) {
                return a.font == defaultNoteFont() && !a.strikethrough
                    && a.foreground == inkColor();
            } },
    };
    for (const Case& c : cases) {
        Editor editor(c.text);
        const RichText loaded = editor.view().content();
        editor.view().setSelection({ 1, 0 });
        c.command(editor.view());
        EXPECT_EQ(editor.view().content(), loaded) << c.name;
        QTest::keyClick(&editor.view(), Qt::Key_X);
        EXPECT_TRUE(c.typed(editor.model.content().attributesAt(1))) << c.name;
        EXPECT_EQ(
            editor.view().formattingState().bold, editor.model.content().attributesAt(1).font->bold)
            << c.name;
    }
}

TEST(NoteTextView, TypingRuleEditsApplyAsTheirOwnSteps)
{
    Editor editor(plain(QStringLiteral("- ")));
    EditorEdit edit;
    edit.steps.append(FormattingCommands::replaceLineStart(0, 2, QStringLiteral("\u2022 ")));
    edit.selection = { 2, 0 };
    editor.view().applyEditorEdit(edit);
    editor.settle();
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("\u2022 "));
    EXPECT_EQ(editor.view().selection(), (TextRange { 2, 0 }));
    editor.undo();
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("- "));
}

TEST(NoteTextView, TidyJoinsTheEditItTidies)
{
    Editor editor(plain(QStringLiteral("size me")));
    const RichText loaded = editor.view().content();
    editor.view().setSelection({ 0, 4 });
    editor.view().setFontSize(100);
    editor.settle();
    EXPECT_EQ(editor.view().content().attributesAt(0).font->pointSize, 72);
    editor.undo();
    editor.settle();
    // One undo takes back both the command and its clamp.
    EXPECT_EQ(editor.view().content(), loaded);
    EXPECT_TRUE(editor.view().document()->isRedoAvailable());
    editor.redo();
    editor.settle();
    EXPECT_EQ(editor.view().content().attributesAt(0).font->pointSize, 72);
}

TEST(NoteTextView, TypingAndUndoRedoKeepTheModelInStep)
{
    Editor editor;
    editor.type(QStringLiteral("abc"));
    QTest::keyClick(&editor.view(), Qt::Key_Return);
    editor.type(QStringLiteral("def"));
    const RichText typed = editor.view().content();
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("abc\ndef"));
    // Typing coalesces into one step until Return; each tidy pass joins it.
    QStringList undone;
    while (editor.view().document()->isUndoAvailable()) {
        editor.undo();
        editor.settle();
        undone.append(editor.model.content().text());
    }
    EXPECT_EQ(undone, (QStringList { QStringLiteral("abc\n"), QStringLiteral("abc"), QString() }));
    // Moving the caret edits nothing and keeps what can be redone.
    QTest::keyClick(&editor.view(), Qt::Key_End);
    while (editor.view().document()->isRedoAvailable()) {
        editor.redo();
        editor.settle();
    }
    EXPECT_EQ(editor.model.content(), typed);
}

TEST(NoteTextView, ClickPlacesTheCaret)
{
    Editor editor(plain(QStringLiteral("first line\nsecond line")));
    const QTextBlock second = editor.view().document()->begin().next();
    const QRect caret = editor.view().cursorRect(QTextCursor(second));
    QTest::mouseClick(editor.view().viewport(), Qt::LeftButton, {}, caret.center() - QPoint(4, 0));
    editor.type(QStringLiteral(">"));
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("first line\n>second line"));
}

TEST(NoteTextView, ChecklistToggleTypedAtTheLineEnd)
{
    Editor editor;
    editor.type(QStringLiteral("milk"));
    editor.view().toggleChecklist();
    editor.settle();
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("\u25CB milk"));
    // The list styling of the tidy pass: kern on the marker's space.
    EXPECT_EQ(editor.view().content().attributesAt(1).kern, 4.0);
    EXPECT_EQ(editor.view().selection(), (TextRange { 6, 0 }));
    editor.view().toggleChecklist();
    editor.settle();
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("milk"));
}

TEST(NoteTextView, FontStyleOfTheWholeNote)
{
    RichText text(QStringLiteral("Title\nbody"), headingAttributes(1));
    text.setAttributes(plainAttributes(), { 5, 5 });
    Editor editor(text);
    const RichText loaded = editor.view().content();
    editor.view().setSelection({ 10, 0 });
    editor.view().toggleTrait(FormattingCommands::Trait::Bold);
    editor.view().applyFontStyle(NoteFontStyle::Mono, editor.model);
    editor.settle();
    EXPECT_EQ(editor.model.fontStyle(), NoteFontStyle::Mono);
    EXPECT_EQ(editor.fontAt(0), fontForStyle(NoteFontStyle::Mono, 28, true, false));
    EXPECT_EQ(editor.fontAt(6), fontForStyle(NoteFontStyle::Mono, 14, false, false));
    // The typing font: regular in the new style, bold dropped.
    EXPECT_EQ(
        editor.view().typingAttributes().font, fontForStyle(NoteFontStyle::Mono, 14, false, false));
    editor.undo();
    editor.settle();
    EXPECT_EQ(editor.model.content(), loaded);
    EXPECT_EQ(editor.model.fontStyle(), NoteFontStyle::Mono);
}

TEST(NoteTextView, InsertsAChosenImage)
{
    TemporaryDirectory directory;
    const QString file = directory.path() + QStringLiteral("/picture.png");
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(file));
    const QString notAnImage = directory.path() + QStringLiteral("/notes.txt");
    QFile text(notAnImage);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();

    Editor editor(plain(QStringLiteral("abcd")));
    editor.view().setSelection({ 2, 0 });
    editor.view().insertImageFile(notAnImage);
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("abcd"));

    editor.view().insertImageFile(file);
    editor.settle();
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("ab\n\uFFFC\ncd"));
    const auto attachment = editor.model.content().attributesAt(3).attachment;
    ASSERT_TRUE(attachment);
    const double shown = *editor.view().textContainerWidth() - 12;
    EXPECT_EQ(attachment->displaySize.width(), std::round(shown));
    EXPECT_EQ(QImage::fromData(attachment->png).width(), 2 * int(std::round(shown)));
    editor.undo();
    editor.settle();
    EXPECT_EQ(editor.model.content().text(), QStringLiteral("abcd"));
}

TEST(NoteTextView, DarkPaperKeepsTheText)
{
    Editor editor(plain(QStringLiteral("ink")));
    const RichText loaded = editor.view().content();
    editor.view().setSelection({ 1, 1 });
    QSignalSpy announced(&editor.model, &NoteModel::aboutToChange);
    editor.note.setAppearance(Appearance::Dark);
    editor.settle();
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(editor.view().content(), loaded);
    EXPECT_EQ(editor.view().selection(), (TextRange { 1, 1 }));
    const QTextCharFormat format
        = editor.view().document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(format.foreground().color(), inkColor().resolved(Appearance::Dark));
}

TEST(NoteTextView, TheScrollerIsASlimHandleInTheInkOfEachPaper)
{
    QString lines;
    for (int line = 0; line < 60; ++line)
        lines += QStringLiteral("line %1\n").arg(line);
    Editor editor(plain(lines));
    QScrollBar& scroll = *editor.view().verticalScrollBar();
    ASSERT_TRUE(scroll.isVisible());
    EXPECT_EQ(scroll.width(), 6);
    // Light to dark and back: the handle follows the ink each time.
    for (const Appearance appearance : { Appearance::Dark, Appearance::Light }) {
        SCOPED_TRACE(int(appearance));
        editor.note.setAppearance(appearance);
        editor.settle();
        scroll.setValue(scroll.maximum() / 2);
        QImage drawn(scroll.size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        scroll.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        // Nothing but the handle: no track, no arrows, the ends kept free.
        QRect handle;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) != 0) handle |= QRect(x, y, 1, 1);
        ASSERT_FALSE(handle.isEmpty());
        EXPECT_EQ(handle.width(), 6);
        EXPECT_GE(handle.top(), 2 + 1);
        EXPECT_LE(handle.bottom(), drawn.height() - 2 - 2);
        EXPECT_GE(handle.height(), 24);
        const QColor ink = inkColor().resolved(appearance);
        const QColor middle = drawn.pixelColor(handle.center());
        EXPECT_EQ(middle.alpha(), 64);
        EXPECT_NEAR(middle.red(), ink.red(), 3);
        EXPECT_NEAR(middle.green(), ink.green(), 3);
        EXPECT_NEAR(middle.blue(), ink.blue(), 3);
    }
}

// A note with more text than it shows lays it out at the width of one that
// fits: a scroller that took its room only once needed would have a long
// paragraph, just laid out, laid out again. With nothing to scroll the
// scroller draws nothing.
TEST(NoteTextView, TheTextKeepsItsWidthWhenTheScrollerComes)
{
    Editor fits(plain(QStringLiteral("one line")));
    Editor overflows(plain(QStringLiteral("lorem ipsum ").repeated(2000)));
    QScrollBar& idle = *fits.view().verticalScrollBar();
    const QScrollBar& busy = *overflows.view().verticalScrollBar();
    ASSERT_EQ(idle.minimum(), idle.maximum());
    ASSERT_LT(busy.minimum(), busy.maximum());
    EXPECT_EQ(fits.view().viewport()->width(), overflows.view().viewport()->width());
    EXPECT_EQ(fits.view().document()->pageSize(), overflows.view().document()->pageSize());

    QImage drawn(6, 100, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    idle.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ASSERT_EQ(qAlpha(drawn.pixel(x, y)), 0) << x << "," << y;
}

TEST(NoteTextView, UndoAndRedoPutTheCaretBackAndKeepTheScroll)
{
    const auto noop = [](Editor&) {};
    struct Case {
        const char* name;
        std::function<void(Editor&)> prepare;
        std::function<void(Editor&)> act;
        int steps = 1;
    };
    const Case cases[] = {
        { "typing", noop, [](Editor& e) { e.type(QStringLiteral("Q")); } },
        { "return", noop, [](Editor& e) { QTest::keyClick(&e.view(), Qt::Key_Return); } },
        { "paste", noop,
            [](Editor& e) {
                QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
                QTest::keyClick(&e.view(), Qt::Key_V, Qt::ControlModifier);
            } },
        { "checklist key", noop,
            [](Editor& e) {
                QTest::keyClick(&e.view(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
            } },
        { "bullet shortcut",
            [](Editor& e) {
                QTest::keyClick(&e.view(), Qt::Key_Return);
                e.type(QStringLiteral("-"));
            },
            [](Editor& e) { e.type(QStringLiteral(" ")); } },
        // The typed marker, then the span: two steps.
        { "inline span", [](Editor& e) { e.type(QStringLiteral(" **b*")); },
            [](Editor& e) { e.type(QStringLiteral("*")); }, 2 },
        { "bold on a selection",
            [](Editor& e) {
                e.view().setSelection({ e.view().content().length() - 4, 4 });
            },
            [](Editor& e) { QTest::keyClick(&e.view(), Qt::Key_B, Qt::ControlModifier); } },
        { "typing over a selection",
            [](Editor& e) {
                e.view().setSelection({ e.view().content().length() - 7, 4 });
            },
            [](Editor& e) { e.type(QStringLiteral("L")); } },
        { "delete a word", noop,
            [](Editor& e) { QTest::keyClick(&e.view(), Qt::Key_Backspace, Qt::ControlModifier); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        // Enough lines that the view scrolls to keep the caret in sight.
        for (int line = 1; line <= 17; ++line) {
            editor.type(QStringLiteral("line %1").arg(line));
            if (line < 17) QTest::keyClick(&editor.view(), Qt::Key_Return);
        }
        // The caret moves, so the next typing starts a step of its own.
        QTest::keyClick(&editor.view(), Qt::Key_Left);
        QTest::keyClick(&editor.view(), Qt::Key_Right);
        c.prepare(editor);
        editor.settle();
        QScrollBar& scroll = *editor.view().verticalScrollBar();
        ASSERT_GT(scroll.value(), 0);
        const int lineHeight = editor.view().fontMetrics().height();
        const auto caretInSight = [&editor] {
            return editor.view().viewport()->rect().contains(editor.view().cursorRect());
        };
        const RichText original = editor.view().content();
        const TextRange before = editor.view().selection();
        const int scrollBefore = scroll.value();

        c.act(editor);
        editor.settle();
        const RichText changed = editor.view().content();
        const TextRange after = editor.view().selection();
        const int scrollAfter = scroll.value();
        ASSERT_NE(changed, original);

        for (int step = 0; step < c.steps; ++step) {
            editor.undo();
            editor.settle();
        }
        EXPECT_EQ(editor.view().content(), original);
        EXPECT_EQ(editor.view().selection(), before);
        // The view stays where the edit was (the bottom margin may show).
        EXPECT_NEAR(scroll.value(), scrollBefore, lineHeight);
        EXPECT_TRUE(caretInSight());
        for (int step = 0; step < c.steps; ++step) {
            editor.redo();
            editor.settle();
        }
        EXPECT_EQ(editor.view().content(), changed);
        EXPECT_EQ(editor.view().selection(), after);
        EXPECT_NEAR(scroll.value(), scrollAfter, lineHeight);
        EXPECT_TRUE(caretInSight());

        // What is typed next lands at the caret, not at the top.
        for (int step = 0; step < c.steps; ++step) {
            editor.undo();
            editor.settle();
        }
        editor.type(QStringLiteral("Z"));
        EXPECT_EQ(editor.model.content().text().indexOf(u'Z'), before.location);
    }
}

TEST(NoteScrollView, WidthRule)
{
    struct Case {
        double document;
        double content;
        bool reset;
    } cases[]
        = { { 300.4, 300, false }, { 301, 300, true }, { 299.4, 300, true }, { 50, 0, false } };
    for (const Case& c : cases)
        EXPECT_EQ(NoteScrollView::needsWidthReset(c.document, c.content), c.reset) << c.document;
}

TEST(NoteTextView, WrapsAnywhereOnlyWhileTheNoteHoldsAVeryLongWord)
{
    const auto wrap = [](const Editor& editor) { return editor.view().wordWrapMode(); };
    Editor editor(plain(QStringLiteral("short words\n")));
    EXPECT_EQ(wrap(editor), QTextOption::WrapAtWordBoundaryOrAnywhere);

    // A long rule pasted in wraps anywhere, with the edit itself.
    editor.view().setSelection({ 12, 0 });
    editor.view().replaceText({ 12, 0 }, plain(QString(5000, u'-')));
    EXPECT_EQ(wrap(editor), QTextOption::WrapAnywhere);
    // Cutting it in two halves that are still long changes nothing.
    editor.view().replaceText({ 2500, 1 }, plain(QStringLiteral(" ")));
    editor.settle();
    EXPECT_EQ(wrap(editor), QTextOption::WrapAnywhere);

    // Once the last long word is gone the note wraps at words again.
    editor.view().replaceText({ 12, editor.view().content().length() - 12 }, RichText());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return wrap(editor) == QTextOption::WrapAtWordBoundaryOrAnywhere; }, 5000));

    // A page loaded with one wraps anywhere at once; one without, at words.
    editor.model.insertPageAfterCurrent();
    editor.settle();
    editor.view().replaceText({ 0, 0 }, plain(QString(3000, u'=')));
    editor.model.goToPage(0);
    editor.settle();
    EXPECT_EQ(wrap(editor), QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor.model.goToPage(1);
    editor.settle();
    EXPECT_EQ(wrap(editor), QTextOption::WrapAnywhere);
}

TEST(NoteTextView, AHugeLoadedPageIsTidiedToTheEndOutsideTheHistory)
{
    QString lines;
    while (lines.size() < 70000)
        lines += QStringLiteral("\u2022 item\n");
    Editor editor(plain(lines));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return editor.note.coordinator().pendingTidyPasses() == 0; }, 20000));
    const RichText& shown = editor.view().content();
    for (const int at : { 0, shown.length() / 2, shown.length() - 3 }) {
        const std::optional<ParagraphStyle> style = shown.attributesAt(at).paragraph;
        ASSERT_TRUE(style.has_value()) << at;
        EXPECT_GT(style->headIndent, 0) << at;
    }
    EXPECT_FALSE(editor.view().document()->isUndoAvailable());
}

// A large paste goes in tidied for the note's style, so the editor lays it
// out once: nothing in it is left for the tidy pass, the blocks have their
// formats, and it is one undo step like any paste.
TEST(NoteTextView, ALargePasteGoesInTidiedAsOneStep)
{
    struct Case {
        const char* name;
        QString note;
        int at;
        EditorCommand command;
    };
    QString lines;
    for (int i = 0; lines.size() < 6000; ++i)
        lines += i % 2 ? QStringLiteral("- [ ] todo %1\n").arg(i) : QStringLiteral("1. one\n");
    const QList<Case> cases {
        { "plain into an empty note", QString(), 0, EditorCommand::Paste },
        { "plain inside a bullet", QStringLiteral("\u2022 before after\nnext"), 9,
            EditorCommand::Paste },
        // The first pasted line makes the digit before it a numbered marker.
        { "plain after a digit", QStringLiteral("7"), 1, EditorCommand::Paste },
        { "markdown after a checklist line", QStringLiteral("\u25CB open line\n"), 12,
            EditorCommand::PasteMarkdown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor(plain(c.note));
        editor.model.setFontStyle(NoteFontStyle::Serif);
        editor.view().setFontStyle(NoteFontStyle::Serif);
        const RichText original = editor.view().content();
        QGuiApplication::clipboard()->setText(lines);
        editor.view().setSelection({ c.at, 0 });
        editor.view().runCommand(c.command);
        // Nothing is left for the tidy pass to change in what was pasted.
        const RichText& now = editor.view().content();
        const TextRange pasted { c.at, now.length() - original.length() };
        ASSERT_GT(pasted.length, lines.size() / 2);
        const TidyPass::Result pass = TidyPass::run(now, pasted, true, NoteFontStyle::Serif);
        EXPECT_EQ(pass.tidied.mid({ pasted.location - pass.window.location, pasted.length }),
            now.mid(pasted));
        editor.settle();
        // The paragraphs the paste joined are tidied after it.
        const RichText& shown = editor.view().content();
        const TidyPass::Result after = TidyPass::run(shown, pasted, true, NoteFontStyle::Serif);
        EXPECT_EQ(after.tidied, shown.mid(after.window));
        EXPECT_EQ(shown.attributesAt(c.at + 2).font->design, FontDescriptor::Design::Serif);
        EXPECT_EQ(editor.model.content().text(), shown.text());
        const RichTextDocument& bridge = editor.view().richText();
        for (QTextBlock block = editor.view().document()->begin(); block.isValid();
             block = block.next())
            ASSERT_EQ(block.blockFormat(), bridge.blockFormat(block)) << block.position();
        editor.undo();
        editor.settle();
        // Undo gives back the text with its attributes, also where the tidy
        // pass restyled text from before the paste.
        EXPECT_EQ(editor.view().content(), original);
        EXPECT_EQ(editor.model.content(), original);
    }
}

// Whatever the tidy pass restyles after an edit, pasted or typed, new text
// or text that was there before: the model holds what the editor shows, the
// document agrees with its mirror, one undo gives back the text and
// attributes from before the edit and one redo the tidied edit. Also when
// the text before the edit is not in the note's style (as after undoing a
// change of the note's font style), which the pass would restyle.
TEST(NoteTextView, UndoOfAnEditTakesBackItsTidyEverywhere)
{
    enum class Input { Paste, Type };
    struct Case {
        const char* name;
        QString note;
        int at;
        Input input;
        QString text;
        // Whether the pass restyles text from before the edit, in a note
        // already in its style.
        bool restylesOther;
    };
    QString largeList;
    while (largeList.size() < 5000)
        largeList += QStringLiteral("1. item\n");
    QString largeItems = QStringLiteral(" milk\n");
    while (largeItems.size() < 5000)
        largeItems += QStringLiteral("- [ ] more\n");
    const QList<Case> cases {
        // "7" and the pasted "1. " make a numbered marker of "71. ".
        { "small paste after a digit", QStringLiteral("7"), 1, Input::Paste,
            QStringLiteral("1. item"), true },
        { "large paste after a digit", QStringLiteral("7"), 1, Input::Paste, largeList, true },
        // The line above becomes a list item.
        { "small paste behind a bullet", QStringLiteral("first\n\u2022"), 7, Input::Paste,
            QStringLiteral(" milk\nnext"), true },
        { "large paste behind a number", QStringLiteral("first\n12."), 9, Input::Paste, largeItems,
            true },
        // A pasted marker makes a list item of the text after it.
        { "small paste of a circle", QStringLiteral("milk"), 0, Input::Paste,
            QStringLiteral("\u25CB "), true },
        { "typing after a digit", QStringLiteral("7"), 1, Input::Type, QStringLiteral("1. a"),
            true },
        { "typing behind a bullet", QStringLiteral("x\n\u2022"), 3, Input::Type,
            QStringLiteral(" b"), true },
        // The pass re-fonts only what came in.
        { "small paste on a line of its own", QStringLiteral("plain line\n"), 11, Input::Paste,
            QStringLiteral("1. item"), false },
        { "large paste on a line of its own", QStringLiteral("plain line\n"), 11, Input::Paste,
            largeList, false },
        { "typing on a line of its own", QStringLiteral("plain line\n"), 11, Input::Type,
            QStringLiteral("1. a"), false },
    };
    for (const bool inStyle : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(inStyle ? "text in the note's style" : "text in another style");
            // In the note's style: a stored page, normalised as every load is.
            // In another: the note's style changed under the loaded text.
            Editor editor(
                inStyle ? normalizeNoteText(plain(c.note), NoteFontStyle::Serif) : plain(c.note),
                inStyle ? NoteFontStyle::Serif : NoteFontStyle::Standard);
            if (!inStyle) {
                editor.model.setFontStyle(NoteFontStyle::Serif);
                editor.view().setFontStyle(NoteFontStyle::Serif);
                editor.model.setContent(editor.view().content());
            }
            editor.view().setSelection({ c.at, 0 });
            editor.settle();
            const RichText original = editor.view().content();
            const auto expectConsistent = [&editor](const char* when) {
                SCOPED_TRACE(when);
                const ChecklistTextView& view = editor.view();
                EXPECT_EQ(view.content(), view.richText().read({ 0, 1 << 20 }));
                EXPECT_EQ(editor.model.content(), view.content());
                for (QTextBlock block = view.document()->begin(); block.isValid();
                     block = block.next())
                    ASSERT_EQ(block.blockFormat(), view.richText().blockFormat(block))
                        << block.position();
            };
            expectConsistent("before");

            if (c.input == Input::Paste) {
                QGuiApplication::clipboard()->setText(c.text);
                QTest::keyClick(&editor.view(), Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(&editor.view(), c.text);
            }
            editor.settle();
            const RichText edited = editor.view().content();
            ASSERT_EQ(edited.text(), QString(original.text()).insert(c.at, c.text));
            const RichText otherBefore = original.mid({ 0, c.at });
            const RichText otherAfter = original.mid({ c.at, original.length() - c.at });
            const bool restyled = edited.mid({ 0, c.at }) != otherBefore
                || edited.mid({ c.at + int(c.text.size()), otherAfter.length() }) != otherAfter;
            if (inStyle) {
                EXPECT_EQ(restyled, c.restylesOther);
            }
            EXPECT_EQ(edited.attributesAt(c.at + int(c.text.size()) - 1).font->design,
                FontDescriptor::Design::Serif);
            expectConsistent("edited");

            editor.undo();
            editor.settle();
            EXPECT_EQ(editor.view().content(), original);
            EXPECT_FALSE(editor.view().document()->isUndoAvailable());
            expectConsistent("undone");

            editor.redo();
            editor.settle();
            EXPECT_EQ(editor.view().content(), edited);
            EXPECT_FALSE(editor.view().document()->isRedoAvailable());
            expectConsistent("redone");
        }
    }
}

// Undoing a change of the note's font style leaves the note in its new
// style (the next text typed takes it) but must show the text as it was:
// the tidy pass does not restyle what undo gave back, however undo came.
TEST(NoteTextView, UndoOfTheNoteStyleIsNotTidiedAgain)
{
    const auto keys
        = [](ChecklistTextView& view) { QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier); };
    const auto contextMenu = [](ChecklistTextView& view) {
        const std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
        QAction* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
        ASSERT_NE(undo, nullptr);
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
    };
    const std::pair<const char*, std::function<void(ChecklistTextView&)>> undoWays[]
        = { { "keys", keys }, { "context menu", contextMenu } };
    for (const auto& [way, undo] : undoWays) {
        SCOPED_TRACE(way);
        Editor editor(plain(QStringLiteral("7\n\u2022 item")));
        editor.model.setContent(editor.view().content());
        const RichText loaded = editor.view().content();
        editor.view().applyFontStyle(NoteFontStyle::Serif, editor.model);
        editor.settle();
        const RichText styled = editor.view().content();
        ASSERT_NE(styled, loaded);

        undo(editor.view());
        editor.settle();
        EXPECT_EQ(editor.view().content(), loaded);
        EXPECT_EQ(editor.model.content(), loaded);
        EXPECT_FALSE(editor.view().document()->isUndoAvailable());

        editor.redo();
        editor.settle();
        EXPECT_EQ(editor.view().content(), styled);
        EXPECT_EQ(editor.model.content(), styled);
    }
}

// Input that comes before the tidy pass of the last edit has run (keys
// arrive in a burst): the pass still joins its own edit's step, so undoing
// the later input leaves the earlier edit tidied, in view and model.
TEST(NoteTextView, ATidyPassJoinsItsOwnEditWhenInputFollowsAtOnce)
{
    const RichText note = normalizeNoteText(plain(QStringLiteral("7")), NoteFontStyle::Serif);
    QGuiApplication::clipboard()->setText(QStringLiteral("1. item"));

    Editor unhurried(note, NoteFontStyle::Serif);
    unhurried.view().setSelection({ 1, 0 });
    QTest::keyClick(&unhurried.view(), Qt::Key_V, Qt::ControlModifier);
    unhurried.settle();
    const RichText pasted = unhurried.view().content();

    Editor editor(note, NoteFontStyle::Serif);
    const RichText original = editor.view().content();
    editor.view().setSelection({ 1, 0 });
    // Straight to the view, as QTest's key clicks give the event loop a turn.
    const auto press = [&editor](int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&editor.view(), &event);
    };
    press(Qt::Key_V, Qt::ControlModifier, QString());
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_EQ(editor.view().content().text(), QStringLiteral("71. item\n72. "));
    editor.settle();
    EXPECT_EQ(editor.model.content(), editor.view().content());

    editor.undo();
    editor.settle();
    EXPECT_EQ(editor.view().content(), pasted);
    EXPECT_EQ(editor.model.content(), pasted);
    editor.undo();
    editor.settle();
    EXPECT_EQ(editor.view().content(), original);
    EXPECT_EQ(editor.model.content(), original);
    EXPECT_FALSE(editor.view().document()->isUndoAvailable());
}

// Each paragraph keeps the direction of its first strong character, as Qt
// finds it, from the layout of the key that changed it on, and undo gives
// the old direction back.
TEST(NoteTextView, ParagraphsTakeTheDirectionOfTheirFirstStrongCharacter)
{
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    // Qt's own reading of a paragraph that has no direction of its own.
    const auto qtDirection = [](const QString& paragraph) {
        QTextDocument document;
        document.setPlainText(paragraph);
        return document.begin().textDirection();
    };
    const auto expectAsQt = [&](const Editor& editor, const char* when) {
        for (QTextBlock block = editor.view().document()->begin(); block.isValid();
             block = block.next()) {
            const Qt::LayoutDirection wanted = qtDirection(block.text());
            EXPECT_EQ(block.textDirection(), wanted) << when << " block " << block.blockNumber();
            // The direction the paragraph was last laid out in.
            if (block.layout() && block.layout()->lineCount() > 0) {
                EXPECT_EQ(block.layout()->textOption().textDirection(), wanted)
                    << when << " block " << block.blockNumber();
            }
        }
    };
    const auto directions = [](const Editor& editor) {
        QList<Qt::LayoutDirection> found;
        for (QTextBlock b = editor.view().document()->begin(); b.isValid(); b = b.next())
            found.append(b.textDirection());
        return found;
    };
    struct Case {
        QString text;
        int caret;
        std::optional<QString> typed; // otherwise Backspace
        QList<Qt::LayoutDirection> after;
    };
    const QList<Case> cases {
        { u"abc\n"_qs + hebrew + u"\n123 "_qs + hebrew + u"\n"_qs, 3, u"x"_qs,
            { Qt::LeftToRight, Qt::RightToLeft, Qt::RightToLeft, Qt::LeftToRight } },
        { u"abc\n\ndef"_qs, 4, hebrew, { Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight } },
        { hebrew + u" abc"_qs, 0, u"a"_qs, { Qt::LeftToRight } },
        { u"12 "_qs + hebrew, 3, u"b"_qs, { Qt::LeftToRight } },
        { u"\n"_qs + hebrew, 1, std::nullopt, { Qt::RightToLeft } },
        { u"a\n"_qs + hebrew, 2, std::nullopt, { Qt::LeftToRight } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Editor editor(plain(c.text));
        expectAsQt(editor, "loaded");
        const QList<Qt::LayoutDirection> before = directions(editor);
        editor.view().setSelection({ c.caret, 0 });
        if (c.typed) {
            // Key events carrying the characters, as a keyboard layout sends them.
            for (const QChar character : *c.typed) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
                QCoreApplication::sendEvent(&editor.view(), &press);
            }
        } else
            QTest::keyClick(&editor.view(), Qt::Key_Backspace);
        // Laid out by the key itself, before any deferred pass.
        expectAsQt(editor, "typed");
        EXPECT_EQ(directions(editor), c.after);
        editor.settle();
        expectAsQt(editor, "tidied");
        editor.undo();
        editor.settle();
        EXPECT_EQ(editor.view().content().text(), c.text);
        EXPECT_EQ(directions(editor), before);
        expectAsQt(editor, "undone");
    }
}

TEST(NoteTextView, ALargePasteIsLaidOutForTheViewAndShowsTheCaret)
{
    QString lines;
    for (int i = 0; lines.size() < 30000; ++i)
        lines
            += QStringLiteral("- [ ] item %1 with words enough to wrap in a narrow note\n").arg(i);
    QString longNote;
    while (longNote.size() < 70000)
        longNote += QStringLiteral("\u25CB an item already in the note\n");
    struct Case {
        const char* name;
        QString note;
        int at;
        int replaced = 0;
    };
    // Most of the note, or a part of it; with a scroll bar before or not.
    const QList<Case> cases { { "into an empty note", QString(), 0 },
        { "before a line", QStringLiteral("last line"), 0 },
        { "over most of a long note", longNote, 31, int(longNote.size()) - 62 },
        { "into a long note", longNote, 31 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor(plain(c.note));
        ChecklistTextView& view = editor.view();
        QTextDocument* document = view.document();
        // The loaded note is laid out to its end first, as it is once shown
        // for a moment: Qt loses track of a lazy layout still under way
        // when text goes in before it.
        document->documentLayout()->documentSize();
        QGuiApplication::clipboard()->setText(lines);
        view.setSelection({ c.at, c.replaced });
        view.runCommand(EditorCommand::Paste);
        editor.settle();
        EXPECT_EQ(view.selection(), (TextRange { c.at + int(lines.size()), 0 }));
        EXPECT_EQ(view.content().length(), c.note.size() - c.replaced + lines.size());
        EXPECT_EQ(document->pageSize(), QSizeF(view.viewport()->width(), -1));
        EXPECT_TRUE(view.viewport()->rect().contains(view.cursorRect()));
        // Laid out as the same text laid out afresh at the same width.
        const std::unique_ptr<QTextDocument> fresh(document->clone());
        EXPECT_EQ(
            document->documentLayout()->documentSize(), fresh->documentLayout()->documentSize());
    }
}

// A paste larger than a slice goes in over several event-loop turns: the
// note holds all of it from the start, the window answers meanwhile, what is
// typed meanwhile follows the pasted text, commands wait for it, and one
// undo takes it all back.
TEST(NoteTextView, ALargePasteGoesInSlicesWhileTheWindowAnswers)
{
    QString lines;
    for (int i = 0; lines.size() < 100000; ++i)
        lines += i % 2 ? QStringLiteral("- [ ] todo %1\n").arg(i)
                       : QStringLiteral("a line %1\n").arg(i);
    struct Case {
        const char* name;
        QString note;
        int at;
        int replaced;
        EditorCommand command;
    };
    const QList<Case> cases {
        { "plain into an empty note", QString(), 0, 0, EditorCommand::Paste },
        { "plain over a selection", QStringLiteral("before [gone] after"), 7, 6,
            EditorCommand::Paste },
        { "markdown into a checklist line", QStringLiteral("\u25CB open line\nlast"), 7, 0,
            EditorCommand::PasteMarkdown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor(plain(c.note));
        ChecklistTextView& view = editor.view();
        editor.model.setFontStyle(NoteFontStyle::Serif);
        view.setFontStyle(NoteFontStyle::Serif);
        const RichText original = view.content();
        const QString pasted = c.command == EditorCommand::Paste
            ? lines
            : MarkdownFormatting::attributedString(lines).text();
        QString expected = original.text();
        expected.replace(c.at, c.replaced, pasted);

        QGuiApplication::clipboard()->setText(lines);
        view.setSelection({ c.at, c.replaced });
        view.runCommand(c.command);
        ASSERT_TRUE(view.isInsertingSlices());
        EXPECT_LT(view.content().length(), expected.size());
        // A save now would keep the whole paste.
        EXPECT_EQ(editor.model.content().text(), expected);

        bool answeredDuringThePaste = false;
        QTimer::singleShot(0, &view, [&] { answeredDuringThePaste = view.isInsertingSlices(); });
        QTest::keyClicks(&view, QStringLiteral("xy"));
        view.toggleTrait(FormattingCommands::Trait::Bold);
        QTest::keyClicks(&view, QStringLiteral("z"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isInsertingSlices(); }, 30000));
        editor.settle();
        EXPECT_TRUE(answeredDuringThePaste);

        QString typed = expected;
        typed.insert(c.at + int(pasted.size()), QStringLiteral("xyz"));
        EXPECT_EQ(view.content().text(), typed);
        EXPECT_EQ(editor.model.content(), view.content());
        // Tidied for the note's style all through, as if it went in at once.
        const TidyPass::Result pass = TidyPass::run(
            view.content(), { c.at, int(pasted.size()) }, true, NoteFontStyle::Serif);
        EXPECT_EQ(pass.tidied, view.content().mid(pass.window));
        EXPECT_EQ(view.content().attributesAt(c.at + int(pasted.size()) / 2).font->design,
            FontDescriptor::Design::Serif);
        // The bold command came after "xy": "z" is bold, "y" is not.
        const int end = c.at + int(pasted.size());
        EXPECT_FALSE(view.content().attributesAt(end + 1).font.value_or(FontDescriptor()).bold);
        EXPECT_TRUE(view.content().attributesAt(end + 2).font.value_or(FontDescriptor()).bold);

        // Typing, then the paste, each one undo step.
        editor.undo();
        editor.settle();
        EXPECT_EQ(view.content().text(), expected);
        editor.undo();
        editor.settle();
        EXPECT_EQ(view.content(), original);
        EXPECT_EQ(editor.model.content(), original);
        EXPECT_EQ(view.selection(), (TextRange { c.at, c.replaced }));
        editor.redo();
        editor.settle();
        EXPECT_EQ(view.content().text(), expected);
        EXPECT_EQ(view.selection(), (TextRange { end, 0 }));
    }
}

// A Paste Markdown too long to convert in one turn is converted over
// several: the window answers meanwhile, what is typed meanwhile follows the
// paste, the note comes out as with the whole text converted at once, and
// one undo takes the paste back.
TEST(NoteTextView, ALongPasteMarkdownIsConvertedWhileTheWindowAnswers)
{
    QString markdown;
    for (int i = 0; markdown.size() < 3 * SlicedMarkdown::kAtOnceLength; ++i) {
        switch (i % 4) {
        case 0: markdown += QStringLiteral("- [ ] todo %1\n").arg(i); break;
        case 1: markdown += QStringLiteral("- [x] done **bold** %1\n").arg(i); break;
        case 2: markdown += QStringLiteral("```\ncode %1\n```\n").arg(i); break;
        default: markdown += QStringLiteral("%1. number _it_\n").arg(i); break;
        }
    }
    const RichText note = plain(QStringLiteral("before after"));
    constexpr int kAt = 7;
    // The same text converted at once and put in as one edit.
    Editor atOnce(note);
    atOnce.view().applyEdit({ { kAt, 0 }, MarkdownFormatting::attributedString(markdown), false });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !atOnce.view().isInsertingSlices(); }, 30000));
    atOnce.type(QStringLiteral("xy"));

    Editor editor(note);
    ChecklistTextView& view = editor.view();
    const RichText original = view.content();
    QGuiApplication::clipboard()->setText(markdown);
    view.setSelection({ kAt, 0 });
    view.runCommand(EditorCommand::PasteMarkdown);
    ASSERT_TRUE(view.isInsertingSlices());
    EXPECT_EQ(view.content(), original);
    bool answeredWhileConverting = false;
    QTimer::singleShot(0, &view,
        [&] { answeredWhileConverting = view.isInsertingSlices() && view.content() == original; });
    QTest::keyClicks(&view, QStringLiteral("xy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isInsertingSlices(); }, 30000));
    editor.settle();
    EXPECT_TRUE(answeredWhileConverting);
    EXPECT_EQ(view.content(), atOnce.view().content());
    EXPECT_EQ(editor.model.content(), view.content());

    editor.undo();
    editor.settle();
    editor.undo();
    editor.settle();
    EXPECT_EQ(view.content(), original);
    EXPECT_EQ(editor.model.content(), original);
}

// A page loaded while a long Paste Markdown is converted drops it: it was
// for the page that went.
TEST(NoteTextView, ALoadDuringAPasteMarkdownConversionDropsIt)
{
    Editor editor(plain(QStringLiteral("first page")));
    ChecklistTextView& view = editor.view();
    QString markdown;
    while (markdown.size() < 3 * SlicedMarkdown::kAtOnceLength)
        markdown += QStringLiteral("- [ ] a pasted item\n");
    QGuiApplication::clipboard()->setText(markdown);
    view.setSelection({ 10, 0 });
    view.runCommand(EditorCommand::PasteMarkdown);
    ASSERT_TRUE(view.isInsertingSlices());

    editor.model.insertPageAfterCurrent();
    editor.note.updateFromModel();
    EXPECT_FALSE(view.isInsertingSlices());
    QTest::keyClicks(&view, QStringLiteral("z"));
    editor.settle();
    EXPECT_EQ(view.content().text(), QStringLiteral("z"));
    editor.model.goToPage(0);
    editor.note.updateFromModel();
    EXPECT_EQ(view.content().text(), QStringLiteral("first page"));
}

// A page loaded while a large paste goes in drops the rest of it from the
// editor; the note already holds it, so turning back shows all of it.
TEST(NoteTextView, ALoadDuringALargePasteKeepsThePasteInTheNote)
{
    Editor editor(plain(QStringLiteral("first page")));
    ChecklistTextView& view = editor.view();
    QString lines;
    while (lines.size() < 200000)
        lines += QStringLiteral("a pasted line\n");
    QGuiApplication::clipboard()->setText(lines);
    view.setSelection({ 10, 0 });
    view.runCommand(EditorCommand::Paste);
    ASSERT_TRUE(view.isInsertingSlices());
    const QString whole = editor.model.content().text();
    EXPECT_EQ(whole, QStringLiteral("first page") + lines);

    editor.model.insertPageAfterCurrent();
    editor.note.updateFromModel();
    EXPECT_FALSE(view.isInsertingSlices());
    EXPECT_EQ(view.content(), NoteModel::emptyPage());
    editor.model.goToPage(0);
    editor.note.updateFromModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isInsertingSlices(); }, 30000));
    EXPECT_EQ(view.content().text(), whole);
}

// A page longer than a slice is tidied for the note's style a slice at a
// time as it loads, as the tidy pass would leave it whole: the pass that
// follows a load finds nothing left to change, so nothing is laid out twice.
TEST(NoteTextView, AHugePageIsTidiedAsItLoads)
{
    QString lines;
    for (int i = 0; lines.size() < 100000; ++i) {
        lines += i % 3 ? QStringLiteral("\u25CB item %1\n").arg(i)
                       : QStringLiteral("%1. a numbered line with a few words\n").arg(i);
    }
    const RichText page = plain(lines);
    for (const NoteFontStyle style : { NoteFontStyle::Standard, NoteFontStyle::Serif }) {
        SCOPED_TRACE(rawValue(style).toStdString());
        NoteModel model(QUuid::createUuid(), page, 0, QString(), QRectF(0, 0, 260, 220), false,
            std::nullopt, true);
        model.setFontStyle(style);
        NoteTextView note(model);
        ChecklistTextView& view = *note.textView();
        int restyled = 0;
        QObject::connect(view.document(), &QTextDocument::contentsChange,
            [&](int, int removed, int added) { restyled += removed == added ? 1 : 0; });
        ASSERT_TRUE(view.isInsertingSlices());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isInsertingSlices(); }, 30000));
        QCoreApplication::processEvents();
        EXPECT_EQ(view.content(), TidyPass::tidyAll(page, style));
        EXPECT_EQ(restyled, 0);
    }
}

// A page longer than a slice goes into the editor a slice per event-loop
// turn after its first: the window answers meanwhile, what is typed
// meanwhile follows, and the load is neither in the undo history nor
// written back.
TEST(NoteTextView, AHugePageLoadsInSlicesWhileTheWindowAnswers)
{
    QString lines;
    for (int i = 0; lines.size() < 100000; ++i)
        lines += QStringLiteral("\u25CB item %1\n").arg(i);
    const RichText page = normalizeNoteText(plain(lines), NoteFontStyle::Standard);
    NoteModel model(
        QUuid::createUuid(), page, 0, QString(), QRectF(0, 0, 260, 220), false, std::nullopt, true);
    int writes = 0;
    QObject::connect(&model, &NoteModel::aboutToChange, [&] { ++writes; });
    NoteTextView note(model);
    note.resize(260, 220);
    note.show();
    ChecklistTextView& view = *note.textView();
    ASSERT_TRUE(view.isInsertingSlices());
    EXPECT_LT(view.content().length(), page.length());

    bool answeredDuringTheLoad = false;
    int writesDuringTheLoad = -1;
    QTimer::singleShot(0, &view, [&] {
        answeredDuringTheLoad = view.isInsertingSlices();
        writesDuringTheLoad = writes;
    });
    QTest::keyClicks(&view, QStringLiteral("ab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isInsertingSlices(); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answeredDuringTheLoad);
    EXPECT_EQ(writesDuringTheLoad, 0);
    EXPECT_EQ(view.content().text(), QStringLiteral("ab") + page.text());
    EXPECT_EQ(model.content(), view.content());

    // Only the typing is in the history.
    const int writesBeforeUndo = writes;
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.content().text(), page.text());
    EXPECT_EQ(model.content().text(), page.text());
    EXPECT_GT(writes, writesBeforeUndo);
    EXPECT_FALSE(view.document()->isUndoAvailable());
}
