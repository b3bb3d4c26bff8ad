// While the colour fan is open it reads the pointer 60 times a second. A
// pointer that does not move must cause no repaint of the fan or of its
// note: over 2 s of polling with the pointer resting on a swatch, the paint
// events of both are counted. Also the cost of one poll.
// Needs an X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/color_fan_bench
#include "note_window/fan/ColorFanState.h"
#include "note_window/widgets/NotePanel.h"
#include "note_window/widgets/fan/ColorFanController.h"
#include "note_window/widgets/fan/ColorFanView.h"
#include "notes/NoteModel.h"
#include "support/FakeClock.h"
#include "support/PaintCounter.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The pointer rests on swatch 2.
struct OpenFan final : ColorFanController::PointerSource {
    FakeClock clock;
    std::unique_ptr<NotePanel> panel;
    int polls = 0;

    OpenFan()
    {
        const QRectF frame(500, 400, 260, 220);
        panel = std::make_unique<NotePanel>(
            std::make_unique<NoteModel>(QUuid::createUuid(), RichText(QStringLiteral("Fan")), 1,
                QString(), frame, false, std::nullopt, true),
            frame, clock, NotePanel::Services {});
        panel->show();
        ColorFanController& fan = panel->colorFan();
        fan.setPointerSource(this);
        panel->showColorFan();
        // Until the swatches have sprung in and the hovered one has grown.
        QElapsedTimer waited;
        waited.start();
        while (
            (fan.view()->isAnimating() || fan.state()->hovered() != 2) && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        runFor(100);
    }

    std::optional<QPointF> pointer() override
    {
        ++polls;
        const ColorFanController& open = panel->colorFan();
        return open.center() + open.arc().point(2);
    }
};

void BM_StillPointerOverOpenFan(benchmark::State& state)
{
    OpenFan open;
    ColorFanController& fan = open.panel->colorFan();
    PaintCounter notePaints;
    open.panel->installEventFilter(&notePaints);
    for (QWidget* child : open.panel->findChildren<QWidget*>())
        if (child->window() == open.panel.get()) child->installEventFilter(&notePaints);
    const int fanPaintsBefore = fan.view()->paintCount();
    const int pollsBefore = open.polls;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        runFor(2000);
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
    }
    state.counters["polls"] = open.polls - pollsBefore;
    state.counters["fan_paints"] = fan.view()->paintCount() - fanPaintsBefore;
    state.counters["note_paints"] = notePaints.paints;
    state.counters["hovered"] = fan.state()->hovered().value_or(-1);
    state.counters["preview"] = open.panel->model().previewColorIndex().value_or(-1);
}
BENCHMARK(BM_StillPointerOverOpenFan)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// One poll that finds the same swatch as before.
void BM_OnePollWithStillPointer(benchmark::State& state)
{
    OpenFan open;
    ColorFanController& fan = open.panel->colorFan();
    for (auto _ : state)
        fan.trackMouse();
}
BENCHMARK(BM_OnePollWithStillPointer)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
