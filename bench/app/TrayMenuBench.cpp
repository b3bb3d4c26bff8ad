// The tray menu follows every change of the shell: with 100 open notes a
// rebuild (reading the shell, building the rows, redrawing the QMenu) must
// stay under 5 ms.
#include "app/AppDelegate.h"
#include "app/tray/TrayMenuBuilder.h"
#include "app/tray/widgets/TrayMenu.h"
#include "common/Clock.h"
#include "notes/NoteModel.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kNotes = 100;

// Owns its model and draws nothing: showing, moving and fading are no-ops, so the timings hold no
// note window painting. It reports itself as shown but never key, and its frame comes straight
// from the model.
class BenchWindow final : public NoteWindow {
public:
    BenchWindow(std::unique_ptr<NoteModel> model, QObject* parent)
        : NoteWindow(parent), m_model(std::move(model))
    { }
    NoteModel& model() const override { return *m_model; }
    QRectF frame() const override { return m_model->frame(); }
    void applyHideAllFromCapture(bool) override { }
    void showAsKey() override { }
    void orderFrontInactive() override { }
    bool tearOffPage() override { return false; }
    void setPeelAway(const std::optional<QDateTime>&) override { }
    void peelAway() override { }
    void dismissColorFan() override { }
    bool isShown() const override { return true; }
    bool isKey() const override { return false; }
    void orderOut() override { }
    QList<QRectF> childWindowFrames() const override { return {}; }
    bool isFaded() const override { return false; }
    void setFaded(bool) override { }
    void relock() override { }
    void placeFrame(const QRectF&) override { }
    void animateFrame(const QRectF&) override { }

private:
    std::unique_ptr<NoteModel> m_model;
};

struct Shell {
    // Declared before the app so that it is destroyed after it: the folder outlives the
    // AppDelegate that keeps its data there.
    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> app;

    Shell()
    {
        AppDelegate::Environment env;
        env.dataFolder = dir.path();
        env.settings = std::make_unique<Config>(dir.filePath(QStringLiteral("s.ini")));
        env.makeWindow
            = [](std::unique_ptr<NoteModel> model, const QRectF&, QObject* parent) -> NoteWindow* {
            return new BenchWindow(std::move(model), parent);
        };
        app = std::make_unique<AppDelegate>(std::move(env));
        for (int i = 0; i < kNotes; ++i)
            app->notes().createNote(
                QStringLiteral("Note %1 with a title of some length & more\nbody").arg(i), false);
        // Ten deleted notes in Recently Deleted.
        for (int i = 0; i < 10; ++i)
            app->notes().panelClosed(app->notes().panels().last());
        // Makes up for the ten closed above: 100 - 10 + 10 leaves kNotes open, which the index
        // round % kNotes relies on.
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
        // Round 100 comes back to panel 0, but with "Renamed 100" in place of "Renamed 0", so no
        // round sets a title the note already has. The rename is part of the measured time.
        shell.app->notes().panels()[round % kNotes]->model().setCustomTitle(
            QStringLiteral("Renamed %1").arg(round));
        ++round;
        const bool rebuilt = menu.show(
            TrayMenuBuilder::rows(TrayMenuState::from(*shell.app, Clock::system().now())));
        benchmark::DoNotOptimize(rebuilt);
    }
    // Counts the top-level actions of the last menu drawn; entries inside submenus are not
    // included.
    state.counters["actions"] = double(menu.menu()->actions().size());
}
BENCHMARK(BM_TrayMenuRebuildWith100Notes)->Unit(benchmark::kMillisecond);

// Typing in a note: the rows come out the same and the menu is left alone.
void BM_TrayMenuUnchangedWith100Notes(benchmark::State& state)
{
    Shell shell;
    TrayMenu menu;
    // Taken once, so rows that depend on the time cannot differ between passes.
    const QDateTime now = Clock::system().now();
    // The first fill happens untimed, so even the first measured pass meets a menu that already
    // has these rows.
    menu.show(TrayMenuBuilder::rows(TrayMenuState::from(*shell.app, now)));
    for (auto _ : state) {
        const bool rebuilt = menu.show(TrayMenuBuilder::rows(TrayMenuState::from(*shell.app, now)));
        benchmark::DoNotOptimize(rebuilt);
    }
}
BENCHMARK(BM_TrayMenuUnchangedWith100Notes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, whose constructor picks the platform plugin; it also replaces a
    // value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
