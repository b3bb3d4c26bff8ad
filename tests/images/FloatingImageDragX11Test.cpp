// A pinned image dragged by the real pointer under Xvfb with openbox: a tap
// leaves it where it is, and a drag moves it by exactly the pointer's way,
// in coarse steps, after a pause and in fine steps. One opened across the
// seam of two monitors stays where it was put.

#include "common/ScreenCoordinates.h"
#include "images/FloatingImageStore.h"
#include "images/widgets/FloatingImagePanel.h"
#include "platform/X11Display.h"
#include "support/TemporaryDirectory.h"
#include "support/WindowManagerReady.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

// What xprop or xwininfo reports about the window.
QString ask(const QString& program, const QWidget& window, const QStringList& more = {})
{
    QProcess process;
    process.start(
        program, QStringList { u"-id"_s, QString::number(window.windowHandle()->winId()) } + more);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Where the server has the window: Qt's own idea may lag behind.
QPoint serverPosition(const QWidget& window)
{
    const QString info = ask(u"xwininfo"_s, window);
    auto value = [&](const QString& label) {
        const int at = info.indexOf(label);
        return at < 0 ? -1 : info.mid(at + label.size()).section(u'\n', 0, 0).trimmed().toInt();
    };
    return { value(u"Absolute upper-left X:"_s), value(u"Absolute upper-left Y:"_s) };
}

// One xdotool command line (the server keeps the order of its commands).
bool xdotool(const QString& commands)
{
    QProcess process;
    process.start(u"xdotool"_s, commands.split(u' ', Qt::SkipEmptyParts));
    return process.waitForFinished(5000) && process.exitCode() == 0;
}

QImage filled(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

std::unique_ptr<FloatingImageModel> blueImage(const QSize& size)
{
    return std::make_unique<FloatingImageModel>(FloatingImageModel::Fields {
        .id = QUuid::createUuid(),
        .opacity = 1,
        .isLocked = false,
        .sourceName = u"Pattern"_s,
        .target = std::nullopt,
        .still = filled(size),
        .naturalSize = QSizeF(size),
    });
}

// The X screen split into two monitors side by side for the life of the
// object, as `xrandr --setmonitor` does it for a desktop of two screens.
class TwoMonitors {
public:
    TwoMonitors()
    {
        const QSize whole = QGuiApplication::primaryScreen()->geometry().size();
        const int half = whole.width() / 2;
        const auto geometry
            = [&](int x) { return u"%1/300x%2/300+%3+0"_s.arg(half).arg(whole.height()).arg(x); };
        m_ready = xrandr({ u"--setmonitor"_s, u"left"_s, geometry(0), u"screen"_s })
            && xrandr({ u"--setmonitor"_s, u"right"_s, geometry(half), u"none"_s })
            && QTest::qWaitFor([] { return QGuiApplication::screens().size() == 2; }, 10000);
    }
    ~TwoMonitors()
    {
        xrandr({ u"--delmonitor"_s, u"right"_s });
        xrandr({ u"--delmonitor"_s, u"left"_s });
        std::ignore = QTest::qWaitFor([] { return QGuiApplication::screens().size() == 1; }, 10000);
    }
    TwoMonitors(const TwoMonitors&) = delete;
    TwoMonitors& operator=(const TwoMonitors&) = delete;

    bool isReady() const { return m_ready; }

private:
    static bool xrandr(const QStringList& arguments)
    {
        return QProcess::execute(u"xrandr"_s, arguments) == 0;
    }
    bool m_ready = false;
};

TEST(FloatingImageDragX11, AnImageAcrossTheSeamOfTwoMonitorsOpensWhereItWasPut)
{
    if (!X11Display().isOpen()) GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(waitForWindowManager()) << "no window manager came up";
    TwoMonitors monitors;
    ASSERT_TRUE(monitors.isReady()) << "xrandr did not split the screen";
    const int seam = QGuiApplication::screens().at(1)->geometry().x();
    TemporaryDirectory dir;
    FloatingImageStore store(dir.path());
    struct ShownTip final : ClickThroughTip {
        bool wasShown() const override { return true; }
    } tip;
    FloatingImagePanel::Services services;
    services.clickThroughTip = &tip;
    // Half on each monitor, and a little more on the right.
    const QRect wanted(seam - 100, 600, 201, 121);
    FloatingImagePanel panel(blueImage(wanted.size()), store,
        frameFromQtRect(QRectF(wanted), primaryScreenBottom()), services);
    panel.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ask(u"xprop"_s, panel, { u"WM_STATE"_s }).contains(u"Normal"_s); }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverPosition(panel) == wanted.topLeft(); }, 5000))
        << serverPosition(panel).x() << "," << serverPosition(panel).y();
    EXPECT_EQ(panel.geometry(), wanted);
}

TEST(FloatingImageDragX11, ATapLeavesTheImageAndADragMovesItExactly)
{
    if (!X11Display().isOpen()) GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(waitForWindowManager()) << "no window manager came up";
    TemporaryDirectory dir;
    FloatingImageStore store(dir.path());
    auto model = std::make_unique<FloatingImageModel>(FloatingImageModel::Fields {
        .id = QUuid::createUuid(),
        .opacity = 1,
        .isLocked = false,
        .sourceName = u"Pattern"_s,
        .target = std::nullopt,
        .still = filled(QSize(200, 100)),
        .naturalSize = QSizeF(200, 100),
    });
    // Never asks, so no box can come up over the image.
    struct ShownTip final : ClickThroughTip {
        bool wasShown() const override { return true; }
    } tip;
    FloatingImagePanel::Services services;
    services.clickThroughTip = &tip;
    FloatingImagePanel panel(std::move(model), store, QRectF(100, 500, 200, 100), services);
    panel.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ask(u"xprop"_s, panel, { u"WM_STATE"_s }).contains(u"Normal"_s); }, 15000));
    const QPoint start = serverPosition(panel);
    // Away from the resizing edges and the toolbar.
    const QPoint grip = start + QPoint(40, 70);

    // Press and release at once, as a touchpad tap, then on with no button.
    ASSERT_TRUE(xdotool(u"mousemove %1 %2 mousedown 1 mouseup 1"_s.arg(grip.x()).arg(grip.y())));
    // Less than the drag distance: an X server may report the release where
    // the pointer went next, and Qt then tells of a short drag first.
    ASSERT_TRUE(xdotool(u"mousemove_relative 6 0"_s));
    // A drag from there: a coarse step, a pause, another, ten fine ones.
    QString drag = u"mousedown 1 mousemove_relative 30 0 sleep 0.6 mousemove_relative 30 0 "_s;
    for (int i = 0; i < 10; ++i)
        drag += u"mousemove_relative 5 -2 "_s;
    ASSERT_TRUE(xdotool(drag));
    const QPoint expected = start + QPoint(110, -20);
    const bool followed = QTest::qWaitFor([&] { return serverPosition(panel) == expected; }, 5000);
    ASSERT_TRUE(xdotool(u"mouseup 1"_s));
    const QPoint at = serverPosition(panel) - start;
    EXPECT_TRUE(followed) << "at " << at.x() << ", " << at.y();
}

} // namespace
