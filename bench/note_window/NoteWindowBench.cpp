// Opening note windows is part of start-up: 100 notes from their models to
// their first paint.
#include "common/Clock.h"
#include "note_window/widgets/NotePanel.h"
#include "notes/NoteModel.h"

#include <QApplication>
#include <QFile>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int kNotes = 100;

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE))
                             : 0;
}

std::unique_ptr<NoteModel> noteModel(int i)
{
    const QString text = QStringLiteral("Note %1\n○ milk\n● eggs\n• bread and butter\nSome longer "
                                        "line of text to wrap across the note.")
                             .arg(i);
    auto model = std::make_unique<NoteModel>(QUuid::createUuid(), RichText(text), i % 8,
        i % 3 == 0 ? QStringLiteral("Title %1").arg(i) : QString(),
        QRectF(40 + i % 10 * 20, 40 + i % 7 * 20, 260, 220), false, std::nullopt, true);
    if (i % 4 == 0) model->insertPageAfterCurrent();
    return model;
}

using Panels = std::vector<std::unique_ptr<NotePanel>>;

// Opens `count` note windows and paints each once.
void openAndPaint(Panels& panels, int count)
{
    for (int i = 0; i < count; ++i) {
        auto model = noteModel(i);
        const QRectF frame = model->frame();
        panels.push_back(std::make_unique<NotePanel>(
            std::move(model), frame, Clock::system(), NotePanel::Services {}));
        panels.back()->show();
    }
    QCoreApplication::processEvents();
    for (auto& panel : panels)
        panel->repaint();
    QCoreApplication::processEvents();
}

void BM_OpenNoteWindows(benchmark::State& state)
{
    double perNote = 0;
    for (auto _ : state) {
        Panels panels;
        openAndPaint(panels, kNotes);
        // Resident memory of a further 100 open notes, measured while the
        // first 100 stay open so shared one-time costs are left out.
        state.PauseTiming();
        // Only the first round: later ones reuse memory freed before them.
        if (perNote == 0) {
            const double before = residentBytes();
            Panels more;
            openAndPaint(more, kNotes);
            perNote = (residentBytes() - before) / kNotes;
        }
        panels.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rss_per_note_KiB"] = perNote / 1024;
}
BENCHMARK(BM_OpenNoteWindows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
