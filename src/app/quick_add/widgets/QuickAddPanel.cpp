#include "app/quick_add/widgets/QuickAddPanel.h"

#include "app/quick_add/QuickAddController.h"
#include "app/quick_add/QuickAddPlacement.h"
#include "app/quick_add/widgets/QuickAddView.h"
#include "app/widgets/CurrentScreens.h"
#include "platform/ActiveWindow.h"
#include "platform/X11WindowHints.h"

#include <QCursor>
#include <QEvent>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

QuickAddPanel::QuickAddPanel(QuickAddController& controller, ActiveWindow* activeWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_controller(controller),
      m_activeWindow(activeWindow),
      m_view(new QuickAddView(controller.model(), controller, this))
{
    setWindowTitle(tr("Quick Add"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_view);
    connect(m_view, &QuickAddView::heightChanged, this, &QuickAddPanel::followHeight);
}

bool QuickAddPanel::isShown() const
{
    return isVisible();
}

void QuickAddPanel::present()
{
    adjustSize();
    const CurrentScreens screens = currentScreens();
    setGeometry(QuickAddPlacement::frame(
        screens.frames, screens.visibleFrames, screens.primary, QCursor::pos(), sizeHint()));
    applyMask();
    show();
    raise();
    m_activationTries = 0;
    requestKeyboard();
}

void QuickAddPanel::requestKeyboard()
{
    if (!isVisible() || isActiveWindow()) {
        m_view->editor()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The window manager answers only once it manages the new window, which
    // is some time after show(): ask again until the panel has the keyboard.
    activateWindow();
    // Asked as the user's own choice, so focus-stealing prevention lets a
    // panel opened by a hot key have the keyboard.
    if (m_activeWindow) m_activeWindow->activate(winId());
    m_view->editor()->setFocus(Qt::OtherFocusReason);
    if (++m_activationTries < kActivationTries)
        QTimer::singleShot(kActivationRetryMs, this, &QuickAddPanel::requestKeyboard);
}

void QuickAddPanel::hideWindow()
{
    hide();
}

void QuickAddPanel::followHeight()
{
    // The top edge stays where it opened; the panel grows downwards.
    const QPoint topLeft = pos();
    m_view->layout()->activate();
    layout()->activate();
    adjustSize();
    move(topLeft);
    applyMask();
}

void QuickAddPanel::applyMask()
{
    // Opaque window with rounded corners, compositor or not.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(sizeHint())), QuickAddView::kCornerRadius,
        QuickAddView::kCornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void QuickAddPanel::showEvent(QShowEvent* event)
{
    if (!m_hintsWritten) {
        if (QWindow* handle = windowHandle()) {
            X11WindowHints::setFloatingHintsBeforeMap(*handle);
            m_hintsWritten = true;
        }
    }
    QWidget::showEvent(event);
}

void QuickAddPanel::changeEvent(QEvent* event)
{
    // Another window took the keyboard (a click elsewhere): close, leave it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        m_controller.windowLostFocus();
    QWidget::changeEvent(event);
}
