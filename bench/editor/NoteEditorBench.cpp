#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/NoteTextView.h"
#include "notes/NoteModel.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QUuid>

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
    QCoreApplication::processEvents();
    ChecklistTextView& view = *note.textView();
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
