// Pinning under Xvfb with openbox, the real windows and picker: an area of
// another client's window pinned with xdotool, the PNG compared with its
// pattern, the pin found again after a restart, removed, clicked through,
// pinned from the clipboard with xclip, live until its source closes.
// SKYLATCH_SCREENSHOT_DIR keeps screenshots of the pins.
#include "../images/PatternWindow.h"
#include "../images/PickerReady.h"
#include "ShellFakes.h"

#include "app/CurrentScreens.h"
#include "app/DesktopPinning.h"
#include "images/widgets/FloatingImagePanel.h"
#include "images/widgets/FloatingImageView.h"
#include "images/widgets/SelectionOverlayWindow.h"
#include "images/widgets/SelectionView.h"
#include "notes/JsonCoding.h"
#include "platform/X11Display.h"
#include "platform/X11InputShape.h"
#include "support/FileBytes.h"
#include "support/WindowManagerReady.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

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
        alerts.append(message + u": "_s + text);
    }
    std::optional<QRectF> pointerScreenVisibleFrame() override
    {
        return real.pointerScreenVisibleFrame();
    }

    DesktopPinning real;
    QStringList alerts;
};

class PinningX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!X11Display().isOpen()) GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(waitForWindowManager()) << "no window manager came up";
        launch();
    }

    void TearDown() override
    {
        if (app) {
            EXPECT_TRUE(app->applicationShouldTerminate());
        }
        app.reset();
    }

    void launch()
    {
        AppDelegate::Environment env;
        env.dataFolder = dir.path();
        env.settings = std::make_unique<Config>(dir.filePath(u"settings.ini"_s));
        env.makeWindow = [](std::unique_ptr<NoteModel> model, const QRectF& rect,
                             QObject* parent) -> NoteWindow* {
            return new FakeNoteWindow(std::move(model), rect, parent);
        };
        env.screens = &currentScreenGeometry;
        env.makeImageWindow = [this](std::unique_ptr<FloatingImageModel> model, const QRectF& frame,
                                  FloatingImageStore& store, QObject* parent) -> ImageWindow* {
            FloatingImagePanel::Services services;
            services.streams = ScreenCapture::liveStreams();
            services.confirmClickThrough = [] { return true; };
            auto* window = new FloatingImagePanelWindow(
                std::move(model), store, frame, std::move(services), parent);
            QObject::connect(&window->panel(), &FloatingImagePanel::liveViewFailed, window,
                [this](const QString& error) {
                    desktop.alert(FloatingImageRules::liveFailedTitle(), error);
                });
            return window;
        };
        env.pinning = &desktop;
        app = std::make_unique<AppDelegate>(std::move(env));
        app->applicationDidFinishLaunching();
    }

    std::unique_ptr<PatternWindow> patternWindow(const QRect& where)
    {
        auto window = std::make_unique<PatternWindow>(where, u"Pattern"_s);
        EXPECT_TRUE(window->waitUntilListed());
        return window;
    }

    FloatingImagePanel& panel(int i) const
    {
        return static_cast<FloatingImagePanelWindow*>(app->images().imagePanels().at(i))->panel();
    }

    // Waits for `count` pins, the last one shown where it belongs.
    bool waitForPins(int count)
    {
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
        xdotool({ u"mousemove"_s, number(area.x()), number(area.y()), u"mousedown"_s, u"1"_s,
            u"mousemove"_s, number(area.right() + 1), number(area.bottom() + 1) });
        SelectionView& view = picker.overlays().first()->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.selection() == area; }, 5000));
        xdotool({ u"mouseup"_s, u"1"_s });
    }

    void screenshot(const QString& name)
    {
        const QByteArray folder = qgetenv("SKYLATCH_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(QString::fromLocal8Bit(folder)).filePath(name));
    }

    QByteArray list() const { return readBytes(app->images().store().listURL()); }

    TemporaryDirectory dir;
    RecordingDesktop desktop;
    std::unique_ptr<AppDelegate> app;
};

int mismatches(const QImage& image, const QRect& area, const PatternWindow& window)
{
    const QPoint origin = window.globalRect().topLeft();
    int wrong = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb expected
                = PatternWindow::colourAt(area.x() + x - origin.x(), area.y() + y - origin.y(), 0);
            if ((image.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF)) ++wrong;
        }
    return wrong;
}

} // namespace

TEST_F(PinningX11, AnAreaIsPinnedOverItselfFoundAfterARestartClickedThroughAndRemoved)
{
    auto window = patternWindow(QRect(200, 150, 500, 400));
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
    EXPECT_TRUE(app->applicationShouldTerminate());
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
    xclip.write(QUrl::fromLocalFile(smallPath).toEncoded() + "\r\n");
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished());
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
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
    const QRgb expected = PatternWindow::colourAt(40 + inside.x(), 40 + inside.y(), 7);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (pin.view().image().pixel(inside) & 0xFFFFFF) == (expected & 0xFFFFFF); },
        5000));
    // And is painted: the screen shows it where the pin is, clear of the badge.
    const QPoint probe(100, 90);
    const QRgb painted = PatternWindow::colourAt(40 + probe.x(), 40 + probe.y(), 7);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QPoint at = pin.geometry().topLeft() + probe;
            const QImage shown
                = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
            return (shown.pixel(0, 0) & 0xFFFFFF) == (painted & 0xFFFFFF);
        },
        5000));
    screenshot(u"pin-live.png"_s);

    window->destroy();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin.model().liveEnded(); }, 5000));
    EXPECT_FALSE(pin.model().isLive());
    EXPECT_FALSE(pin.model().target());
    // The last frame is the still and the PNG.
    const QImage png(app->images().store().imagePath(pin.model().id()));
    EXPECT_EQ(png.pixel(inside) & 0xFFFFFF, expected & 0xFFFFFF);
    EXPECT_TRUE(pin.view().badgeRect().isValid());
    // Painted once the model's change has reached the screen.
    QCoreApplication::processEvents();
    screenshot(u"pin-source-closed.png"_s);
}
