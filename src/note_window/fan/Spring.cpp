#include "note_window/fan/Spring.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRest = 0.001;
constexpr double kSubStep = 1.0 / 240.0;

} // namespace

bool Spring::step(double seconds)
{
    const double omega = 2 * std::numbers::pi / m_response;
    // Small sub-steps keep the explicit integration stable.
    while (seconds > 0) {
        const double dt = std::min(seconds, kSubStep);
        const double force
            = -omega * omega * (m_value - m_target) - 2 * m_damping * omega * m_velocity;
        m_velocity += force * dt;
        m_value += m_velocity * dt;
        seconds -= dt;
    }
    if (isSettled()) {
        m_value = m_target;
        m_velocity = 0;
        return false;
    }
    return true;
}

bool Spring::isSettled() const
{
    return std::abs(m_value - m_target) < kRest && std::abs(m_velocity) < kRest * 10;
}
