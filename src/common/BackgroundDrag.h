#pragma once

#include <QPoint>

#include <optional>

// Moving a window by its background, as positions: the window goes where the
// pointer has gone since the press, measured in global coordinates from the
// press itself, so a motion event that is merged, late or lost leaves the
// window nowhere but under the pointer. A move starts only with the button
// down and past the drag distance, and nothing moves once it is up.
class BackgroundDrag {
public:
    explicit BackgroundDrag(int startDistance) : m_startDistance(startDistance) { }

    // A press of the primary button, the pointer and the top left corner of
    // the window's content in global coordinates. A press without the release of the last
    // one starts afresh.
    void press(QPoint pointer, QPoint window);

    // The pointer is at `pointer`; `buttonDown` says whether the primary
    // button is still held. The window's new top left corner, or nothing
    // when it stays.
    [[nodiscard]] std::optional<QPoint> pointerMoved(QPoint pointer, bool buttonDown);

    // The primary button came up at `pointer`: the window's last position
    // when this ends a move, or nothing for a click.
    [[nodiscard]] std::optional<QPoint> released(QPoint pointer);

    // Another window took the pointer: nothing moves until the next press.
    void cancel();

    bool isPressed() const { return m_pressed; }
    bool isMoving() const { return m_moving; }

private:
    std::optional<QPoint> follow(QPoint pointer);

    int m_startDistance;
    bool m_pressed = false;
    bool m_moving = false;
    QPoint m_pressPointer;
    QPoint m_windowStart;
};
