#pragma once

#include <QAbstractButton>

// One of the four dots in a note's header: a 14-pt well with 4 pt around
// it, the whole 22-pt square clickable. A button, so the keyboard (Tab, then
// Space) and screen readers reach it; its label is its tooltip and name.
class HeaderDot : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 22;
    static constexpr double kWell = 14;

    explicit HeaderDot(QWidget* parent = nullptr);

    bool isHovering() const { return m_hovering; }
    void setLabel(const QString& label);

protected:
    // Draws the dot's layers into its 14-pt well. Drawn once per look and
    // shared by every note: it may read only the hover, the appearance and
    // what lookState() names.
    virtual void paintDot(QPainter& painter, const QRectF& well) = 0;
    // The dot's own state its drawing depends on, besides hover and appearance.
    virtual int lookState() const { return 0; }
    virtual void hoverChanged() { }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovering = false;
};
