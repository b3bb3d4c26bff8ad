#include "images/widgets/SelectionOverlayWindow.h"

#include "images/widgets/SelectionView.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Another program may hold the keyboard for a moment (a menu closing).
constexpr int kGrabRetryMs = 20;
constexpr int kGrabAttempts = 100;
} // namespace

SelectionOverlayWindow::SelectionOverlayWindow(QScreen* screen, const QImage& backdrop)
    : QWidget(nullptr,
        Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
            | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      m_view(new SelectionView(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (backdrop.isNull()) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        m_view->setBackdrop(backdrop);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setScreen(screen);
    setGeometry(screen->geometry());
    m_grabRetry.setInterval(kGrabRetryMs);
    connect(&m_grabRetry, &QTimer::timeout, this, &SelectionOverlayWindow::tryKeyboardGrab);
}

void SelectionOverlayWindow::grabKeyboardWhenShown()
{
    m_wantsKeyboard = true;
    if (isVisible()) tryKeyboardGrab();
}

void SelectionOverlayWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    raise();
    if (m_wantsKeyboard) tryKeyboardGrab();
}

void SelectionOverlayWindow::tryKeyboardGrab()
{
    if (m_keyboardGrabbed || !windowHandle()) return;
    // Qt routes key events to the grabbing widget whichever window has the
    // focus; the server's grab makes them reach us at all.
    m_view->grabKeyboard();
    m_view->setFocus();
    m_keyboardGrabbed = windowHandle()->setKeyboardGrabEnabled(true);
    if (m_keyboardGrabbed || ++m_grabAttempts >= kGrabAttempts) {
        m_grabRetry.stop();
    } else if (!m_grabRetry.isActive()) {
        m_grabRetry.start();
    }
}
