#pragma once

#include "common/BackgroundDrag.h"

class QMouseEvent;
class QWidget;

// Moves the window of `area` while the user drags the area with the primary
// button. The program places the window itself from the press point; only
// where a window cannot place itself (Wayland) does the compositor run the
// move, and then only once the drag distance is passed with the button down.
class BackgroundMove final {
public:
    explicit BackgroundMove(QWidget& area);

    // Each returns whether the event belonged to a press on the area; the
    // caller accepts those.
    bool press(const QMouseEvent& event);
    bool move(const QMouseEvent& event);
    bool release(const QMouseEvent& event);

    void cancel() { m_drag.cancel(); }
    bool isPressed() const { return m_drag.isPressed(); }
    bool isMoving() const { return m_drag.isMoving(); }

private:
    void place(QPoint topLeft);
    void placeWindow(QPoint topLeft);

    QWidget& m_area;
    BackgroundDrag m_drag;
};
