#include "common/BackgroundDrag.h"

void BackgroundDrag::press(QPoint pointer, QPoint window)
{
    m_pressed = true;
    m_moving = false;
    m_pressPointer = pointer;
    m_windowStart = window;
}

std::optional<QPoint> BackgroundDrag::pointerMoved(QPoint pointer, bool buttonDown)
{
    if (!m_pressed) return std::nullopt;
    if (!buttonDown) {
        // The release went elsewhere (a grab, a menu): the move is over.
        cancel();
        return std::nullopt;
    }
    return follow(pointer);
}

std::optional<QPoint> BackgroundDrag::released(QPoint pointer)
{
    if (!m_pressed) return std::nullopt;
    // The release may be the first event that tells where the pointer went.
    const std::optional<QPoint> last = follow(pointer);
    cancel();
    return last;
}

void BackgroundDrag::cancel()
{
    m_pressed = false;
    m_moving = false;
}

std::optional<QPoint> BackgroundDrag::follow(QPoint pointer)
{
    const QPoint travelled = pointer - m_pressPointer;
    if (!m_moving && travelled.manhattanLength() < m_startDistance) return std::nullopt;
    m_moving = true;
    return m_windowStart + travelled;
}
