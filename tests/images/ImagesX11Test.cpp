// Picking, capturing and streaming a window of another X client under Xvfb
// with openbox: the real picker driven by xdotool, the pixels compared with
// the pattern the window shows.
#include "PatternWindow.h"
#include "PickerReady.h"

#include "images/FloatingImageStore.h"
#include "images/LiveCapture.h"
#include "images/widgets/FloatingImagePanel.h"
#include "images/widgets/RegionPicker.h"
#include "images/widgets/ScreenCapture.h"
#include "images/widgets/SelectionOverlayWindow.h"
#include "images/widgets/SelectionView.h"
#include "note_window/widgets/NotePanel.h"
#include "notes/NoteModel.h"
#include "platform/X11Display.h"
#include "support/FakeClock.h"
#include "support/RunningCompositor.h"
#include "support/TemporaryDirectory.h"
#include "support/WindowManagerReady.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// QProcess::execute() returns once the tool has exited, so the input has been sent by then, but
// the widgets see it only when the event loop runs. A failing ASSERT here returns from this helper
// alone; the test that called it goes on.
void xdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(u"xdotool"_s, arguments), 0) << arguments.join(u' ').toStdString();
}

QString number(int value)
{
    return QString::number(value);
}

// The first y below the primary screen. QRect::bottom() would be one less: a screen 1080 high at y
// 0 gives 1080 here, not 1079.
double primaryBottom()
{
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return g.y() + g.height();
}

// The y-up frame the picker reports for a rectangle in root coordinates.
QRectF yUp(const QRect& topLeft)
{
    // On a screen 1080 high at y 0, a rectangle at y 150 with height 300 gets 1080 - 150 - 300 =
    // 630, its lower edge counted up from the bottom.
    return QRectF(topLeft.x(), primaryBottom() - topLeft.y() - topLeft.height(), topLeft.width(),
        topLeft.height());
}

// How many pixels of `image` differ from the pattern of `window` at `area`.
int mismatches(const QImage& image, const QRect& area, const PatternWindow& window, int seed)
{
    // Asked of the server on each call, so the window must still exist. After destroy() the origin
    // falls back to (0, 0) and the comparison means nothing.
    const QPoint origin = window.globalRect().topLeft();
    int wrong = 0;
    // The loop covers `area`, not the image, so a larger image isn't noticed here and its size
    // needs a check of its own.
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            // Image pixel (x, y) is the root point area + (x, y); less the window's origin it is a
            // pattern coordinate. For an area 50 right of and 40 below the window's corner, pixel
            // (0, 0) is compared with colourAt(50, 40).
            const QRgb expected = PatternWindow::colourAt(
                area.x() + x - origin.x(), area.y() + y - origin.y(), seed);
            // The mask drops the alpha byte, which depends on the image format and not on the
            // colour shown.
            if ((image.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF)) ++wrong;
        }
    return wrong;
}

// Holds the picker, the capturer and the outcomes of the picks so far. The tests drive the picker
// from outside with xdotool and then run the event loop until a condition holds, since input and
// completions arrive asynchronously.
class ImagesX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without
        // a display reports skipped tests and not failures.
        if (!X11Display().isOpen()) GTEST_SKIP() << "needs an X server";
        // The window list comes from the window manager, which may still be
        // starting on a loaded machine.
        ASSERT_TRUE(waitForWindowManager()) << "no window manager came up";
    }

    // A pattern window, mapped and listed by the window manager.
    std::unique_ptr<PatternWindow> patternWindow(const QRect& where)
    {
        auto window = std::make_unique<PatternWindow>(where, u"Pattern"_s);
        // EXPECT, because ASSERT can't be used in a function that returns a value. The window is
        // returned even when the wait failed.
        EXPECT_TRUE(window->waitUntilListed());
        return window;
    }

    // Starts a pick and waits until its overlays are up and hold the keyboard.
    void beginPick()
    {
        picker.begin([this](std::optional<QRectF> frame) { results.push_back(frame); });
        ASSERT_TRUE(picker.isPicking());
        // Input sent any earlier would go to the windows below and the drag would miss the
        // overlays.
        ASSERT_TRUE(waitUntilPickerReady(picker));
    }

    // `count` is the total in `results`, not the number of new entries: a test's third pick waits
    // for 3. Gives false after 5 s.
    bool waitForResult(size_t count = 1)
    {
        return QTest::qWaitFor([&] { return results.size() >= count; }, 5000);
    }

    // Makes the asynchronous captureImage() look like a plain call by running the event loop until
    // the completion has set `result`. An error text becomes a test failure, and the caller gets a
    // null image to go on with.
    QImage capture(const CaptureTarget& target)
    {
        std::optional<ScreenCapture::Result> result;
        screenCapture.captureImage(target, [&](ScreenCapture::Result r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        if (!result || !std::holds_alternative<QImage>(*result)) {
            ADD_FAILURE() << (result ? std::get<QString>(*result).toStdString() : "no result");
            return {};
        }
        return std::get<QImage>(*result);
    }

    RegionPicker picker;
    ScreenCapture screenCapture;
    // One entry for each completed pick, in order; nullopt stands for a pick that ended without an
    // area.
    std::vector<std::optional<QRectF>> results;
};

} // namespace

// Checks one drag at three stages: the overlay's selection, the screen while the button is held,
// and the captured pixels. Press and release are separate xdotool calls, so the overlay can be
// examined in between.
TEST_F(ImagesX11, APickedAreaOfAWindowIsCapturedPixelForPixel)
{
    auto window = patternWindow(QRect(200, 150, 400, 300));
    const QRect client = window->globalRect();
    // Lies wholly inside the 400 × 300 client, so one window can supply it. The drag ends one past
    // right() and bottom(), which name the last column and row inside: 200 wide from x 250 gives
    // right() 449 and a drag to 450.
    const QRect area(client.x() + 50, client.y() + 40, 200, 150);

    ASSERT_NO_FATAL_FAILURE(beginPick());
    // Halfway through the drag the overlay shows the selection and its size.
    xdotool({ u"mousemove"_s, number(area.x()), number(area.y()), u"mousedown"_s, u"1"_s,
        u"mousemove"_s, number(area.right() + 1), number(area.bottom() + 1) });
    SelectionView& view = picker.overlays().first()->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.selection() == area; }, 5000))
        << view.selection().value_or(QRect()).width();
    // Once the outline is on the screen: the selection is a clear hole with a
    // white edge in a dimmed screen.
    QImage shot;
    // top() is the first row inside the selection, so the white edge is expected within the area
    // and not around it.
    const QPoint topEdge(area.center().x(), area.top());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Grabs the root with the overlay on it. Each poll replaces `shot`, so the colour
            // checks after the wait use the very picture in which the edge was found.
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return shot.pixel(topEdge) == qRgb(255, 255, 255);
        },
        3000));
    const QPoint origin = window->globalRect().topLeft();
    const QPoint inside = area.center();
    // 10 px in from the client's corner is still on the pattern but left of and above the area, so
    // it is seen through the dimming.
    const QPoint outside = client.topLeft() + QPoint(10, 10);
    EXPECT_EQ(shot.pixel(inside) & 0xFFFFFF,
        PatternWindow::colourAt(inside.x() - origin.x(), inside.y() - origin.y(), 0) & 0xFFFFFF);
    const QColor pattern
        = PatternWindow::colourAt(outside.x() - origin.x(), outside.y() - origin.y(), 0);
    const QColor dimmed = shot.pixelColor(outside);
    // The dimming leaves 72 percent of each channel: a red of 200 should show as 144, give or take
    // 2 for rounding.
    EXPECT_NEAR(dimmed.red(), pattern.red() * 0.72, 2);
    EXPECT_NEAR(dimmed.green(), pattern.green() * 0.72, 2);
    EXPECT_NEAR(dimmed.blue(), pattern.blue() * 0.72, 2);
    // The picture is saved only when the variable is set; no check depends on it.
    const QByteArray dir = qgetenv("SKYLATCH_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(u"picker.png"_s));
    xdotool({ u"mouseup"_s, u"1"_s });
    ASSERT_TRUE(waitForResult());
    EXPECT_FALSE(picker.isPicking());
    ASSERT_TRUE(results.front().has_value());
    EXPECT_EQ(*results.front(), yUp(area));

    const auto target = ScreenCapture::target(*results.front());
    ASSERT_TRUE(std::holds_alternative<CaptureTarget>(target));
    const CaptureTarget& t = std::get<CaptureTarget>(target);
    // The area lies within one window, so that window is the source and the target carries the
    // name the window gave itself.
    EXPECT_EQ(t.filter.kind, CaptureTarget::Kind::OneWindow);
    EXPECT_EQ(t.name, u"Pattern"_s);
    const QImage image = capture(t);
    ASSERT_EQ(image.size(), area.size());
    EXPECT_EQ(mismatches(image, area, *window, 0), 0);
}

// Our own note must never be a source. An area inside the pattern is read from the pattern window;
// one across its edge is read from the display with the note left out.
TEST_F(ImagesX11, AnAreaOverOurNoteCapturesWhatLiesBehindIt)
{
    auto window = patternWindow(QRect(300, 200, 500, 400));
    const QRect client = window->globalRect();
    // A note over the middle of the pattern.
    FakeClock clock;
    const QRect noteRect(client.x() + 100, client.y() + 100, 200, 150);
    auto note = std::make_unique<NotePanel>(
        std::make_unique<NoteModel>(QUuid::createUuid(), RichText(u"In the way"_s), 0, QString(),
            QRectF(0, 0, 200, 150), false, std::nullopt, true),
        yUp(noteRect), clock, NotePanel::Services {});
    note->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(note.get()));
    // Read back from the panel and not taken from `noteRect`, so the areas below fit where the
    // note really is. The note must be at this same place at the end.
    const QRect noteOnScreen = note->frameGeometry();

    // Part over the pattern, part over the desktop beside it: a display area.
    const QRect area(noteOnScreen.x() - 20, noteOnScreen.y() + 10, 120, 80);
    // The whole area is over the pattern and only part of it is under the note. With the note
    // where it was asked for, the area runs from 80 to 200 across the client and the note starts
    // at 100, which leaves 20 columns free.
    ASSERT_TRUE(client.contains(area));
    // On screen the note covers part of the area.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // The note hides about 100 × 80 = 8000 of the 9600 pixels. Without proof that it is in the
    // way, the exact capture below would show nothing.
    EXPECT_GT(mismatches(screen.copy(area), area, *window, 0), 1000);
    const auto target = ScreenCapture::target(yUp(area));
    ASSERT_TRUE(std::holds_alternative<CaptureTarget>(target));
    const CaptureTarget& t = std::get<CaptureTarget>(target);
    EXPECT_EQ(t.filter.kind, CaptureTarget::Kind::OneWindow) << "our note is no candidate";
    const QImage image = capture(t);
    ASSERT_EQ(image.size(), area.size());
    EXPECT_EQ(mismatches(image, area, *window, 0), 0);

    // Over the pattern's edge: the display, still without the note.
    const QRect across(client.x() - 30, noteOnScreen.y() + 10, 200, 60);
    // Starts 30 px left of the client and reaches 170 px into it, so no single window holds the
    // area.
    const auto display = ScreenCapture::target(yUp(across));
    ASSERT_TRUE(std::holds_alternative<CaptureTarget>(display));
    EXPECT_EQ(std::get<CaptureTarget>(display).filter.kind, CaptureTarget::Kind::DisplayArea);
    EXPECT_EQ(std::get<CaptureTarget>(display).name, u"Screen area"_s);
    const QImage wide = capture(std::get<CaptureTarget>(display));
    ASSERT_EQ(wide.size(), across.size());
    // Only the part over the client has known colours. Moving it by -across.topLeft() gives image
    // coordinates: it starts at x 30 in `wide` and is 170 wide.
    const QRect inside = across.intersected(client);
    EXPECT_EQ(mismatches(wide.copy(inside.translated(-across.topLeft())), inside, *window, 0), 0);

    // The note is back, where it was, without having taken the focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisible(); }, 3000));
    EXPECT_EQ(note->frameGeometry(), noteOnScreen);
    EXPECT_NE(QGuiApplication::focusWindow(), note->windowHandle());
}

// Runs three picks in one fixture, so each wait names the new total. Escape and a right click end
// a pick with nullopt; a tiny drag gives no result at all.
TEST_F(ImagesX11, EscapeRightClickAndTinyDragsPickNothing)
{
    auto window = patternWindow(QRect(200, 150, 400, 300));
    const QRect client = window->globalRect();

    ASSERT_NO_FATAL_FAILURE(beginPick());
    xdotool({ u"key"_s, u"Escape"_s });
    ASSERT_TRUE(waitForResult(1));
    EXPECT_FALSE(results[0].has_value());
    EXPECT_FALSE(picker.isPicking());

    // A 5 × 5 drag clears the selection and the pick goes on.
    ASSERT_NO_FATAL_FAILURE(beginPick());
    const QPoint tinyFrom = client.topLeft() + QPoint(20, 20);
    xdotool({ u"mousemove"_s, number(tinyFrom.x()), number(tinyFrom.y()), u"mousedown"_s, u"1"_s,
        u"mousemove"_s, number(tinyFrom.x() + 5), number(tinyFrom.y() + 5) });
    SelectionView& view = picker.overlays().first()->view();
    // The 5 × 5 selection has to be seen first. Otherwise the empty selection waited for after the
    // release could just mean that the drag had not arrived yet.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view.selection() == QRect(tinyFrom, QSize(5, 5)); }, 5000));
    xdotool({ u"mouseup"_s, u"1"_s });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.selection().has_value(); }, 5000));
    EXPECT_TRUE(picker.isPicking());
    EXPECT_FALSE(view.selection().has_value());
    // Still the single entry from Escape: the tiny drag did not call the completion.
    EXPECT_EQ(results.size(), 1u);
    xdotool({ u"click"_s, u"3"_s });
    ASSERT_TRUE(waitForResult(2));
    EXPECT_FALSE(results[1].has_value());

    // A second begin during a pick is ignored: only the first completion runs.
    ASSERT_NO_FATAL_FAILURE(beginPick());
    bool secondCalled = false;
    picker.begin([&](std::optional<QRectF>) { secondCalled = true; });
    xdotool({ u"key"_s, u"Escape"_s });
    ASSERT_TRUE(waitForResult(3));
    // The pick has ended by now, so a second completion that had replaced the first would have
    // run.
    EXPECT_FALSE(secondCalled);
}

// Streams one window in two ways, by its own id and through the display, and changes the pattern
// under both. Then it checks that a still window sends nothing and that closing it is reported
// once.
TEST_F(ImagesX11, ALiveWindowSendsChangedFramesAndEndsOnceWhenClosed)
{
    auto window = patternWindow(QRect(250, 150, 320, 240));
    const QRect client = window->globalRect();
    const QRect area(client.x() + 10, client.y() + 10, 200, 150);
    const auto chosen = ScreenCapture::target(yUp(area));
    ASSERT_TRUE(std::holds_alternative<CaptureTarget>(chosen));
    const CaptureTarget target = std::get<CaptureTarget>(chosen);
    ASSERT_EQ(target.filter.kind, CaptureTarget::Kind::OneWindow);

    LiveCapture live(ScreenCapture::liveStreams());
    // The spies are connected before start(), so they can't miss an early signal.
    QSignalSpy started(&live, &LiveCapture::started);
    QSignalSpy frames(&live, &LiveCapture::frameArrived);
    QSignalSpy stopped(&live, &LiveCapture::stoppedByItself);
    live.start(target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.size() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() >= 1; }, 5000));
    EXPECT_EQ(mismatches(live.latestFrame(), area, *window, 0), 0);

    for (int seed = 1; seed <= 3; ++seed) {
        window->setSeed(seed);
        // Waits for a complete match, so a frame that still holds pixels of the previous seed
        // doesn't end the wait.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return mismatches(live.latestFrame(), area, *window, seed) == 0; }, 5000))
            << seed;
    }
    // A display area over the same window follows it too, through the root.
    CaptureTarget displayTarget = target;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    displayTarget.filter = { CaptureTarget::Kind::DisplayArea, 0, QRectF(screen) };
    // For a display the source rectangle counts from the screen's corner, not from the window's,
    // so the root coordinates are shifted by it. On a screen at (0, 0) nothing changes.
    displayTarget.sourceRect = QRectF(area.translated(-screen.topLeft()));
    LiveCapture displayLive(ScreenCapture::liveStreams());
    displayLive.start(displayTarget);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return mismatches(displayLive.latestFrame(), area, *window, 3) == 0; }, 5000));
    window->setSeed(4);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return mismatches(displayLive.latestFrame(), area, *window, 4) == 0; }, 5000));
    // The window's stream must have delivered seed 4 as well before its frames are counted, or a
    // late frame would look like one sent without a change.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return mismatches(live.latestFrame(), area, *window, 4) == 0; }, 5000));
    displayLive.stop();

    // Nothing changes: nothing is sent.
    const qsizetype settled = frames.size();
    QTest::qWait(700);
    EXPECT_EQ(frames.size(), settled);
    // Seeds 0 to 4 make five different pictures, so one frame for each would be 5; two more are
    // tolerated.
    EXPECT_LE(settled, 7) << "only changed frames";

    const QImage last = live.latestFrame();
    ASSERT_FALSE(last.isNull());
    window->destroy();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped.size() == 1; }, 5000));
    EXPECT_FALSE(live.isRunning());
    // The wait above ends at the first report, so a second one needs time to show up.
    QTest::qWait(300);
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_EQ(live.latestFrame(), last) << "the last frame outlives the window";
}

// A pointer held at the screen's last pixel can't go one past the area as in other drags. Counted
// plainly, a drag from right() + 1 - 140 to right() is 139 wide; the picker has to report 140.
TEST_F(ImagesX11, ADragPastAScreenCornerKeepsItsEdgeRowAndColumn)
{
    // The pointer stops on the screen's last pixel; the area reaches the edge.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // `from` is where the button goes down, `past` where the pointer is sent and `area` the
    // selection expected, all in root coordinates.
    struct Case {
        const char* name;
        QPoint from;
        QPoint past;
        QRect area;
    };
    // On a 1280 × 800 screen at (0, 0) the first drag goes from (1140, 700) towards (1339, 859),
    // stops at (1279, 799) and must give 140 × 100. The second ends on (0, 0), which is inside its
    // area, so it needs no extra row or column.
    const Case cases[] = {
        { "bottom right", QPoint(screen.right() + 1 - 140, screen.bottom() + 1 - 100),
            QPoint(screen.right() + 60, screen.bottom() + 60),
            QRect(screen.right() + 1 - 140, screen.bottom() + 1 - 100, 140, 100) },
        // xdotool reads a negative coordinate as an option: the corner itself.
        { "top left", screen.topLeft() + QPoint(140, 100), screen.topLeft(),
            QRect(screen.topLeft(), QSize(140, 100)) },
    };
    for (const Case& c : cases) {
        // waitForResult() looks at the total, so an entry left from the round before would end the
        // wait at once.
        results.clear();
        ASSERT_NO_FATAL_FAILURE(beginPick());
        xdotool({ u"mousemove"_s, number(c.from.x()), number(c.from.y()), u"mousedown"_s, u"1"_s,
            u"mousemove"_s, number(c.past.x()), number(c.past.y()) });
        SelectionView& view = picker.overlays().first()->view();
        // EXPECT and not ASSERT: with a wrong selection the test still reaches the mouseup and
        // doesn't leave the button held down.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.selection() == c.area; }, 5000))
            << c.name << ": " << view.selection().value_or(QRect()).width() << "x"
            << view.selection().value_or(QRect()).height();
        xdotool({ u"mouseup"_s, u"1"_s });
        ASSERT_TRUE(waitForResult()) << c.name;
        ASSERT_TRUE(results.front().has_value()) << c.name;
        EXPECT_EQ(*results.front(), yUp(c.area)) << c.name;
    }
}

namespace {

// Live pins over what they show, without and with a compositing manager.
class LivePinX11 : public ImagesX11, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ImagesX11::SetUp();
        // A skip or a failed ASSERT in the base returns only from the base's SetUp, so both are
        // asked about before a compositor is started.
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam()) {
            compositor = std::make_unique<RunningCompositor>();
            ASSERT_TRUE(compositor->isRunning()) << "xcompmgr did not start";
        }
    }

    // A pin of `still` exactly over `area`, as a pick makes it.
    std::unique_ptr<FloatingImagePanel> pinOver(
        const QRect& area, const CaptureTarget& target, const QImage& still)
    {
        auto model = std::make_unique<FloatingImageModel>(FloatingImageModel::Fields {
            .id = QUuid::createUuid(),
            .sourceName = target.name,
            .target = target,
            .still = still,
            .naturalSize = QSizeF(area.size()),
        });
        FloatingImagePanel::Services services;
        services.streams = ScreenCapture::liveStreams();
        // Has to agree with what SetUp started, since the panel is told and doesn't find out
        // through this fixture.
        services.compositing = GetParam();
        auto panel = std::make_unique<FloatingImagePanel>(
            std::move(model), store, yUp(area), std::move(services));
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    // What a pick of `area` chooses; a failure when it is not of `kind`.
    static CaptureTarget chooseTarget(const QRect& area, CaptureTarget::Kind kind)
    {
        // A wrong outcome is recorded with EXPECT and a default target is returned, so callers
        // check HasFailure() before they use it.
        const auto chosen = ScreenCapture::target(yUp(area));
        EXPECT_TRUE(std::holds_alternative<CaptureTarget>(chosen));
        if (!std::holds_alternative<CaptureTarget>(chosen)) return {};
        EXPECT_EQ(std::get<CaptureTarget>(chosen).filter.kind, kind);
        return std::get<CaptureTarget>(chosen);
    }

    // toggleLive() is a switch that the tests also use to freeze a pin, so call this only on a pin
    // that isn't live. The wait lets the stream start; false means that it didn't within 5 s.
    bool goLive(FloatingImagePanel& panel)
    {
        panel.toggleLive();
        return QTest::qWaitFor([&] { return panel.model().isLive(); }, 5000);
    }

    // Reads the file the store keeps for the pin, so a still that changed only in memory is
    // caught.
    QImage savedStill(const FloatingImagePanel& panel) const
    {
        return QImage(store.imagePath(panel.model().id()));
    }

    TemporaryDirectory dir;
    // Declared after `dir` because it works inside it: built later and destroyed earlier.
    FloatingImageStore store { dir.path() };
    // Null in the runs without a compositor. It outlives the pins, which are locals of the test
    // bodies.
    std::unique_ptr<RunningCompositor> compositor;
};

// Pixels of `image` that differ from `expected`.
int differences(const QImage& image, const QImage& expected)
{
    // Another size counts as one more than all pixels, so it can't pass as equal. A null image
    // gives 0 × 0 + 1 = 1, which keeps a poll waiting until there is a frame.
    if (image.size() != expected.size()) return image.width() * image.height() + 1;
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF)) ++wrong;
    return wrong;
}

} // namespace

// The pin covers the very area it streams, so pixels read from the screen there would be the pin's
// own. Only the window's contents can follow the seeds.
TEST_P(LivePinX11, AWindowUnderItsOwnPinIsStreamedFrozenAndKeptWhenItCloses)
{
    auto window = patternWindow(QRect(250, 150, 320, 240));
    const QRect client = window->globalRect();
    const QRect area(client.x() + 10, client.y() + 10, 200, 150);
    const CaptureTarget target = chooseTarget(area, CaptureTarget::Kind::OneWindow);
    // The helpers above report with EXPECT and don't stop the test; this keeps a pin from being
    // made with a wrong target.
    ASSERT_FALSE(HasFailure());
    // The pin covers its source, as it opens over it.
    auto panel = pinOver(area, target, capture(target));

    ASSERT_TRUE(goLive(*panel));
    for (int seed = 1; seed <= 2; ++seed) {
        window->setSeed(seed);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return mismatches(panel->live().latestFrame(), area, *window, seed) == 0; },
            5000))
            << "seed " << seed << ": "
            << mismatches(panel->live().latestFrame(), area, *window, seed) << " px off";
    }
    // The second toggle freezes the pin. The last frame must be in the model and in the file as
    // soon as the call returns, as nothing waits here.
    panel->toggleLive();
    EXPECT_EQ(mismatches(panel->model().still(), area, *window, 2), 0);
    EXPECT_EQ(mismatches(savedStill(*panel), area, *window, 2), 0);

    // Live again, then the source goes: the last good frame stays.
    window->setSeed(3);
    // The pattern changed while the pin was frozen, so seed 3 can only come from the new stream.
    ASSERT_TRUE(goLive(*panel));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return mismatches(panel->live().latestFrame(), area, *window, 3) == 0; }, 5000));
    const QImage lastGood = panel->live().latestFrame();
    window->destroy();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->model().liveEnded(); }, 5000));
    // Compared with the frame kept before, since mismatches() would ask a destroyed window for its
    // position.
    EXPECT_EQ(differences(panel->model().still(), lastGood), 0);
    EXPECT_EQ(differences(savedStill(*panel), lastGood), 0);
}

// The source is the display, so the pin lies within its own source. Were it captured too, the area
// would show the pin instead of the new pattern, and each redraw could set off another frame.
TEST_P(LivePinX11, AScreenAreaPinLeavesItselfOutAndIsQuietWhileNothingChanges)
{
    auto window = patternWindow(QRect(350, 350, 300, 200));
    const QRect client = window->globalRect();
    // Straddles the window's right and bottom edges.
    const QRect area(client.x() + 50, client.y() + 50, 400, 250);
    // The client is 300 × 200 and the area starts 50 px in on both axes, so 250 × 150 of it shows
    // the pattern and the rest is desktop.
    const CaptureTarget target = chooseTarget(area, CaptureTarget::Kind::DisplayArea);
    ASSERT_FALSE(HasFailure());
    // A compositing manager draws the new window's frame and shadow a little
    // later: the desktop is what stays.
    QImage desktop = capture(target);
    // Restarted at each difference, so the wait ends only after 500 ms of equal captures and fails
    // if the desktop hasn't settled in 10 s.
    QElapsedTimer unchanged;
    unchanged.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage now = capture(target);
            if (differences(now, desktop) != 0) {
                desktop = now;
                unchanged.restart();
            }
            return unchanged.elapsed() >= 500;
        },
        10000));
    auto panel = pinOver(area, target, desktop);

    // What the area shows without the pin, with the pattern drawn with `seed`.
    const auto expected = [&](int seed) {
        // `desktop` itself stays as it was for the next seed: setPixel() detaches an image that
        // shares its pixels.
        QImage image = desktop.convertToFormat(QImage::Format_RGB32);
        const QPoint origin = client.topLeft();
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QPoint at = area.topLeft() + QPoint(x, y);
                if (client.contains(at))
                    image.setPixel(x, y,
                        PatternWindow::colourAt(at.x() - origin.x(), at.y() - origin.y(), seed));
            }
        return image;
    };
    ASSERT_TRUE(goLive(*panel));
    // Seed 0 is what the window shows already, so the first round checks the start of the stream
    // and the other two check that changes get through.
    for (int seed = 0; seed <= 2; ++seed) {
        window->setSeed(seed);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return differences(panel->live().latestFrame(), expected(seed)) == 0; }, 5000))
            << "seed " << seed << ": " << differences(panel->live().latestFrame(), expected(seed))
            << " px off";
    }

    // The pin's own redrawing brings no frames.
    QSignalSpy frames(&panel->live(), &LiveCapture::frameArrived);
    QTest::qWait(1000);
    EXPECT_EQ(frames.size(), 0);

    panel->toggleLive();
    EXPECT_EQ(differences(panel->model().still(), expected(2)), 0);
    EXPECT_EQ(differences(savedStill(*panel), expected(2)), 0);
}

// Bool() runs each test with false and with true; the lambda turns the value into the last part of
// the test's name.
INSTANTIATE_TEST_SUITE_P(
    Compositing, LivePinX11, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& param) {
        return param.param ? std::string("WithCompositor") : std::string("WithoutCompositor");
    });
