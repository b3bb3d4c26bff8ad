#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

// An invisible strip that moves its window. The move starts only after the
// pointer has travelled a few pixels, so double and right clicks still
// arrive; the window manager runs the move where it can.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    using DoubleClickHandler = std::function<void()>;
    // The point is in the window's coordinates, from its top left corner.
    using RightClickHandler = std::function<void(QPoint)>;

    explicit WindowDragArea(QWidget* parent = nullptr);

    void setOnDoubleClick(DoubleClickHandler handler) { m_onDoubleClick = std::move(handler); }
    void setOnRightClick(RightClickHandler handler) { m_onRightClick = std::move(handler); }

    // Pixels of motion before a press turns into a window move.
    static constexpr int kDragThreshold = 3;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void beginPress(QMouseEvent* event);

    DoubleClickHandler m_onDoubleClick;
    RightClickHandler m_onRightClick;
    bool m_pressed = false;
    bool m_movingByHand = false;
    QPoint m_pressGlobal;
    QPoint m_windowStart;
};
