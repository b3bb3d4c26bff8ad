#pragma once

#include "common/Appearance.h"

#include <QWidget>

class QPainter;

// The recessed well behind a header dot: a floor, an inner shadow and a
// light rim; `rimOnly` leaves the floor out for dots that paint their own.
class DimpleWell : public QWidget {
    Q_OBJECT
public:
    explicit DimpleWell(bool rimOnly, QWidget* parent = nullptr);

    bool rimOnly() const { return m_rimOnly; }
    void setRimOnly(bool rimOnly);

    // Draws the well into the largest centred square of `rect`.
    static void paint(QPainter& painter, const QRectF& rect, bool rimOnly, Appearance appearance);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_rimOnly;
};
