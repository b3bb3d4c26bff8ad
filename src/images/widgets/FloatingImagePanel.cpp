/*
 * Shows one pinned image in a frameless window that stays on top, and keeps its model, view, live
 * stream and stored PNG in step. Actions from the view reach run(), and settings changed there go
 * to the model and are announced with changed(). Live frames go straight to the view; they reach
 * the model and the disk only through refreshStill(), when the stream is frozen, ends by itself or
 * the program quits. Moves and resizes pass a gate before the frame is stored. The class at the
 * end puts the panel behind the ImageWindow interface.
 */
#include "images/widgets/FloatingImagePanel.h"

#include "common/Clock.h"
#include "common/MoveGate.h"
#include "common/ScreenCoordinates.h"
#include "images/FloatingImageRules.h"
#include "images/FloatingImageStore.h"
#include "images/ImagesLog.h"
#include "images/widgets/FloatingImageView.h"
#include "platform/CompositorWatcher.h"
#include "platform/X11InputShape.h"
#include "platform/X11Pointer.h"
#include "platform/X11WindowHints.h"

#include <QApplication>
#include <QBitmap>
#include <QClipboard>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {

constexpr int kHintsSettleMs = 100;

Clock& clockOf(const FloatingImagePanel::Services& services)
{
    return services.clock ? *services.clock : Clock::system();
}

// The available area of the screen `rect` (Qt coordinates) is on.
QRect availableAround(const QRect& rect)
{
    // A centre that lies on no screen, as after a display was unplugged, falls back to the primary
    // screen.
    const QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

FloatingImagePanel::FloatingImagePanel(std::unique_ptr<FloatingImageModel> model,
    FloatingImageStore& store, const QRectF& contentRect, Services services)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_model(std::move(model)),
      m_store(store),
      m_services(std::move(services)),
      m_live(new LiveCapture(m_services.streams, this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A pin is rarely the active window; its toolbar still explains itself.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(m_model->sourceName().value_or(FloatingImageRules::summaryTitle({}, false)));
    // A very wide or tall image still fits its screen with its toolbar.
    const QRect wanted = qtRectFromFrame(contentRect, primaryScreenBottom()).toRect();
    const QRect visible = availableAround(wanted);
    // Set before the geometry, because setGeometry() keeps to the minimum size.
    setMinimumSize(
        FloatingImageRules::minimumSize(m_model->naturalSize(), QSizeF(visible.size())).toSize());

    m_view = new FloatingImageView(*m_model, this);
    connect(m_view, &FloatingImageView::actionTriggered, this, &FloatingImagePanel::run);
    connect(m_view, &FloatingImageView::resetSizeRequested, this, &FloatingImagePanel::resetSize);
    m_view->setImage(m_model->still());
    m_view->setImageOpacity(m_model->opacity());
    // A value given in the services wins over asking the running system.
    m_compositing
        = m_services.compositing ? *m_services.compositing : CompositorWatcher::compositorRunning();
    m_view->setCompositing(m_compositing);

    QList<QRectF> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(QRectF(screen->availableGeometry()));
    setGeometry(FloatingImageRules::fittedFrame(
        QRectF(wanted), m_model->naturalSize(), QRectF(visible), screens)
                    .toRect());
    // Only a pin without a frame takes the window's. A frame that came with the model stays as it
    // was, even if fitting has just put the window elsewhere.
    if (m_model->frame().isNull()) m_model->setFrame(windowFrame());
    applyLock();

    connect(m_live, &LiveCapture::started, this, &FloatingImagePanel::liveStarted);
    connect(m_live, &LiveCapture::startFailed, this, &FloatingImagePanel::liveFailed);
    connect(m_live, &LiveCapture::frameArrived, this, &FloatingImagePanel::showLiveFrame);
    connect(m_live, &LiveCapture::stoppedByItself, this, &FloatingImagePanel::liveDidStop);
}

FloatingImagePanel::~FloatingImagePanel() = default;

QRectF FloatingImagePanel::windowFrame() const
{
    return frameFromQtRect(QRectF(geometry()), primaryScreenBottom());
}

void FloatingImagePanel::setWindowFrame(const QRectF& frame)
{
    setGeometry(qtRectFromFrame(frame, primaryScreenBottom()).toRect());
}

void FloatingImagePanel::applyLock()
{
    // The view drops dragging, edge resizing and the double-click while locked.
    m_view->update();
}

void FloatingImagePanel::run(FloatingImageRules::Action action)
{
    using Action = FloatingImageRules::Action;
    switch (action) {
    case Action::ToggleLive: toggleLive(); break;
    case Action::CycleOpacity: cycleOpacity(); break;
    case Action::EnableClickThrough: enableClickThrough(); break;
    case Action::ToggleLock: toggleLock(); break;
    case Action::Copy: copyImage(); break;
    case Action::Close: close(); break;
    }
}

void FloatingImagePanel::toggleLock()
{
    m_model->setLocked(!m_model->isLocked());
    applyLock();
    Q_EMIT changed();
}

void FloatingImagePanel::cycleOpacity()
{
    const double opacity = FloatingImageRules::nextOpacity(m_model->opacity());
    m_model->setOpacity(opacity);
    m_view->setImageOpacity(opacity);
    Q_EMIT changed();
}

void FloatingImagePanel::enableClickThrough()
{
    // The base class reports the tip as not shown, so without a service the question comes up each
    // time.
    ClickThroughTip fallback;
    ClickThroughTip& tip = m_services.clickThroughTip ? *m_services.clickThroughTip : fallback;
    if (!tip.wasShown()) {
        // Sent before the question, so the tip counts as seen even when the user cancels.
        Q_EMIT clickThroughTipSeen();
        const bool turnOn = tip.confirm(*this);
        if (!turnOn) return;
    }
    // The model goes first, since applyClickThrough() reads the new value from it.
    m_model->setClickThrough(true);
    applyClickThrough();
    Q_EMIT changed();
}

void FloatingImagePanel::applyClickThrough()
{
    // The native window must exist to carry the region; it stays mapped.
    if (!windowHandle()) winId();
    if (QWindow* handle = windowHandle())
        X11InputShape::setClickThrough(*handle, m_model->clickThrough());
    if (m_model->clickThrough()) unsetCursor();
}

void FloatingImagePanel::copyImage()
{
    QImage image = m_model->still();
    // While live, the model's still is older than what the view shows. If no frame has come yet,
    // the still is used.
    if (m_model->isLive() && m_live->hasLatestFrame()) image = m_live->latestFrame();
    if (image.isNull()) return;
    // Pasted at the natural size, whatever the pixels.
    const double width = m_model->naturalSize().width();
    // An image 800 pixels wide with a natural width of 400 gets ratio 2. Only this local copy
    // changes; the model's still keeps its ratio. The check avoids dividing by zero.
    if (width > 0) image.setDevicePixelRatio(double(image.width()) / width);
    QGuiApplication::clipboard()->setImage(image);
}

void FloatingImagePanel::resetSize()
{
    setWindowFrame(FloatingImageRules::resetSizeFrame(windowFrame(), m_model->naturalSize()));
}

void FloatingImagePanel::toggleLive()
{
    if (m_model->isLive()) {
        stopStream();
        // Works after the stop because the capture keeps its latest frame.
        refreshStill();
        m_model->setLive(false);
        m_model->setLiveEnded(false);
        Q_EMIT changed();
        return;
    }
    // A second request while one start is pending is ignored.
    if (!m_model->target() || m_live->isStarting()) return;
    // The live flag is not set here but in liveStarted(), so a start that fails leaves the model
    // as it was.
    m_live->start(*m_model->target(), m_model->still());
}

void FloatingImagePanel::liveStarted()
{
    m_model->setLive(true);
    m_model->setLiveEnded(false);
    Q_EMIT changed();
}

void FloatingImagePanel::liveFailed(const QString& error)
{
    qCWarning(lcImages) << "live view did not start:" << error;
    Q_EMIT liveViewFailed(error);
}

void FloatingImagePanel::showLiveFrame(const QImage& frame)
{
    m_view->setImage(frame);
}

void FloatingImagePanel::liveDidStop()
{
    // Comes first so that the last frame becomes the still before the model stops being live.
    refreshStill();
    // Cleared before the announcements, so the toolbar drops "Go live".
    m_model->setTarget(std::nullopt);
    m_model->setLive(false);
    m_model->setLiveEnded(true);
    Q_EMIT changed();
}

void FloatingImagePanel::refreshStill()
{
    // Without a frame, the still and its PNG are both left alone.
    if (!m_live->hasLatestFrame()) return;
    const QImage frame = m_live->latestFrame();
    if (frame.isNull()) return;
    // Model and view take the frame whether or not the write below succeeds.
    m_model->setStill(frame);
    m_view->setImage(frame);
    // The earlier PNG then stays: a restart shows the older still.
    if (!m_store.saveImage(frame, m_model->id()))
        qCWarning(lcImages) << "pin" << m_model->id() << "keeps its earlier still on disk";
}

void FloatingImagePanel::stopStream()
{
    m_live->stop();
}

void FloatingImagePanel::applyHints()
{
    // Before the native window exists there is nothing to carry the hints, and the call does
    // nothing.
    if (QWindow* handle = windowHandle()) {
        X11WindowHints::setOnAllWorkspaces(*handle);
        X11WindowHints::setSkipTaskbarAndPager(*handle);
    }
}

void FloatingImagePanel::showEvent(QShowEvent* event)
{
    if (m_hintsWritten) {
        applyHints();
    } else if (QWindow* handle = windowHandle()) {
        // Qt sends the show event before it maps the window, so on the first show these hints are
        // still in time. Later shows take the branch above.
        X11WindowHints::setFloatingHintsBeforeMap(*handle);
        m_hintsWritten = true;
    }
    QWidget::showEvent(event);
    m_placing = false;
    // The panel is the timer's context, so the call is dropped if the panel is destroyed first.
    // The visibility check covers a window hidden again within the 100 ms.
    QTimer::singleShot(kHintsSettleMs, this, [this] {
        if (isVisible()) applyHints();
    });
}

void FloatingImagePanel::writeFrameIfNeeded()
{
    const QDateTime now = clockOf(m_services).now();
    const QDateTime until = m_services.moves ? m_services.moves->ignoredUntil() : QDateTime();
    // The pointer is queried only while moves are being ignored. With an end at 10:00:05, a move
    // at 10:00:03 asks and one at 10:00:06 does not, which spares ordinary moves the query.
    const bool askPointer = !m_placing && until.isValid() && now < until;
    if (!MoveGate::writesFrame(
            m_placing, false, now, until, askPointer && X11Pointer::primaryButtonHeld()))
        return;
    const QRectF frame = windowFrame();
    // Dragging the left or top edge brings both a move and a resize event; the one that finds the
    // frame already stored announces nothing.
    if (frame == m_model->frame()) return;
    m_model->setFrame(frame);
    Q_EMIT changed();
}

void FloatingImagePanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    writeFrameIfNeeded();
}

void FloatingImagePanel::setCompositing(bool compositing)
{
    if (m_compositing == compositing) return;
    m_compositing = compositing;
    m_view->setCompositing(compositing);
    updateMask();
}

void FloatingImagePanel::updateMask()
{
    // With a compositor the translucent background already leaves the corners clear, so a mask
    // from earlier is removed.
    if (m_compositing) {
        clearMask();
        return;
    }
    // Without a compositor the rounded corners are cut out. A pixel stays
    // when its centre is inside, as the view paints it: a rounded polygon
    // keeps unpainted corner pixels, which show black.
    QBitmap shape(size());
    // A new bitmap has undefined content, so it is cleared first. Pixels painted with color1 stay
    // visible, the rest is cut away.
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    const double radius = m_view->cornerRadius();
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.end();
    setMask(shape);
}

void FloatingImagePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The view gets its size before updateMask() asks it for the corner radius.
    m_view->setGeometry(rect());
    updateMask();
    writeFrameIfNeeded();
}

void FloatingImagePanel::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Stopping first means no stoppedByItself can follow the close. The last live frame is not
    // saved on this path.
    stopStream();
    Q_EMIT removed();
}

FloatingImagePanelWindow::FloatingImagePanelWindow(std::unique_ptr<FloatingImageModel> model,
    FloatingImageStore& store, const QRectF& contentRect, FloatingImagePanel::Services services,
    QObject* parent)
    : ImageWindow(parent),
      m_panel(std::make_unique<FloatingImagePanel>(
          std::move(model), store, contentRect, std::move(services)))
{
    connect(m_panel.get(), &FloatingImagePanel::changed, this, &ImageWindow::changed);
    connect(m_panel.get(), &FloatingImagePanel::removed, this, &ImageWindow::removed);
}

FloatingImagePanelWindow::~FloatingImagePanelWindow() = default;

FloatingImageModel& FloatingImagePanelWindow::model() const
{
    return m_panel->model();
}

void FloatingImagePanelWindow::setClickThrough(bool through)
{
    m_panel->model().setClickThrough(through);
    m_panel->applyClickThrough();
    // Sent even if the value was already the same.
    Q_EMIT changed();
}

void FloatingImagePanelWindow::showInactive()
{
    // The panel's WA_ShowWithoutActivating attribute is what keeps the keyboard focus where it
    // was.
    m_panel->show();
    m_panel->raise();
}

void FloatingImagePanelWindow::hideWindow()
{
    m_panel->hide();
}

void FloatingImagePanelWindow::placeFrame(const QRectF& frame)
{
    // The model is not touched here; the move and resize events that result decide through
    // writeFrameIfNeeded() whether the frame is stored.
    m_panel->setWindowFrame(frame);
}

void FloatingImagePanelWindow::closeWindow()
{
    // Leads to closeEvent(), whose removed() is passed on by the connection made in the
    // constructor.
    m_panel->close();
}

void FloatingImagePanelWindow::freezeForQuit()
{
    if (!m_panel->model().isLive()) return;
    // The PNG is written before this returns, so nothing depends on the event loop, which may not
    // run again at quit.
    m_panel->refreshStill();
    // Stopped quietly: the flags stay, nothing follows.
    m_panel->stopStream();
}
