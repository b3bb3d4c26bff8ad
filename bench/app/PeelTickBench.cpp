// The peel-away tick touches every open note once a second. With 100 open
// note windows and no timer set it must leave them alone: over 10 s of real
// ticks no note announces a change, no editor repaints and the notes file
// is neither saved nor due to be saved. Also the cost of one tick.
//   QT_QPA_PLATFORM=offscreen build/bench/peel_tick_bench
#include "app/AppDelegate.h"
#include "app/PointerSource.h"
#include "app/ScreenSource.h"
#include "app/widgets/NotePanelWindow.h"
#include "common/Clock.h"
#include "note_window/widgets/NotePanel.h"
#include "notes/NoteModel.h"
#include "support/PaintCounter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

namespace {

constexpr int kNotes = 100;

// No screen and no pointer: the shell's fallbacks.
class NoScreens final : public ScreenSource {
public:
    ScreenGeometry screens() const override { return {}; }
};
class NoPointer final : public PointerSource {
public:
    std::optional<PointerState> pointer() const override { return std::nullopt; }
};

struct Shell {
    NoScreens screens;
    NoPointer pointer;
    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> app;
    QList<NotePanelWindow*> windows;

    Shell()
    {
        AppDelegate::Environment env;
        env.dataFolder = dir.path();
        env.settings = std::make_unique<Config>(dir.filePath(QStringLiteral("s.ini")));
        env.makeWindow = [this](std::unique_ptr<NoteModel> model, const QRectF& frame,
                             NoteMenuShell&, const MoveGate&, QObject* parent) -> NoteWindow* {
            auto* window = new NotePanelWindow(std::move(model), frame, {}, parent);
            windows.append(window);
            return window;
        };
        app = std::make_unique<AppDelegate>(std::move(env), screens, pointer);
        for (int i = 0; i < kNotes; ++i) {
            app->notes().createNote(QStringLiteral("Note %1\nwith a body").arg(i), false);
            windows.last()->showInactive();
        }
    }

    QString notesFile() const { return dir.filePath(QStringLiteral("notes.json")); }
};

// Runs the event loop for `ms` without spinning.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Every save replaces the file, so its inode and time change.
QString fileStamp(const QString& path)
{
    struct stat st { };
    if (::stat(path.toLocal8Bit().constData(), &st) != 0) return {};
    return QStringLiteral("%1/%2.%3").arg(st.st_ino).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
}

// 10 s of the shell's own 1-second timer over 100 untimed notes.
void BM_TenSecondsOfTicksWith100UntimedNotes(benchmark::State& state)
{
    Shell shell;
    QApplication::processEvents();
    PaintCounter painted;
    int changes = 0;
    for (NotePanelWindow* window : shell.windows) {
        QObject::connect(&window->model(), &NoteModel::aboutToChange, &painted, [&] { ++changes; });
        if (QTextEdit* editor = NotePanel::findTextView(&window->panel()))
            editor->viewport()->installEventFilter(&painted);
    }
    // Let the first paints of the windows pass.
    runFor(500);
    painted.paints = 0;
    changes = 0;
    if (!shell.app->notes().store().saveNow(shell.app->notes().noteRecords()))
        state.SkipWithError("the notes could not be saved");

    // The same 10 s without ticks first: the caret of the focused editor
    // blinks on its own.
    runFor(10'000);
    const int baselinePaints = painted.paints;
    const int baselineChanges = changes;
    painted.paints = 0;
    changes = 0;

    const QString before = fileStamp(shell.notesFile());
    int pendingSeen = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shell.app->notes().store().hasPendingSave()) ++pendingSeen;
    });
    watch.start(50);
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        shell.app->peelTicker().start();
        // Past the tenth tick.
        runFor(10'500);
        seconds = double(clock.elapsed()) / 1000.0;
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
    }
    state.counters["seconds"] = seconds;
    state.counters["model_changes"] = changes;
    state.counters["editor_paints"] = painted.paints;
    state.counters["editor_paints_without_ticks"] = baselinePaints;
    state.counters["model_changes_without_ticks"] = baselineChanges;
    state.counters["save_pending_seen"] = pendingSeen;
    state.counters["file_saved"] = fileStamp(shell.notesFile()) == before ? 0 : 1;
}
BENCHMARK(BM_TenSecondsOfTicksWith100UntimedNotes)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// One pass of the tick over 100 untimed notes.
void BM_OneTickWith100UntimedNotes(benchmark::State& state)
{
    Shell shell;
    for (auto _ : state)
        shell.app->peelTicker().peelTick();
}
BENCHMARK(BM_OneTickWith100UntimedNotes)->Unit(benchmark::kMicrosecond);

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
