/*
 * Shares the mouse events on the strip between m_move, which moves the window, and two optional
 * signals. A press is offered to m_move first; a right press it does not take is either emitted or
 * ignored, and Qt passes an ignored press on to the parent widget.
 */
#include "common/widgets/WindowDragArea.h"

#include <QMetaMethod>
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
    // mapTo() needs a parent of this widget, so a strip that is itself the window emits nothing.
    if (event->button() == Qt::RightButton
        && isSignalConnected(QMetaMethod::fromSignal(&WindowDragArea::rightClicked))
        && window() != this) {
        Q_EMIT rightClicked(mapTo(window(), event->position().toPoint()));
        event->accept();
        return;
    }
    event->ignore();
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton
        && isSignalConnected(QMetaMethod::fromSignal(&WindowDragArea::doubleClicked))) {
        // The first click's press has already gone to m_move, so it is cancelled before the signal
        // goes out.
        m_move.cancel();
        Q_EMIT doubleClicked();
        event->accept();
        return;
    }
    // Unconnected, the second click moves the window like the first.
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
