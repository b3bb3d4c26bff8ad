#pragma once

#include "note_window/fan/Spring.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <vector>

class ColorFanState;

// The eight swatches of one opening of the colour fan, drawn on a square
// of side (radius + 22) x 2. They spring in when shown and the hovered one
// grows; the view repaints only while a spring moves.
class ColorFanView final : public QWidget {
    Q_OBJECT
public:
    explicit ColorFanView(ColorFanState& state, QWidget* parent = nullptr);

    // The region the swatches cover as drawn now, in view coordinates.
    QRegion swatchRegion() const;
    // Without a compositor the clear space around the swatches would show
    // black: the window is then cut to the swatches as they are drawn.
    void setShapesWindow(bool on);
    // Where swatch i is drawn, centre in view coordinates.
    QPointF swatchCenter(int swatch) const;
    bool isAnimating() const { return m_ticker.isActive(); }
    int paintCount() const { return m_paints; }

Q_SIGNALS:
    // Swatch `swatch` was clicked.
    void picked(int swatch);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void animateIn();
    void hoveredChanged();
    void startTicking();
    void tick();
    double scaleOf(int swatch) const;
    void applyShape();

    ColorFanState& m_state;
    Spring m_appear;
    std::vector<Spring> m_hover;
    bool m_appeared = false;
    bool m_shapesWindow = false;
    QTimer m_ticker;
    QElapsedTimer m_lastTick;
    int m_paints = 0;
};
