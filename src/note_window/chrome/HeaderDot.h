#pragma once

#include <QWidget>

#include <functional>

// One of the four dots in a note's header: a 14-pt well with 4 pt around
// it, the whole 22-pt square clickable.
class HeaderDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 22;
    static constexpr double kWell = 14;

    explicit HeaderDot(std::function<void()> action, QWidget* parent = nullptr);

    bool isHovering() const { return m_hovering; }
    // The dot's action, as a click runs it.
    void trigger();

protected:
    // Draws the dot's layers into its 14-pt well.
    virtual void paintDot(QPainter& painter, const QRectF& well) = 0;
    virtual void hoverChanged() { }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<void()> m_action;
    bool m_hovering = false;
    bool m_pressed = false;
};
