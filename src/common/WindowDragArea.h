#pragma once

#include "common/BackgroundMove.h"

#include <QPoint>
#include <QWidget>

#include <functional>

// An invisible strip that moves its window. The move starts only after the
// pointer has travelled the drag distance with the button down, so clicks,
// double and right clicks still arrive.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    using DoubleClickHandler = std::function<void()>;
    // The point is in the window's coordinates, from its top left corner.
    using RightClickHandler = std::function<void(QPoint)>;

    explicit WindowDragArea(QWidget* parent = nullptr);

    void setOnDoubleClick(DoubleClickHandler handler) { m_onDoubleClick = std::move(handler); }
    void setOnRightClick(RightClickHandler handler) { m_onRightClick = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DoubleClickHandler m_onDoubleClick;
    RightClickHandler m_onRightClick;
    BackgroundMove m_move;
};
