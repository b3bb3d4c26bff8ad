#include "common/WindowDragArea.h"

#include <QMouseEvent>
#include <QWindow>

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void WindowDragArea::beginPress(QMouseEvent* event)
{
    m_pressed = true;
    m_movingByHand = false;
    m_pressGlobal = event->globalPosition().toPoint();
    m_windowStart = window()->pos();
    event->accept();
}

void WindowDragArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        beginPress(event);
        return;
    }
    if (event->button() == Qt::RightButton && m_onRightClick && window() != this) {
        m_onRightClick(mapTo(window(), event->position().toPoint()));
        event->accept();
        return;
    }
    event->ignore();
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_onDoubleClick) {
        m_pressed = false;
        m_onDoubleClick();
        event->accept();
        return;
    }
    // Without a handler the second click moves the window like the first.
    mousePressEvent(event);
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    if (m_movingByHand) {
        window()->move(m_windowStart + delta);
    } else if (delta.manhattanLength() >= kDragThreshold) {
        // The window manager moves from where the pointer is now: catch up
        // with the distance already travelled, or the note lags behind.
        window()->move(m_windowStart + delta);
        QWindow* handle = window()->windowHandle();
        if (handle && handle->startSystemMove()) {
            // The window manager owns the pointer until the button is up.
            m_pressed = false;
        } else {
            m_movingByHand = true;
        }
    }
    event->accept();
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    m_movingByHand = false;
    event->accept();
}
