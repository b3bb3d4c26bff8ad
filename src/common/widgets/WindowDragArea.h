#pragma once

#include "common/widgets/BackgroundMove.h"

#include <QPoint>
#include <QWidget>

// An invisible strip that moves its window. The move starts only after the
// pointer has travelled the drag distance with the button down, so clicks,
// double and right clicks still arrive.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragArea(QWidget* parent = nullptr);

Q_SIGNALS:
    // Each is taken only while something is connected to it; otherwise a
    // double click moves like a click and a right click goes to the parent.
    void doubleClicked();
    // The point is in the window's coordinates, from its top left corner.
    void rightClicked(QPoint point);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    BackgroundMove m_move;
};
