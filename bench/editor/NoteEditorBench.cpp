#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/NoteTextView.h"
#include "notes/NoteModel.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"
#include "richtext/markdown/MarkdownFormatting.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

// About 100 KB of note text: headings, checklists, bullets, numbers, prose.
RichText largeNote()
{
    RichText text;
    QString body;
    for (int i = 0; body.size() < 100 * 1024; ++i) {
        switch (i % 5) {
        case 0: body += QStringLiteral("\u25CB Item %1 still to do on the list\n").arg(i); break;
        case 1: body += QStringLiteral("\u25CF Item %1 done and struck through\n").arg(i); break;
        case 2:
            body += QStringLiteral("\u2022 A bullet with a few words, number %1\n").arg(i);
            break;
        case 3: body += QStringLiteral("%1. A numbered line of the note\n").arg(i); break;
        default:
            body += QStringLiteral("Plain prose that goes on for a while so that the paragraph "
                                   "wraps over more than one line in a narrow note %1\n")
                        .arg(i);
        }
    }
    text.append(body, plainAttributes());
    return normalizeNoteText(text, NoteFontStyle::Standard);
}

// One keystroke in the middle of the note: the insertion, the write-back of
// the page to the model, and the deferred tidy pass.
void BM_KeystrokeIn100KbNote(benchmark::State& state)
{
    NoteModel model(QUuid::createUuid(), largeNote(), 0, QString(), QRectF(0, 0, 260, 400), false,
        std::nullopt, true);
    NoteTextView note(model);
    note.resize(260, 400);
    ChecklistTextView& view = *note.textView();
    // A note this long loads in slices; keys would wait for them.
    do
        QCoreApplication::processEvents();
    while (view.isInsertingSlices());
    view.setSelection({ view.content().length() / 2, 0 });
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&view, &press);
        QCoreApplication::processEvents();
    }
    state.counters["bytes"] = double(model.content().length() * 2);
    if (model.content().length() != view.content().length())
        state.SkipWithError("model and editor differ");
}
BENCHMARK(BM_KeystrokeIn100KbNote)->Unit(benchmark::kMicrosecond);

// A note holding one paragraph of `length` characters (a pasted rule).
RichText longParagraph(int length)
{
    return normalizeNoteText(
        RichText(QString(length, u'-'), plainAttributes()), NoteFontStyle::Standard);
}

// A shown note editor, laid out and painted as on screen.
struct ShownNote {
    explicit ShownNote(const RichText& content)
        : model(QUuid::createUuid(), content, 0, QString(), QRectF(0, 0, 260, 400), false,
            std::nullopt, true),
          note(model)
    {
        note.resize(260, 400);
        note.show();
        settle();
    }
    ChecklistTextView& view() const { return *note.textView(); }
    // Runs the deferred work (the slices of a large edit, tidy pass,
    // layout) and paints the view.
    void settle()
    {
        do
            QCoreApplication::processEvents();
        while (note.textView()->isInsertingSlices());
        note.textView()->viewport()->repaint();
    }
    NoteModel model;
    NoteTextView note;
};

void putOnClipboard(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Pastes `text` into an empty note until it shows (the edit, write-back,
// tidy pass, layout and first paint).
void pasteIntoEmptyNote(benchmark::State& state, const QString& text, EditorCommand command)
{
    putOnClipboard(text);
    for (auto _ : state) {
        state.PauseTiming();
        auto note = std::make_unique<ShownNote>(RichText());
        state.ResumeTiming();
        note->view().runCommand(command);
        note->settle();
        benchmark::DoNotOptimize(note->model.content().length());
        state.PauseTiming();
        if (note->view().content().length() == 0) state.SkipWithError("nothing pasted");
        note.reset();
        state.ResumeTiming();
    }
    state.counters["chars"] = double(text.size());
}

// A 200,000-character paragraph pasted as plain text.
void BM_PasteLongParagraph(benchmark::State& state)
{
    pasteIntoEmptyNote(state, QString(200000, u'-'), EditorCommand::Paste);
}
BENCHMARK(BM_PasteLongParagraph)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1 MB of short lines pasted as plain text.
void BM_PasteMegabyteOfLines(benchmark::State& state)
{
    QString text;
    while (text.size() < 1000000)
        text += QStringLiteral("- [ ] line\n");
    pasteIntoEmptyNote(state, text, EditorCommand::Paste);
}
BENCHMARK(BM_PasteMegabyteOfLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1 MB of Markdown: 100,000 checklist, bullet and numbered lines.
QString markdownMegabyte()
{
    QString text;
    for (int i = 0; text.size() < 1000000; ++i) {
        switch (i % 3) {
        case 0: text += QStringLiteral("- [ ] todo\n"); break;
        case 1: text += QStringLiteral("- bullet1\n"); break;
        default: text += QStringLiteral("1. number\n"); break;
        }
    }
    return text;
}

// Paste Markdown of 1 MB: 100,000 checklist, bullet and numbered lines.
void BM_PasteMarkdownMegabyte(benchmark::State& state)
{
    const QString text = markdownMegabyte();
    pasteIntoEmptyNote(state, text, EditorCommand::PasteMarkdown);
}
BENCHMARK(BM_PasteMarkdownMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undo of a Paste Markdown of `kilobytes` of checklist lines, until shown.
void BM_UndoChecklistPaste(benchmark::State& state)
{
    QString text;
    while (text.size() < state.range(0) * 1000)
        text += QStringLiteral("- [ ] todo\n");
    putOnClipboard(text);
    for (auto _ : state) {
        state.PauseTiming();
        auto note = std::make_unique<ShownNote>(RichText());
        note->view().runCommand(EditorCommand::PasteMarkdown);
        note->settle();
        state.ResumeTiming();
        note->view().runCommand(EditorCommand::Undo);
        note->settle();
        state.PauseTiming();
        if (note->view().content().length() != 0) state.SkipWithError("undo left text");
        note.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoChecklistPaste)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

// One typed key at the end of a 200,000-character paragraph, until shown.
void BM_KeystrokeInLongParagraph(benchmark::State& state)
{
    ShownNote note(longParagraph(200000));
    ChecklistTextView& view = note.view();
    view.setSelection({ state.range(0) ? view.content().length() : 100000, 0 });
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&view, &press);
        note.settle();
    }
    if (note.model.content().length() != view.content().length())
        state.SkipWithError("model and editor differ");
}
BENCHMARK(BM_KeystrokeInLongParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor under the two above: the same keystroke in a bare QTextEdit of
// the same size holding the same paragraph, with nothing of ours but the
// wrap mode the note takes for a word this long.
void BM_KeystrokeInLongParagraphBareTextEdit(benchmark::State& state)
{
    QTextEdit edit;
    edit.setWordWrapMode(QTextOption::WrapAnywhere);
    edit.setPlainText(QString(200000, u'-'));
    edit.resize(260, 400);
    edit.show();
    QCoreApplication::processEvents();
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(state.range(0) ? edit.document()->characterCount() - 1 : 100000);
    edit.setTextCursor(cursor);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&edit, &press);
        QCoreApplication::processEvents();
        edit.viewport()->repaint();
    }
}
BENCHMARK(BM_KeystrokeInLongParagraphBareTextEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One keystroke in a shown 100 KB note, with the layout of the rest of the
// document and the paint that follows: in the middle (0), or near the top
// (1), where the real-program benches type; Qt moves every paragraph below
// an edit, so the top is the dearest place.
void BM_KeystrokeIn100KbShownNote(benchmark::State& state)
{
    ShownNote note(largeNote());
    ChecklistTextView& view = note.view();
    view.setSelection(
        { state.range(0) ? view.lineRange(0).end() : view.content().length() / 2, 0 });
    note.settle();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&view, &press);
        QCoreApplication::processEvents();
    }
    if (note.model.content().length() != view.content().length())
        state.SkipWithError("model and editor differ");
}
BENCHMARK(BM_KeystrokeIn100KbShownNote)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor under the middle case above: the same text and keystroke in a
// bare, shown QTextEdit of the same size.
void BM_KeystrokeIn100KbBareTextEdit(benchmark::State& state)
{
    QTextEdit edit;
    edit.setPlainText(largeNote().text());
    edit.resize(260, 400);
    edit.show();
    QCoreApplication::processEvents();
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(edit.document()->characterCount() / 2);
    edit.setTextCursor(cursor);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&edit, &press);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_KeystrokeIn100KbBareTextEdit)->Unit(benchmark::kMicrosecond);

// Opening a note that holds a 200,000-character paragraph, until shown.
void BM_OpenLongParagraph(benchmark::State& state)
{
    const RichText content = longParagraph(200000);
    for (auto _ : state) {
        ShownNote note(content);
        benchmark::DoNotOptimize(note.view().content().length());
    }
}
BENCHMARK(BM_OpenLongParagraph)->Unit(benchmark::kMillisecond)->Iterations(3);

// The longest the event loop goes without answering: the longest wait
// between two firings of a 1 ms timer.
class LongestWait {
public:
    LongestWait()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout,
            [this] { m_longest = std::max(m_longest, m_since.restart()); });
        m_since.start();
        m_timer.start();
    }
    double milliseconds() const { return double(m_longest); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Until the editor holds all the note holds, and then shows it.
void settleLargeEdit(ShownNote& note)
{
    while (note.view().content().length() != note.model.content().length())
        QCoreApplication::processEvents();
    note.settle();
}

// Pastes `text` into an empty shown note while the event loop runs; the
// time until it shows, and the longest the window went without answering.
void pasteWhileAnswering(benchmark::State& state, const QString& text, EditorCommand command)
{
    putOnClipboard(text);
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto note = std::make_unique<ShownNote>(RichText());
        state.ResumeTiming();
        const LongestWait wait;
        note->view().runCommand(command);
        settleLargeEdit(*note);
        state.PauseTiming();
        longest = std::max(longest, wait.milliseconds());
        if (note->view().content().length() == 0) state.SkipWithError("nothing pasted");
        note.reset();
        state.ResumeTiming();
    }
    state.counters["longest_wait_ms"] = longest;
}

// 10 MB of text (10,000,000 characters) in short lines pasted as plain text.
void BM_PasteTenMegabytesAnswering(benchmark::State& state)
{
    QString text;
    while (text.size() < 10000000)
        text += QStringLiteral("a line of pasted text, number 12345\n");
    pasteWhileAnswering(state, text, EditorCommand::Paste);
}
BENCHMARK(BM_PasteTenMegabytesAnswering)->Unit(benchmark::kMillisecond)->Iterations(2);

// Paste Markdown of 1 MB while the event loop runs.
void BM_PasteMarkdownMegabyteAnswering(benchmark::State& state)
{
    const QString text = markdownMegabyte();
    pasteWhileAnswering(state, text, EditorCommand::PasteMarkdown);
}
BENCHMARK(BM_PasteMarkdownMegabyteAnswering)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opens a note made from `markdown`, as automation's AddNote makes it,
// until it shows; with `typeAtEnd`, then types a key at its end. Reports
// the longest the program went without answering meanwhile.
void openMarkdownNote(benchmark::State& state, const QString& markdown, bool typeAtEnd)
{
    double longest = 0;
    for (auto _ : state) {
        const LongestWait wait;
        const RichText content = normalizeNoteText(
            MarkdownFormatting::attributedString(markdown), NoteFontStyle::Standard);
        auto note = std::make_unique<ShownNote>(content);
        settleLargeEdit(*note);
        if (typeAtEnd) {
            note->view().setSelection({ note->view().content().length(), 0 });
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(&note->view(), &press);
            note->settle();
        }
        state.PauseTiming();
        longest = std::max(longest, wait.milliseconds());
        note.reset();
        state.ResumeTiming();
    }
    state.counters["longest_wait_ms"] = longest;
}

// A note made from 50,000 checklist lines of Markdown.
void BM_OpenNoteOfFiftyThousandChecklistLines(benchmark::State& state)
{
    QString markdown;
    for (int i = 0; i < 50000; ++i)
        markdown += QStringLiteral("- [ ] checklist item %1\n").arg(i);
    openMarkdownNote(state, markdown, false);
}
BENCHMARK(BM_OpenNoteOfFiftyThousandChecklistLines)->Unit(benchmark::kMillisecond)->Iterations(2);

// Lines that start with a long run of digits and ". x" (argument 0: digits
// per line, argument 1: lines; about 500 KB each), then a key at the end.
void BM_OpenNoteOfAbsurdListNumbers(benchmark::State& state)
{
    const QString line = QString(int(state.range(0)), u'9') + QStringLiteral(". x\n");
    openMarkdownNote(state, line.repeated(state.range(1)), true);
}
BENCHMARK(BM_OpenNoteOfAbsurdListNumbers)
    ->Args({ 5000, 100 })
    ->Args({ 500000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
