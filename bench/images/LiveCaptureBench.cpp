// CPU cost of a live view of an 800 × 600 area at 15 frames a second: once
// while the area changes all the time, once while it stands still. The
// window is drawn by a child process, so only the capture's cost is counted.
// Needs an X server: run under xvfb-run.
#include "../../tests/images/PatternWindow.h"

#include "images/LiveCapture.h"
#include "images/widgets/ScreenCapture.h"
#include "platform/X11Display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr int kSeconds = 4;
const QRect kWindowRect(100, 100, 900, 700);

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The child: an 800 × 600 pattern window that changes 30 times a second, or
// never.
int runWindow(bool changing)
{
    PatternWindow window(kWindowRect, QStringLiteral("Bench"));
    for (int seed = 1;; ++seed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
        if (changing) window.setSeed(seed % 7);
    }
}

void liveView(benchmark::State& state, bool changing)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
        { changing ? QStringLiteral("--changing-window") : QStringLiteral("--still-window") });
    child.waitForStarted();
    // The window is up once a target over it names it.
    const QRectF frame(kWindowRect.x() + 20,
        QGuiApplication::primaryScreen()->geometry().height() - kWindowRect.y() - 40 - 600, 800,
        600);
    CaptureTarget target;
    const bool found = QTest::qWaitFor(
        [&] {
            auto chosen = ScreenCapture::target(frame);
            if (!std::holds_alternative<CaptureTarget>(chosen)) return false;
            target = std::get<CaptureTarget>(chosen);
            return target.name == QStringLiteral("Bench");
        },
        10000);
    if (!found) {
        state.SkipWithError("the bench window did not appear");
        return;
    }
    for (auto _ : state) {
        LiveCapture live(ScreenCapture::liveStreams());
        int frames = 0;
        QObject::connect(&live, &LiveCapture::frameArrived, [&] { ++frames; });
        live.start(target);
        if (!QTest::qWaitFor([&] { return live.isRunning(); }, 5000)) {
            state.SkipWithError("the live view did not start");
            break;
        }
        QTest::qWait(500); // past the first frame
        frames = 0;
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // A plain event loop: QTest::qWait would wake every 10 ms itself.
        QEventLoop loop;
        QTimer::singleShot(kSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = cpuSeconds() - cpuBefore;
        const double seconds = double(wall.elapsed()) / 1000;
        state.counters["cpu_percent_of_one_core"] = 100 * cpu / seconds;
        state.counters["frames_per_second"] = frames / seconds;
        live.stop();
    }
    child.kill();
    child.waitForFinished();
}

void BM_LiveView800x600Changing(benchmark::State& state)
{
    liveView(state, true);
}
void BM_LiveView800x600Still(benchmark::State& state)
{
    liveView(state, false);
}
BENCHMARK(BM_LiveView800x600Changing)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LiveView800x600Still)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1] == std::string_view("--changing-window")) return runWindow(true);
    if (argc > 1 && argv[1] == std::string_view("--still-window")) return runWindow(false);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
