#include "common/widgets/BackgroundMove.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace {

bool compositorPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

BackgroundMove::BackgroundMove(QWidget& area)
    : m_area(area), m_drag(QGuiApplication::styleHints()->startDragDistance())
{ }

bool BackgroundMove::press(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton) return false;
    // Where the window is, from the event itself: Qt's idea of a top-level
    // window's place can lag behind the window manager's.
    const QPoint pointer = event.globalPosition().toPoint();
    m_drag.press(pointer, pointer - m_area.mapTo(m_area.window(), event.position().toPoint()));
    return true;
}

bool BackgroundMove::move(const QMouseEvent& event)
{
    if (!m_drag.isPressed()) return false;
    if (const auto topLeft
        = m_drag.pointerMoved(event.globalPosition().toPoint(), event.buttons() & Qt::LeftButton))
        place(*topLeft);
    return true;
}

bool BackgroundMove::release(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton || !m_drag.isPressed()) return false;
    const auto topLeft = m_drag.released(event.globalPosition().toPoint());
    // A compositor's move cannot start once the button is up.
    if (topLeft && !compositorPlacesWindows()) placeWindow(*topLeft);
    return true;
}

void BackgroundMove::place(QPoint topLeft)
{
    if (compositorPlacesWindows()) {
        // The compositor follows the pointer from here until the release.
        if (QWindow* handle = m_area.window()->windowHandle()) handle->startSystemMove();
        m_drag.cancel();
        return;
    }
    placeWindow(topLeft);
}

void BackgroundMove::placeWindow(QPoint topLeft)
{
    // The window's content goes there; a window manager's frame follows.
    QWidget* window = m_area.window();
    window->setGeometry(QRect(topLeft, window->size()));
}
