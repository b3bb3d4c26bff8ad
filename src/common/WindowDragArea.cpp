/*
 * Feeds mouse events to a BackgroundMove, which moves the window, and calls the handlers for
 * double and right clicks. A press is offered to the mover first, and the right-click handler gets
 * only what the mover declines.
 */
#include "common/WindowDragArea.h"

#include <QMouseEvent>

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent), m_move(*this)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void WindowDragArea::mousePressEvent(QMouseEvent* event)
{
    if (m_move.press(*event)) {
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton && m_onRightClick && window() != this) {
        m_onRightClick(mapTo(window(), event->position().toPoint()));
        event->accept();
        return;
    }
    // An ignored press goes on to the parent widget, as when no right-click handler is set.
    event->ignore();
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_onDoubleClick) {
        // The mover lets go of any press before the handler runs, so the double click does not
        // turn into a drag.
        m_move.cancel();
        m_onDoubleClick();
        event->accept();
        return;
    }
    // Without a handler the second click moves the window like the first.
    mousePressEvent(event);
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event)
{
    event->setAccepted(m_move.move(*event));
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event)
{
    m_move.release(*event);
    event->accept();
}
