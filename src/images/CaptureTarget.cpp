/*
 * Turns a chosen target into stream settings, converting its size from points to whole pixels and
 * leaving the other settings at their defaults.
 */
#include "images/CaptureTarget.h"

#include <algorithm>
#include <cmath>

namespace {

int pixels(double points, double scale)
{
    const double value = points * scale;
    // Never a zero-sized or absurd request, whatever the rectangle holds.
    if (!std::isfinite(value) || value < 1) return 1;
    // The fraction is dropped: 100.5 points at scale 1.5 give 150 pixels.
    return int(std::min(value, 1e6));
}

} // namespace

StreamConfiguration StreamConfiguration::forTarget(const CaptureTarget& target)
{
    StreamConfiguration configuration;
    configuration.sourceRect = target.sourceRect;
    configuration.pixelSize = QSize(pixels(target.sourceRect.width(), target.scale),
        pixels(target.sourceRect.height(), target.scale));
    return configuration;
}
