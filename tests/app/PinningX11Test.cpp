// Pinning under Xvfb with openbox, the real windows and picker: an area of
// another client's window pinned with xdotool, the PNG compared with its
// pattern, the pin found again after a restart, removed, clicked through,
// pinned from the clipboard with xclip, live until its source closes.
// SKYLATCH_SCREENSHOT_DIR keeps screenshots of the pins.
#include "../images/PatternWindow.h"
#include "../images/PickerReady.h"
#include "ShellFakes.h"

#include "app/NoteLifecycle.h"
#include "app/widgets/DesktopPinning.h"
#include "app/widgets/DesktopScreens.h"
#include "app/widgets/EmptyTrashAlert.h"
#include "common/widgets/DialogsInFront.h"
#include "images/widgets/FloatingImagePanel.h"
#include "images/widgets/FloatingImageView.h"
#include "images/widgets/SelectionOverlayWindow.h"
#include "images/widgets/SelectionView.h"
#include "notes/JsonCoding.h"
#include "platform/X11Display.h"
#include "platform/X11InputShape.h"
#include "support/FileBytes.h"
#include "support/RunningCompositor.h"
#include "support/WindowManagerReady.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Blocks until the program ends, and our event loop does not run meanwhile: its effects on our
// windows show only in a later wait. A program that cannot be started gives a negative code and
// fails here too. The ASSERT returns from this function only, so the calling test goes on unless
// it checks for fatal failures.
void run(const QString& program, const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(program, arguments), 0)
        << program.toStdString() << " " << arguments.join(u' ').toStdString();
}

void xdotool(const QStringList& arguments)
{
    run(u"xdotool"_s, arguments);
}

QString number(int value)
{
    return QString::number(value);
}

// The real desktop, with alerts recorded instead of shown.
class RecordingDesktop final : public PinningDesktop {
public:
    bool ensurePermission() override { return real.ensurePermission(); }
    void pickArea(Picked done) override { real.pickArea(std::move(done)); }
    std::variant<CaptureTarget, QString> target(const QRectF& frame) override
    {
        return real.target(frame);
    }
    void captureImage(const CaptureTarget& target, Captured done) override
    {
        real.captureImage(target, std::move(done));
    }
    ClipboardContent clipboard() override { return real.clipboard(); }
    void alert(const QString& message, const QString& text) override
    {
        // Recorded before it is shown, because a real alert blocks until it is answered. Tests
        // print these texts when an expected pin does not appear.
        alerts.append(message + u": "_s + text);
        if (realAlerts) real.alert(message, text);
    }
    std::optional<QRectF> pointerScreenVisibleFrame() override
    {
        return real.pointerScreenVisibleFrame();
    }

    // Public because pinArea needs the picker behind it to know when the overlay is ready and what
    // is selected.
    DesktopPinning real;
    QStringList alerts;
    bool realAlerts = false;
};

// The system clock, which a test moves past the quiet time that follows a
// launch: pins made after it are saved as they are shown.
class SettlingClock final : public Clock {
public:
    // Only the time of day is shifted; timers run at the system's pace, so save delays still take
    // real time.
    QDateTime now() const override { return Clock::system().now().addSecs(ahead); }
    std::unique_ptr<Timer> start(double seconds) override { return Clock::system().start(seconds); }
    // The added second makes up for the fraction the cast cuts off and puts the time beyond the
    // limit, not on it. Calls add up, as each launch begins a quiet time of its own from the time
    // already shifted.
    void settle() { ahead += qint64(Watching::kIgnoreMovesSeconds) + 1; }

private:
    qint64 ahead = 0;
};

class PinningX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT leaves SetUp before the launch, yet googletest still calls
        // TearDown, which therefore has to cope with a null `app`.
        if (!X11Display().isOpen()) GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(waitForWindowManager()) << "no window manager came up";
        launch();
    }

    void TearDown() override
    {
        if (app) {
            EXPECT_TRUE(app->shutDown());
        }
        app.reset();
    }

    void launch()
    {
        // Also called by tests in mid-course to restart the app. Every delegate gets the same
        // folder and settings file, so the new one finds what the last one saved.
        AppDelegate::Environment env;
        env.dataFolder = dir.path();
        env.settings = std::make_unique<Config>(dir.filePath(u"settings.ini"_s));
        // Notes are not under test here and get fake windows; the image windows below are real.
        env.makeWindow = [](std::unique_ptr<NoteModel> model, const QRectF& rect, NoteMenuShell&,
                             const MoveGate&, QObject* parent) -> NoteWindow* {
            return new FakeNoteWindow(std::move(model), rect, parent);
        };
        env.makeImageWindow
            = [this](std::unique_ptr<FloatingImageModel> model, const QRectF& frame,
                  FloatingImageStore& store, const MoveGate&, QObject* parent) -> ImageWindow* {
            FloatingImagePanel::Services services;
            services.streams = ScreenCapture::liveStreams();
            // Read as each window is made, so a test that wants the real question must set
            // `realTip` before it pins.
            if (!realTip) services.clickThroughTip = &agreeingTip;
            auto* window = new FloatingImagePanelWindow(
                std::move(model), store, frame, std::move(services), parent);
            // The window is the connection's context, so the handler goes with it. A failed live
            // view ends up among the recorded alerts, where failure messages show it.
            QObject::connect(&window->panel(), &FloatingImagePanel::liveViewFailed, window,
                [this](const QString& error) {
                    desktop.alert(FloatingImageRules::liveFailedTitle(), error);
                });
            return window;
        };
        // The delegate gets plain pointers to the desktop and the clock, so both must outlive it.
        // They are declared before `app`, and TearDown drops `app` first in any case.
        env.pinning = &desktop;
        env.clock = &clock;
        app = std::make_unique<AppDelegate>(std::move(env), screens, pointer);
        app->launch();
        clock.settle();
    }

    std::unique_ptr<PatternWindow> patternWindow(const QRect& where)
    {
        auto window = std::make_unique<PatternWindow>(where, u"Pattern"_s);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(window->waitUntilListed());
        return window;
    }

    FloatingImagePanel& panel(int i) const
    {
        // Valid because the factory in launch makes no other kind of image window. The reference
        // dies with its pin, so fetch it again after a restart or a removal.
        return static_cast<FloatingImagePanelWindow*>(app->images().imagePanels().at(i))->panel();
    }

    // Waits for `count` pins, the last one shown where it belongs.
    bool waitForPins(int count)
    {
        // The wait runs the event loop, which the windows need to appear at all. The count must
        // match exactly, so a surplus pin fails as well. The native window may not exist yet,
        // hence the null check before asking whether it is exposed.
        return QTest::qWaitFor(
            [&] {
                const auto& pins = app->images().imagePanels();
                if (pins.size() != count) return false;
                FloatingImagePanel& last = panel(count - 1);
                return last.isVisible() && last.windowHandle() && last.windowHandle()->isExposed();
            },
            10000);
    }

    // Drags out `area` (root coordinates) with the real picker.
    void pinArea(const QRect& area)
    {
        app->images().pinScreenArea();
        RegionPicker& picker = desktop.real.picker();
        ASSERT_TRUE(picker.isPicking());
        ASSERT_TRUE(waitUntilPickerReady(picker));
        // QRect::right() is the last column inside, so the drag ends one further: an area at x =
        // 260 that is 240 wide has right() = 499, and the pointer goes to 500.
        xdotool({ u"mousemove"_s, number(area.x()), number(area.y()), u"mousedown"_s, u"1"_s,
            u"mousemove"_s, number(area.right() + 1), number(area.bottom() + 1) });
        SelectionView& view = picker.overlays().first()->view();
        // xdotool returns before the overlay has handled the motion. Releasing the button only
        // once the selection equals the area keeps a half-finished drag from being picked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.selection() == area; }, 5000));
        xdotool({ u"mouseup"_s, u"1"_s });
    }

    void screenshot(const QString& name)
    {
        // Nothing is written unless the variable is set, so an ordinary run leaves no pictures
        // behind.
        const QByteArray folder = qgetenv("SKYLATCH_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(QString::fromLocal8Bit(folder)).filePath(name));
    }

    QByteArray list() const { return readBytes(app->images().store().listURL()); }

    // Puts the file at `path` on the clipboard as `type` and waits until
    // the clipboard offers it.
    static void putOnClipboard(const QString& path, const QString& type)
    {
        // xclip stays in the background as the clipboard's owner and hands out the data on
        // request, so the wait below must see its offer arrive.
        run(u"xclip"_s, { u"-selection"_s, u"clipboard"_s, u"-t"_s, type, u"-i"_s, path });
        const QByteArray bytes = readBytes(path);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QMimeData* data = QGuiApplication::clipboard()->mimeData();
                // The bytes are compared and not just the type: the previous clip may have offered
                // the same type, and its picture would be pinned instead.
                return data && data->data(type) == bytes;
            },
            5000));
    }

    // Pins a plain image of `size` pixels from the clipboard.
    void pinFromClipboard(const QSize& size, const QColor& colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(u"clip.png"_s);
        ASSERT_TRUE(image.save(path));
        ASSERT_NO_FATAL_FAILURE(putOnClipboard(path, u"image/png"_s));
        // Taken before pinning, so the helper works with pins already open and waits for exactly
        // one more.
        const qsizetype before = app->images().imagePanels().size();
        app->images().pinImageFromClipboard();
        ASSERT_TRUE(waitForPins(int(before) + 1)) << desktop.alerts.join(u'\n').toStdString();
    }

    // As the program does: every dialog opens above the notes and pins.
    DialogsInFront dialogsInFront;
    TemporaryDirectory dir;
    RecordingDesktop desktop;
    // Answers "Turn On" without a box; outlives the pins.
    struct AgreeingTip final : ClickThroughTip {
        bool confirm(QWidget&) override { return true; }
    } agreeingTip;
    SettlingClock clock;
    DesktopScreens screens;
    // Where the pointer is does not matter here.
    FakePointer pointer;
    std::unique_ptr<AppDelegate> app;
    // Build pins that ask the click-through tip's question in a real alert.
    bool realTip = false;
};

// Client windows bottom to top, as the window manager stacks them.
QList<WId> stackingOrder()
{
    X11Display display;
    const xcb_atom_t atom = display.atom("_NET_CLIENT_LIST_STACKING");
    // Reads up to 4096 entries of 32 bits from the root window, accepting only a list of windows.
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(display.connection(),
        xcb_get_property(display.connection(), 0, display.root(), atom, XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    QList<WId> order;
    // An empty list makes every search in it give -1, so a caller sees "not found" rather than a
    // wrong order.
    if (!reply) return order;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and a window id takes four of them: 12 bytes are 3 windows.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        order.append(ids[i]);
    return order;
}

// What an alert looked like once it was up.
struct AlertSeen {
    QString text;
    bool aboveThePin = false;
    bool hasKeyboard = false;
    bool closedByReturn = false;
};

// Runs `open`, which shows a modal dialog and returns once it is closed.
// Inside the dialog's own loop: waits until it is shown above `pin` with the
// keyboard, then types Return on the X server, which must close it. A
// dialog that never gets there is closed after 10 s so the test goes on.
AlertSeen answerAlert(const std::function<void()>& open, const QWidget& pin)
{
    AlertSeen seen;
    QElapsedTimer elapsed;
    elapsed.start();
    // -1 while no key has been typed; after that the time of typing, which switches the timer from
    // watching the dialog to waiting for it to close.
    qint64 returnTypedAt = -1;
    QTimer watch;
    // Fires inside the dialog's nested event loop while `open` below is still blocked. That is the
    // one place where the test can look at the dialog and act on it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (returnTypedAt >= 0) {
            // Still open: the keys went elsewhere.
            if (elapsed.elapsed() - returnTypedAt > 5000) {
                // Takes back the success noted when the key was typed. The dialog is then closed
                // by hand, or `open` would never return.
                seen.closedByReturn = false;
                dialog->done(QDialog::Rejected);
            }
            return;
        }
        // Visibility is tested first, since a dialog not yet shown may have no native window to
        // ask.
        if (!dialog->isVisible() || !dialog->windowHandle()->isExposed()) return;
        const auto* box = qobject_cast<QMessageBox*>(dialog);
        // A message box is known by its text; other dialogs, such as the file chooser, by their
        // title.
        seen.text = box ? box->text() : dialog->windowTitle();
        const QList<WId> order = stackingOrder();
        // The native window's id: Qt makes a new one when a dialog is put
        // above others as it is shown, and the widget's may be the old one.
        const qsizetype alertAt = order.indexOf(dialog->windowHandle()->winId());
        const qsizetype pinAt = order.indexOf(pin.winId());
        // The list runs from bottom to top, so a higher index is nearer the user. Both must be
        // found, because a missing pin's -1 would otherwise count as lying below.
        seen.aboveThePin = alertAt >= 0 && pinAt >= 0 && alertAt > pinAt;
        seen.hasKeyboard = QGuiApplication::focusWindow() == dialog->windowHandle();
        if (seen.aboveThePin && seen.hasKeyboard) {
            returnTypedAt = elapsed.elapsed();
            // Set ahead of the result: once Return closes the dialog, no further tick finds one
            // that could report it.
            seen.closedByReturn = true;
            // Started without waiting, so the dialog's loop keeps running and can receive the key.
            QProcess::startDetached(u"xdotool"_s, { u"key"_s, u"Return"_s });
        } else if (elapsed.elapsed() > 10000) {
            // Neither flag for the key is set on this path, so the caller sees a failed case and
            // not a hang.
            dialog->done(QDialog::Rejected);
        }
    });
    watch.start(50);
    // Returns when the dialog is closed. If no dialog opened at all, `seen` keeps its empty text
    // and false flags, and the caller's checks fail.
    open();
    watch.stop();
    return seen;
}

// Counts the pixels of `image` that differ from the pattern's first colours, seed 0. Image pixel
// (0, 0) is the area's top left corner, so for an area 60 right and 50 down in the window it is
// compared with pattern point (60, 50). The image must be at least as large as the area.
int mismatches(const QImage& image, const QRect& area, const PatternWindow& window)
{
    const QPoint origin = window.globalRect().topLeft();
    int wrong = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb expected
                = PatternWindow::colourAt(area.x() + x - origin.x(), area.y() + y - origin.y(), 0);
            // The mask drops the alpha byte, which may differ between the PNG and the computed
            // colour.
            if ((image.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF)) ++wrong;
        }
    return wrong;
}

} // namespace

TEST_F(PinningX11, AnAreaIsPinnedOverItselfFoundAfterARestartClickedThroughAndRemoved)
{
    auto window = patternWindow(QRect(200, 150, 500, 400));
    // The window's real place is asked for, since a window manager may put it elsewhere than
    // requested to make room for its frame.
    const QRect client = window->globalRect();
    const QRect area(client.x() + 60, client.y() + 50, 240, 160);
    ASSERT_NO_FATAL_FAILURE(pinArea(area));
    ASSERT_TRUE(waitForPins(1)) << desktop.alerts.join(u'\n').toStdString();
    FloatingImagePanel& pin = panel(0);
    const QUuid id = pin.model().id();
    // Exactly over the area it shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pin.geometry() == area; }, 5000))
        << pin.geometry().x() << "," << pin.geometry().y();
    EXPECT_EQ(pin.model().naturalSize(), QSizeF(area.size()));
    EXPECT_EQ(pin.model().sourceName(), u"Pattern"_s);
    const QImage png(app->images().store().imagePath(id));
    ASSERT_EQ(png.size(), area.size());
    EXPECT_EQ(mismatches(png, area, *window), 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return list().contains(JsonCoding::uuidText(id).toUtf8()); }, 5000));

    // The hover toolbar, for looking at.
    xdotool({ u"mousemove"_s, number(area.center().x()), number(area.center().y()) });
    EXPECT_TRUE(QTest::qWaitFor([&] { return pin.view().toolbarOpacity() == 1.0; }, 5000));
    screenshot(u"pin-toolbar.png"_s);

    // A click at the centre is the pin's own; with click-through on, the
    // pattern window below gets the next one, and the pin stays put.
    const int before = window->buttonPresses();
    xdotool({ u"click"_s, u"1"_s });
    app->images().setClickThrough(true, id);
    // Must hold before the second click, which would otherwise land on the pin again. The pointer
    // still rests at the centre from the hover above.
    ASSERT_TRUE(X11InputShape::isClickThrough(*pin.windowHandle()));
    EXPECT_TRUE(pin.isVisible());
    EXPECT_EQ(pin.geometry(), area);
    xdotool({ u"click"_s, u"1"_s });
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->buttonPresses() > before; }, 5000));
    EXPECT_EQ(window->buttonPresses(), before + 1);
    app->images().releaseAllClickThrough();
    EXPECT_FALSE(X11InputShape::isClickThrough(*pin.windowHandle()));

    // A restart finds it at its frame.
    const QRectF frame = pin.model().frame();
    EXPECT_TRUE(app->shutDown());
    app.reset();
    launch();
    ASSERT_TRUE(waitForPins(1));
    EXPECT_EQ(panel(0).model().id(), id);
    EXPECT_EQ(panel(0).model().frame(), frame);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel(0).geometry() == area; }, 5000));

    // Removing deletes the PNG, then the list forgets it.
    app->images().closeImage(id);
    EXPECT_FALSE(QFile::exists(app->images().store().imagePath(id)));
    EXPECT_TRUE(app->images().imagePanels().isEmpty());
    // The PNG is gone as soon as closeImage returns, but the list is written after a delay in real
    // time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list() == "[]"; }, 5000)) << list().toStdString();
}

TEST_F(PinningX11, ClipboardImagesArePinnedFromImageDataAndFromFileLists)
{
    QImage big(1200, 600, QImage::Format_RGB32);
    big.fill(QColor(200, 40, 40));
    const QString bigPath = dir.filePath(u"big.png"_s);
    ASSERT_TRUE(big.save(bigPath));
    run(u"xclip"_s, { u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-i"_s, bigPath });
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data && data->formats().contains(u"image/png"_s);
        },
        5000));
    app->images().pinImageFromClipboard();
    ASSERT_TRUE(waitForPins(1)) << desktop.alerts.join(u'\n').toStdString();
    // The window shows 1200 × 600 at 480 × 240, while the stored PNG keeps all its pixels.
    EXPECT_EQ(panel(0).model().naturalSize(), QSizeF(480, 240));
    EXPECT_EQ(panel(0).size(), QSize(480, 240));
    EXPECT_EQ(panel(0).model().sourceName(), u"Pasted image"_s);
    EXPECT_EQ(QImage(app->images().store().imagePath(panel(0).model().id())).size(), big.size());

    QImage small(100, 80, QImage::Format_RGB32);
    small.fill(QColor(40, 160, 60));
    const QString smallPath = dir.filePath(u"small.png"_s);
    ASSERT_TRUE(small.save(smallPath));
    QProcess xclip;
    xclip.start(u"xclip"_s, { u"-selection"_s, u"clipboard"_s, u"-t"_s, u"text/uri-list"_s });
    ASSERT_TRUE(xclip.waitForStarted());
    // A URI list holds encoded URLs on lines ending in CR LF. Closing the channel afterwards tells
    // xclip the input is complete; until then it would go on reading and not finish.
    xclip.write(QUrl::fromLocalFile(smallPath).toEncoded() + "\r\n");
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished());
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            // The earlier clip held image data without URLs, so URLs can only come from the new
            // one.
            return data && data->hasUrls();
        },
        5000));
    app->images().pinImageFromClipboard();
    ASSERT_TRUE(waitForPins(2)) << desktop.alerts.join(u'\n').toStdString();
    EXPECT_EQ(panel(1).model().naturalSize(), QSizeF(100, 80));
    EXPECT_EQ(panel(1).model().still().pixelColor(5, 5), QColor(40, 160, 60));
    EXPECT_TRUE(desktop.alerts.isEmpty());
}

TEST_F(PinningX11, ALivePinShowsItsBadgeUntilItsSourceCloses)
{
    auto window = patternWindow(QRect(300, 200, 400, 300));
    const QRect client = window->globalRect();
    // The offset of 40, 40 within the window comes back below, where points of the pin are turned
    // into points of the pattern.
    const QRect area(client.x() + 40, client.y() + 40, 200, 150);
    ASSERT_NO_FATAL_FAILURE(pinArea(area));
    ASSERT_TRUE(waitForPins(1)) << desktop.alerts.join(u'\n').toStdString();
    FloatingImagePanel& pin = panel(0);
    ASSERT_TRUE(pin.model().target());
    // Without a compositor X keeps no pixels of a covered window: the pin
    // moves off its source before it goes live.
    pin.move(area.x() + 450, area.y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin.geometry().x() == area.x() + 450; }, 5000));
    pin.toggleLive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin.model().isLive(); }, 5000))
        << desktop.alerts.join(u'\n').toStdString();
    EXPECT_EQ(app->images().imageSummaries().at(0).title, u"Pattern (live)"_s);
    // A new pattern reaches the pin.
    window->setSeed(7);
    const QPoint inside(20, 20);
    // Pin point (20, 20) is pattern point (60, 60), here in the colours of seed 7, which the still
    // taken at pinning does not have.
    const QRgb expected = PatternWindow::colourAt(40 + inside.x(), 40 + inside.y(), 7);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (pin.view().image().pixel(inside) & 0xFFFFFF) == (expected & 0xFFFFFF); },
        5000));
    // And is painted: the screen shows it where the pin is, clear of the badge.
    const QPoint probe(100, 90);
    const QRgb painted = PatternWindow::colourAt(40 + probe.x(), 40 + probe.y(), 7);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Reads a single pixel off the root window, so the check covers painting and stacking
            // and not just the image held by the view.
            const QPoint at = pin.geometry().topLeft() + probe;
            const QImage shown
                = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
            return (shown.pixel(0, 0) & 0xFFFFFF) == (painted & 0xFFFFFF);
        },
        5000));
    screenshot(u"pin-live.png"_s);

    window->destroy();
    // The end of the source clears the live state and the target together, so the pin cannot be
    // made live again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin.model().liveEnded(); }, 5000));
    EXPECT_FALSE(pin.model().isLive());
    EXPECT_FALSE(pin.model().target());
    // The last frame is the still and the PNG.
    const QImage png(app->images().store().imagePath(pin.model().id()));
    // The PNG was first written with the colours of seed 0. Finding seed 7 in it shows that the
    // file was replaced when the source closed.
    EXPECT_EQ(png.pixel(inside) & 0xFFFFFF, expected & 0xFFFFFF);
    EXPECT_TRUE(pin.view().badgeRect().isValid());
    // Five buttons and no dead "Go live": the first explains the opacity.
    ASSERT_EQ(pin.view().toolButtonRects().size(), 5);
    const QRect shown = pin.geometry();
    // The pointer enters the pin near its bottom edge to bring up the toolbar, and the button
    // positions are read after it is fully shown.
    xdotool({ u"mousemove"_s, number(shown.center().x()), number(shown.bottom() - 20) });
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin.view().toolbarOpacity() == 1.0; }, 5000));
    const QPoint first
        = pin.view().mapToGlobal(pin.view().toolButtonRects().first().center().toPoint());
    xdotool({ u"mousemove"_s, number(first.x()), number(first.y()) });
    // Asked of the same rules with the pin's present state, so the check concerns which button
    // answers and not the wording.
    const QString opacityHelp
        = FloatingImageRules::toolButtons(pin.model(), pin.isCompositing()).first().help;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QToolTip::isVisible() && QToolTip::text() == opacityHelp; }, 5000))
        << QToolTip::text().toStdString();
    // Painted once the model's change has reached the screen.
    QCoreApplication::processEvents();
    screenshot(u"pin-source-closed.png"_s);
}

// With and without a compositing manager.
class PinningX11Alerts : public PinningX11, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The compositor has to run before the base SetUp launches the app, so the pins meet it
        // from their first moment. It lasts until the fixture is destroyed, after TearDown has
        // closed them.
        if (GetParam()) {
            compositor.emplace();
            ASSERT_TRUE(compositor->isRunning()) << "xcompmgr did not start";
        }
        PinningX11::SetUp();
    }

    std::optional<RunningCompositor> compositor;
};

TEST_P(PinningX11Alerts, AlertsAndDialogsOpenAboveThePinsAndTakeTheKeyboard)
{
    // Comes before the pin is made, because the window factory reads it at that time.
    realTip = true;
    ASSERT_NO_FATAL_FAILURE(pinFromClipboard(QSize(1200, 600), QColor(200, 40, 40)));
    FloatingImagePanel& pin = panel(0);
    // Bytes that say they are a PNG and are not.
    const QString junk = dir.filePath(u"junk.png"_s);
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // Replaces the good picture from before; otherwise the first case would pin a second image
    // instead of raising its alert.
    ASSERT_NO_FATAL_FAILURE(putOnClipboard(junk, u"image/png"_s));
    // Switched on only now, so an alert during the preparation is recorded and does not block the
    // test with nobody to answer it.
    desktop.realAlerts = true;

    bool emptied = false;
    QString chosen;
    struct Case {
        const char* name;
        std::function<void()> open;
        QString text;
    };
    // Each entry opens one blocking dialog and names the text or title to expect. The results go
    // to variables outside, since they are checked after all dialogs have closed.
    const Case cases[] = {
        { "no image on the clipboard", [&] { app->images().pinImageFromClipboard(); },
            PinnedImages::noClipboardImageTitle() },
        { "the click-through tip", [&] { pin.enableClickThrough(); },
            FloatingImageRules::clickThroughTipTitle() },
        { "Empty Recently Deleted", [&] { emptied = EmptyTrashAlert().confirmEmptyTrash(1); },
            NoteLifecycle::emptyTrashMessage(1) },
        { "a file chooser",
            [&] {
                QFileDialog chooser(nullptr, u"Save As"_s, dir.path());
                chooser.setAcceptMode(QFileDialog::AcceptSave);
                chooser.selectFile(u"card.png"_s);
                // The chooser only yields a name; no file is saved.
                if (chooser.exec() == QDialog::Accepted) chosen = chooser.selectedFiles().value(0);
            },
            u"Save As"_s },
    };
    for (const Case& c : cases) {
        const AlertSeen seen = answerAlert(c.open, pin);
        EXPECT_EQ(seen.text, c.text) << c.name;
        EXPECT_TRUE(seen.aboveThePin) << c.name;
        EXPECT_TRUE(seen.hasKeyboard) << c.name;
        EXPECT_TRUE(seen.closedByReturn) << c.name;
    }
    // The junk bytes raised the alert and were not pinned as well.
    EXPECT_EQ(app->images().imagePanels().size(), 1);
    // Return chose each default: "Turn On", "Delete", the typed name.
    EXPECT_TRUE(pin.model().clickThrough());
    EXPECT_TRUE(emptied);
    EXPECT_EQ(chosen, dir.filePath(u"card.png"_s));
}

INSTANTIATE_TEST_SUITE_P(Compositing, PinningX11Alerts, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& param) {
        // googletest accepts only letters, digits and underscores in these names.
        return param.param ? "WithCompositor" : "WithoutCompositor";
    });

TEST_F(PinningX11, TheToolbarExplainsItsButtonsOnTheInactivePin)
{
    auto window = patternWindow(QRect(200, 150, 500, 400));
    const QRect client = window->globalRect();
    const QRect area(client.x() + 60, client.y() + 50, 300, 160);
    ASSERT_NO_FATAL_FAILURE(pinArea(area));
    ASSERT_TRUE(waitForPins(1)) << desktop.alerts.join(u'\n').toStdString();
    FloatingImagePanel& pin = panel(0);
    // Qt by default shows tooltips only for the active window, so an inactive pin is the case that
    // needs testing.
    EXPECT_FALSE(pin.isActiveWindow());
    xdotool({ u"mousemove"_s, number(area.center().x()), number(area.bottom() - 20) });
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin.view().toolbarOpacity() == 1.0; }, 5000));

    const auto buttons = FloatingImageRules::toolButtons(pin.model(), pin.isCompositing());
    const QList<QRectF> cells = pin.view().toolButtonRects();
    // One more than on a pin whose source has closed: this one still has a target and can go live.
    ASSERT_EQ(buttons.size(), 6);
    ASSERT_EQ(cells.size(), buttons.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // The cells are in the view's coordinates, whereas xdotool needs positions on the screen.
        const QPoint at = pin.view().mapToGlobal(cells[i].center().toPoint());
        xdotool({ u"mousemove"_s, number(at.x()), number(at.y()) });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QToolTip::isVisible() && QToolTip::text() == buttons[i].help; }, 5000))
            << buttons[i].help.toStdString() << " shows " << QToolTip::text().toStdString();
    }
    // Hovering over the whole toolbar must not have taken the focus from another window.
    EXPECT_FALSE(pin.isActiveWindow());
}

TEST_F(PinningX11, EveryCornerAndEdgeResizesAtTheAspectRatio)
{
    ASSERT_NO_FATAL_FAILURE(pinFromClipboard(QSize(300, 200), QColor(40, 90, 200)));
    FloatingImagePanel& pin = panel(0);
    // Grabbed 2 px inside each corner and edge, dragged 30 px outwards.
    struct Case {
        const char* name;
        Qt::Edges edges;
    };
    const Case cases[] = {
        { "top left", Qt::TopEdge | Qt::LeftEdge },
        { "top right", Qt::TopEdge | Qt::RightEdge },
        { "bottom left", Qt::BottomEdge | Qt::LeftEdge },
        { "bottom right", Qt::BottomEdge | Qt::RightEdge },
        { "left", Qt::LeftEdge },
        { "right", Qt::RightEdge },
        { "top", Qt::TopEdge },
        { "bottom", Qt::BottomEdge },
    };
    for (const Case& c : cases) {
        // Read anew in each round, because the pin keeps the size and place the previous drag gave
        // it.
        const QRect start = pin.geometry();
        // right() and bottom() are the last pixels inside, so 1 is taken off there where 2 is
        // added at the left and top: a pin from 100 with a width of 300 is grabbed at 102 or 398.
        const int x = c.edges & Qt::LeftEdge ? start.left() + 2
            : c.edges & Qt::RightEdge        ? start.right() - 1
                                             : start.center().x() - 40;
        const int y = c.edges & Qt::TopEdge ? start.top() + 2
            : c.edges & Qt::BottomEdge      ? start.bottom() - 1
                                            : start.center().y();
        const int dx = c.edges & Qt::LeftEdge ? -30 : c.edges & Qt::RightEdge ? 30 : 0;
        const int dy = c.edges & Qt::TopEdge ? -30 : c.edges & Qt::BottomEdge ? 30 : 0;
        // The half-way stop gives the pin a motion on the way, so it sees a drag of 15 and then 30
        // px and not a single jump.
        xdotool({ u"mousemove"_s, number(x), number(y), u"mousedown"_s, u"1"_s, u"mousemove"_s,
            number(x + dx / 2), number(y + dy / 2), u"mousemove"_s, number(x + dx), number(y + dy),
            u"mouseup"_s, u"1"_s });
        // The corner opposite the grabbed edges stays where it was.
        const auto anchor = [&](const QRect& r) {
            // A side that is not grabbed counts as fixed at its left or top. Dragging the left
            // edge alone therefore keeps the top right corner in place.
            return QPoint(c.edges & Qt::LeftEdge ? r.right() : r.left(),
                c.edges & Qt::TopEdge ? r.bottom() : r.top());
        };
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QRect now = pin.geometry();
                // Both sides must grow even when one edge is dragged, as the ratio is kept: 300 ×
                // 200 widened by 30 becomes 330 × 220.
                return now.width() > start.width() && now.height() > start.height()
                    && anchor(now) == anchor(start);
            },
            5000))
            << c.name << ": " << pin.geometry().x() << "," << pin.geometry().y() << " "
            << pin.geometry().width() << "x" << pin.geometry().height();
        const QRect now = pin.geometry();
        // The tolerance allows for whole pixels: 331 × 220 already gives 1.505.
        EXPECT_NEAR(double(now.width()) / now.height(), 1.5, 0.02) << c.name;
    }
}

TEST_F(PinningX11, AVeryWideOrTallImageFitsItsScreenWithItsToolbar)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QSize pixels : { QSize(16000, 100), QSize(100, 16000) }) {
        ASSERT_NO_FATAL_FAILURE(pinFromClipboard(pixels, QColor(120, 60, 160)));
        FloatingImagePanel& pin = panel(0);
        const QRect placed = pin.geometry();
        EXPECT_TRUE(screen.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        // The smallest window wins over the image's ratio. Fitted to a width of 1280, 16000 × 100
        // would be just 8 px high, too low to use.
        EXPECT_GE(placed.width(), 48);
        EXPECT_GE(placed.height(), 32);
        // Saved as it is shown.
        EXPECT_EQ(pin.model().frame(), pin.windowFrame());

        // Remove is on the screen and works.
        xdotool({ u"mousemove"_s, number(placed.center().x()), number(placed.center().y()) });
        ASSERT_TRUE(QTest::qWaitFor([&] { return pin.view().toolbarOpacity() == 1.0; }, 5000));
        const QPoint remove
            = pin.view().mapToGlobal(pin.view().toolButtonRects().last().center().toPoint());
        EXPECT_TRUE(screen.contains(remove)) << remove.x() << "," << remove.y();
        // The pointer goes from the pin to the button before the click, and Remove is taken as the
        // last cell of the toolbar.
        xdotool({ u"mousemove"_s, number(remove.x()), number(remove.y()), u"click"_s, u"1"_s });
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->images().imagePanels().isEmpty(); }, 5000))
            << pixels.width() << "x" << pixels.height();
        // `pin` is touched only if the click failed and the window still exists. Closing it then
        // lets the next round find its own pin at index 0.
        if (!app->images().imagePanels().isEmpty()) app->images().closeImage(pin.model().id());
    }
}

TEST_F(PinningX11, EveryToolbarButtonIsReachableOnSmallAndNarrowPins)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // 8 × 8 opens as a 48 × 48 window, 100 × 16000 as a 48 px wide strip.
    for (const QSize pixels : { QSize(8, 8), QSize(100, 16000) }) {
        const std::string what
            = std::to_string(pixels.width()) + "x" + std::to_string(pixels.height());
        ASSERT_NO_FATAL_FAILURE(pinFromClipboard(pixels, QColor(60, 140, 90)));
        FloatingImagePanel& pin = panel(0);
        const QRect placed = pin.geometry();
        xdotool({ u"mousemove"_s, number(placed.center().x()), number(placed.center().y()) });
        ASSERT_TRUE(QTest::qWaitFor([&] { return pin.view().toolbarOpacity() == 1.0; }, 5000))
            << what;
        // A window 48 px wide has no room for the row of buttons, so the toolbar has to lie
        // outside the pin.
        EXPECT_FALSE(pin.view().isToolbarInside()) << what;

        // Each button lies on the screen and answers the pointer there,
        // which travels from the pin to the toolbar and along it.
        const auto buttons = FloatingImageRules::toolButtons(pin.model(), pin.isCompositing());
        const QList<QRectF> cells = pin.view().toolButtonRects();
        ASSERT_EQ(cells.size(), buttons.size()) << what;
        // The lock button is found by its action and not by its place; -1 stands for not found and
        // stops the test below.
        qsizetype lock = -1;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QPoint at = pin.view().mapToGlobal(cells[i].center().toPoint());
            EXPECT_TRUE(screen.contains(at)) << what << " " << at.x() << "," << at.y();
            // Moves from one button to the next without returning to the pin, so the toolbar must
            // stay up while the pointer is outside the image.
            xdotool({ u"mousemove"_s, number(at.x()), number(at.y()) });
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return QToolTip::isVisible() && QToolTip::text() == buttons[i].help; }, 5000))
                << what << ": " << buttons[i].help.toStdString() << " shows "
                << QToolTip::text().toStdString();
            if (buttons[i].action == FloatingImageRules::Action::ToggleLock) lock = i;
        }
        // A click there is the button's.
        ASSERT_GE(lock, 0);
        const QPoint at = pin.view().mapToGlobal(cells[lock].center().toPoint());
        xdotool({ u"mousemove"_s, number(at.x()), number(at.y()), u"click"_s, u"1"_s });
        EXPECT_TRUE(QTest::qWaitFor([&] { return pin.model().isLocked(); }, 5000)) << what;
        // The click must reach the button alone: a pin that took it as a drag or a resize would
        // have changed its geometry.
        EXPECT_EQ(pin.geometry(), placed) << what;
        screenshot(QString::fromStdString("pin-toolbar-" + what + ".png"));

        // Works on a locked pin as well. The list has to be empty before the next round, which
        // looks at index 0 again.
        app->images().closeImage(pin.model().id());
        ASSERT_TRUE(app->images().imagePanels().isEmpty());
    }
}
