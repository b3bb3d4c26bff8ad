// Saving and loading 100 notes of 5 pages with 2 KB of rich text each.
#include "common/Style.h"
#include "notes/NoteModel.h"
#include "notes/NoteStore.h"
#include "notes/SavedNotes.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// About 2 KB of text with bold, coloured and struck-through runs.
RichText richPage(int seed)
{
    TextAttributes plain;
    plain.font = defaultNoteFont();
    plain.foreground = inkColor();
    TextAttributes bold = plain;
    bold.font = defaultNoteFont().withBold(true);
    TextAttributes done = plain;
    done.foreground = doneInkColor();
    done.strikethrough = 1;
    RichText page;
    // The length is tested before a line is added, so a page ends on a whole line slightly past
    // the limit: page 0 stops after 35 lines, at 2055 characters.
    for (int line = 0; page.length() < 2048; ++line) {
        page.append(QStringLiteral("○ "), plain);
        page.append(QStringLiteral("Item %1 of note %2 ").arg(line).arg(seed), bold);
        page.append(QStringLiteral("with some ordinary words — ünïcödé too\n"),
            line % 3 == 0 ? done : plain);
    }
    return page;
}

std::vector<std::unique_ptr<NoteModel>> makeNotes()
{
    std::vector<std::unique_ptr<NoteModel>> notes;
    for (int i = 0; i < 100; ++i) {
        auto note = std::make_unique<NoteModel>(QUuid::createUuid(), richPage(i), i % 8, QString(),
            QRectF(i, i, 260, 220), false, std::nullopt, true);
        QList<RichText> pages;
        // Seeds run on from note to note, so no two pages hold the same text: note 3 takes seeds
        // 15 to 19.
        for (int p = 0; p < 5; ++p)
            pages.append(richPage(i * 5 + p));
        note->setPages(pages, QList<int> { 0, 1, 2, 3, 4 }, 0);
        notes.push_back(std::move(note));
    }
    return notes;
}

QList<NoteRecord> snapshot(const std::vector<std::unique_ptr<NoteModel>>& notes)
{
    QList<NoteRecord> records;
    for (const auto& note : notes)
        records.append(note->record());
    return records;
}

void BM_Snapshot100Notes(benchmark::State& state)
{
    // The notes are built before the loop, so only the copying into records is timed.
    const auto notes = makeNotes();
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot(notes));
}
BENCHMARK(BM_Snapshot100Notes)->Unit(benchmark::kMillisecond);

void BM_Save100Notes(benchmark::State& state)
{
    // Declared before the store so that it is destroyed after it: the folder is deleted only once
    // the store is gone.
    QTemporaryDir dir;
    NoteStore store(dir.path());
    // The models are temporaries that die at the end of this statement; the loop works from the
    // records alone.
    const QList<NoteRecord> records = snapshot(makeNotes());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.saveNow(records));
}
BENCHMARK(BM_Save100Notes)->Unit(benchmark::kMillisecond);

void BM_Encode100Notes(benchmark::State& state)
{
    const SavedNotes saved { SavedNotes::kCurrentVersion, snapshot(makeNotes()) };
    for (auto _ : state)
        benchmark::DoNotOptimize(saved.encode());
    // One more encoding after the timed loop, so the counter gives the size of a single result and
    // adds nothing to the time.
    state.counters["bytes"] = double(saved.encode().size());
}
BENCHMARK(BM_Encode100Notes)->Unit(benchmark::kMillisecond);

void BM_Load100Notes(benchmark::State& state)
{
    QTemporaryDir dir;
    NoteStore store(dir.path());
    // An error reported before the loop makes it run no rounds, so a failed save is never timed as
    // a quick load.
    if (!store.saveNow(snapshot(makeNotes()))) state.SkipWithError("the notes could not be saved");
    for (auto _ : state) {
        const QList<NoteRecord> records = store.load();
        // The number must match the count in makeNotes.
        if (records.size() != 100) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_Load100Notes)->Unit(benchmark::kMillisecond);

void BM_Open100NotesFromRecords(benchmark::State& state)
{
    const QList<NoteRecord> records = snapshot(makeNotes());
    for (auto _ : state) {
        // One round opens all 100 notes, so the reported time is for the whole set and not for one
        // note.
        for (const NoteRecord& record : records)
            benchmark::DoNotOptimize(NoteModel(record).pages());
    }
}
BENCHMARK(BM_Open100NotesFromRecords)->Unit(benchmark::kMillisecond);

} // namespace
