#pragma once

#include "note_window/fan/Spring.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class ColorFanState;

// The eight swatches of one opening of the colour fan, drawn on a square
// of side (radius + 22) x 2. They spring in when shown and the hovered one
// grows; the view repaints only while a spring moves.
class ColorFanView final : public QWidget {
    Q_OBJECT
public:
    ColorFanView(ColorFanState& state, std::function<void(int)> onPick, QWidget* parent = nullptr);

    // The region the swatches cover at their largest, for a window mask.
    QRegion swatchRegion() const;
    // Where swatch i is drawn, centre in view coordinates.
    QPointF swatchCenter(int swatch) const;
    bool isAnimating() const { return m_ticker.isActive(); }
    int paintCount() const { return m_paints; }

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

    ColorFanState& m_state;
    std::function<void(int)> m_onPick;
    Spring m_appear;
    std::vector<Spring> m_hover;
    bool m_appeared = false;
    QTimer m_ticker;
    QElapsedTimer m_lastTick;
    int m_paints = 0;
};
