/*
 * Turns a picked rectangle into a capture target, and a target into a still image. For the first,
 * `target` flips the rectangle to top-left coordinates and lets `CaptureChoice` decide against the
 * displays and windows read at that moment. For the second, `captureImage` hides this program's
 * visible windows over the area, waits `kSettleDelay` if it hid one, and passes the list to
 * `grabHidden`. That reads the pixels, shows the windows again and only then calls the completion,
 * so a failed read leaves no window hidden.
 */
#include "images/widgets/ScreenCapture.h"

#include "common/widgets/FrontAlert.h"
#include "images/CapturePermission.h"
#include "images/ImagesLog.h"
#include "platform/X11Display.h"
#include "platform/X11ImageReader.h"
#include "platform/X11LiveStream.h"
#include "platform/X11WindowList.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <cmath>

ScreenCapture::ScreenCapture(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) { }

ScreenCapture::~ScreenCapture() = default;

bool ScreenCapture::ensurePermission(QWidget* parent)
{
    if (CapturePermission::allowedInThisSession()) return true;
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Information);
    box.setText(CapturePermission::alertTitle());
    box.setInformativeText(CapturePermission::alertText());
    box.setStandardButtons(QMessageBox::Ok);
    FrontAlert::exec(box);
    return false;
}

namespace {

double primaryScale()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->devicePixelRatio() : 1.0;
}

} // namespace

CaptureContent ScreenCapture::currentContent(X11Display& display)
{
    CaptureContent content;
    for (QScreen* screen : QGuiApplication::screens())
        content.displays.append({ QRectF(screen->geometry()), screen->devicePixelRatio() });
    // X works in pixels; the choice in points.
    const double scale = primaryScale();
    // X reports window rectangles in pixels, so they are divided by the primary screen's ratio: at
    // 2, a window at (200, 100) of 800 × 600 becomes (100, 50) of 400 × 300. The same `frame` id
    // goes into both lists, so a place in the stacking order can be matched to its entry.
    for (const X11WindowList::Window& window : X11WindowList::read(display)) {
        CaptureContent::WindowInfo entry;
        entry.id = window.frame;
        const QRectF pixels(window.frameRect);
        entry.frame = QRectF(pixels.topLeft() / scale, pixels.size() / scale);
        entry.layer = window.normalType ? 0 : 1;
        entry.onScreen = window.onScreen;
        entry.pid = window.pid;
        entry.applicationName = window.applicationName;
        entry.title = window.title;
        content.stackingOrder.append(window.frame);
        content.windows.append(entry);
    }
    return content;
}

QRectF ScreenCapture::topLeftRect(const QRectF& frame)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    // Written out because `QRect::bottom()` is one less than the edge: a screen 1080 high at y 0
    // ends at 1080, but `bottom()` gives 1079. Without a primary screen the flip is made about 0.
    const double bottom = primary ? primary->geometry().y() + primary->geometry().height() : 0;
    return CaptureChoice::topLeftRect(frame, bottom);
}

std::variant<CaptureTarget, CaptureError> ScreenCapture::target(const QRectF& frame)
{
    X11Display display;
    return CaptureChoice::chooseTarget(
        topLeftRect(frame), currentContent(display), QCoreApplication::applicationPid());
}

void ScreenCapture::captureImage(const CaptureTarget& target, Completion done)
{
    // `sourceRect` is relative to the filter's frame: (10, 20) in a frame at (300, 200) is (310,
    // 220) on the desktop, where it can be compared with our windows.
    const QRectF area = target.sourceRect.translated(target.filter.frame.topLeft());
    QList<QPointer<QWidget>> hidden;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible() || !window->frameGeometry().intersects(area.toAlignedRect()))
            continue;
        hidden.append(window);
        window->hide();
    }
    if (hidden.isEmpty()) {
        grabHidden(target, {}, std::move(done));
        return;
    }
    // The windows beneath must draw the uncovered parts before the grab.
    if (m_pendingGrabs == 0) m_timers.clear(); // all of them have run
    // Raised here and lowered at the very end of the callback. A `done` that starts another
    // capture therefore still finds 1, and the `clear()` above does not destroy the timer whose
    // callback is running.
    ++m_pendingGrabs;
    // The callback copies the target, as the caller's reference may be gone by then, and holds the
    // windows as `QPointer`, since one may be deleted during the wait.
    m_timers.push_back(
        m_clock.schedule(kSettleDelay, [this, target, hidden, done = std::move(done)]() mutable {
            grabHidden(target, std::move(hidden), std::move(done));
            // Only now: `done` may have asked for the next capture.
            --m_pendingGrabs;
        }));
}

void ScreenCapture::grabHidden(
    const CaptureTarget& target, QList<QPointer<QWidget>> hidden, Completion done)
{
    X11Display display;
    X11ImageReader reader(display);
    const StreamConfiguration configuration = StreamConfiguration::forTarget(target);
    const LiveStream::Source source = LiveCapture::sourceFor(target);
    QImage image;
    // A window target is read from that window itself, other targets from the root window.
    if (source.window)
        image = reader.readWindow(source.window, source.pixelRect, display.compositorRunning());
    else
        image = reader.read(display.root(), source.pixelRect);
    for (const QPointer<QWidget>& window : hidden) {
        if (!window) continue;
        // The attribute is set just for this `show()` and then put back, so the window activates
        // later as it did before.
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    if (image.isNull()) {
        qCWarning(lcImages) << "capture failed for" << source.window << source.pixelRect;
        done(tr("The area could not be read from the screen."));
        return;
    }
    // The image must have exactly the configured size, so a read of 801 × 600 for 800 × 600 is
    // stretched, even if that bends the proportions a little.
    if (image.size() != configuration.pixelSize)
        image = image.scaled(
            configuration.pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With a scale of 2, an image of 800 × 600 pixels then counts as 400 × 300 points when drawn.
    image.setDevicePixelRatio(target.scale);
    done(std::move(image));
}

LiveCapture::StreamFactory ScreenCapture::liveStreams()
{
    return [] { return std::make_unique<X11LiveStream>(); };
}
