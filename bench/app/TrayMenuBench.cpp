// The tray menu follows every change of the shell: with 100 open notes a
// rebuild (reading the shell, building the rows, redrawing the QMenu) must
// stay under 5 ms.
#include "app/AppDelegate.h"
#include "app/ShellFakes.h"
#include "app/tray/TrayMenuBuilder.h"
#include "app/tray/widgets/TrayMenu.h"

#include <QApplication>
#include <QMenu>

#include <benchmark/benchmark.h>

namespace {

constexpr int kNotes = 100;

// The shell with fake note windows, as its tests have it.
struct Shell : ShellFixture {
    std::unique_ptr<AppDelegate> app;

    Shell()
    {
        app = makeDelegate();
        for (int i = 0; i < kNotes; ++i)
            app->notes().createNote(
                QStringLiteral("Note %1 with a title of some length & more\nbody").arg(i), false);
        // Ten deleted notes in Recently Deleted.
        for (int i = 0; i < 10; ++i)
            app->notes().panelClosed(app->notes().panels().last());
        for (int i = 0; i < 10; ++i)
            app->notes().createNote(QStringLiteral("Refill %1").arg(i), false);
    }
};

// A title changes every round, so the menu is redrawn each time.
void BM_TrayMenuRebuildWith100Notes(benchmark::State& state)
{
    Shell shell;
    TrayMenu menu;
    int round = 0;
    for (auto _ : state) {
        shell.app->notes().panels()[round % kNotes]->model().setCustomTitle(
            QStringLiteral("Renamed %1").arg(round));
        ++round;
        const bool rebuilt
            = menu.show(TrayMenuBuilder::rows(TrayMenuState::from(*shell.app, shell.clock.now())));
        benchmark::DoNotOptimize(rebuilt);
    }
    state.counters["actions"] = double(menu.menu()->actions().size());
}
BENCHMARK(BM_TrayMenuRebuildWith100Notes)->Unit(benchmark::kMillisecond);

// Typing in a note: the rows come out the same and the menu is left alone.
void BM_TrayMenuUnchangedWith100Notes(benchmark::State& state)
{
    Shell shell;
    TrayMenu menu;
    const QDateTime now = shell.clock.now();
    menu.show(TrayMenuBuilder::rows(TrayMenuState::from(*shell.app, now)));
    for (auto _ : state) {
        const bool rebuilt = menu.show(TrayMenuBuilder::rows(TrayMenuState::from(*shell.app, now)));
        benchmark::DoNotOptimize(rebuilt);
    }
}
BENCHMARK(BM_TrayMenuUnchangedWith100Notes)->Unit(benchmark::kMillisecond);

} // namespace
