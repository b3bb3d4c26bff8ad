#pragma once

#include <QPointF>
#include <QWidget>

class PageCurlInteraction;

// The 40 x 40 square at a note's bottom-right corner whose lower-right half
// takes the pointer: hovering lifts the corner, every press starts a drag.
class PageCornerArea final : public QWidget {
    Q_OBJECT

public:
    PageCornerArea(PageCurlInteraction& interaction, QWidget* parent);

Q_SIGNALS:
    void changed();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PageCurlInteraction& m_interaction;
    QPointF m_pressPosition;
    bool m_pressed = false;
};
