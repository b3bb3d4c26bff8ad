#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

// The arc the colour fan lays its swatches on: degrees counter-clockwise
// from the positive x axis, y up; every swatch centre `radius` from the
// fan's centre.
struct ColorFanArc {
    double startDegrees = 135;
    double endDegrees = -45;
    double radius = 58;

    static constexpr int kSwatchCount = 8;
    static constexpr double kSwatchSize = 22;
    static constexpr double kHitRadius = 15;
    // Beyond radius + this the pointer has left the fan.
    static constexpr double kReach = 25;
    // Room the first arc needs above and to the right of the centre.
    static constexpr double kRoomNeeded = 73;
    // From the note's top-right corner to the colour bead.
    static constexpr QPointF kCenterInset { 16, 15 };

    static ColorFanArc aboveRight() { return { 135, -45, 58 }; }
    static ColorFanArc belowLeft() { return { 180, 270, 98 }; }

    // The offset of swatch i of n from the centre, y up.
    QPointF point(int swatch, int count = kSwatchCount) const;
    // Side of the fan's square window.
    double side() const { return (radius + 22) * 2; }

    // The fan's centre for a note frame (y up, global).
    static QPointF center(const QRectF& noteFrame);
    // The first arc where the centre has room above and to the right in
    // the screen's visible frame (y up); else the second.
    static ColorFanArc choose(QPointF center, const std::optional<QRectF>& visibleFrame);

    // Whether the pointer (y up, global) is still within the fan's reach.
    bool reaches(QPointF center, QPointF pointer) const;
    // The lowest-index swatch whose centre lies within 15 pt of the pointer.
    std::optional<int> hit(QPointF center, QPointF pointer, int count = kSwatchCount) const;

    friend bool operator==(const ColorFanArc&, const ColorFanArc&) = default;
};
