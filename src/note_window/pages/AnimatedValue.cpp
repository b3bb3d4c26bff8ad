/*
 * Computes a moving number on demand from a start value, a target and a start time; nothing here
 * ticks. Starting a curve or a spring first reads the value shown at that moment and then
 * overwrites the stored segment, so a retarget midway goes on without a jump. Reading scales the
 * distance to the target by the curve's progress or the spring's offset until the segment's
 * duration is over.
 */
#include "note_window/pages/AnimatedValue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double bezier(double a, double b, double s)
{
    // One coordinate of a cubic Bézier from 0 to 1 with control values a, b.
    const double r = 1 - s;
    return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}

double cubicBezier(double x1, double y1, double x2, double y2, double t)
{
    // x is monotonic for control x in [0, 1]: bisect for the parameter.
    double low = 0;
    double high = 1;
    // Sixty halvings narrow the interval to 2^-60, finer than a double near 1 can tell, so no
    // convergence test is needed.
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        if (bezier(x1, x2, mid) < t)
            low = mid;
        else
            high = mid;
    }
    return bezier(y1, y2, (low + high) / 2);
}

} // namespace

double curveProgress(Curve curve, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // The ends return exactly 0 or 1, and the search below sees only fractions strictly between
    // them.
    if (t <= 0 || t >= 1) return t;
    switch (curve) {
    case Curve::Linear: return t;
    case Curve::EaseIn: return cubicBezier(0.42, 0, 1, 1, t);
    case Curve::EaseOut: return cubicBezier(0, 0, 0.58, 1, t);
    case Curve::EaseInOut: return cubicBezier(0.42, 0, 0.58, 1, t);
    }
    return t;
}

double springOffset(double response, double dampingFraction, double t)
{
    const double omega = 2 * std::numbers::pi / response;
    // Staying below 1 keeps omegaD above zero; it divides the sine term.
    const double zeta = std::clamp(dampingFraction, 0.0, 0.999);
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    return std::exp(-zeta * omega * t)
        * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
}

double springSettleTime(double response, double dampingFraction)
{
    const double omega = 2 * std::numbers::pi / response;
    // The lower bound is 0.01 rather than 0 because the result is divided by zeta.
    const double zeta = std::clamp(dampingFraction, 0.01, 0.999);
    // The cosine and sine terms together never exceed this sum, so solving envelope * exp(-zeta *
    // omega * t) = 0.005 bounds the whole swing. Response 0.3 and damping 0.65 give an envelope of
    // about 1.86 and a time of about 0.43 s.
    const double envelope = 1 + zeta / std::sqrt(1 - zeta * zeta);
    return std::log(envelope / 0.005) / (zeta * omega);
}

void AnimatedValue::set(double value)
{
    m_kind = Kind::Still;
    m_from = value;
    m_to = value;
}

void AnimatedValue::animate(double to, Curve curve, double duration, const QDateTime& now)
{
    // Must be read before the fields below change, since value() depends on them.
    const double from = value(now);
    if (duration <= 0) {
        set(to);
        return;
    }
    m_kind = Kind::Curve;
    m_from = from;
    m_to = to;
    m_start = now;
    m_duration = duration;
    m_curve = curve;
}

void AnimatedValue::spring(double to, double response, double dampingFraction, const QDateTime& now)
{
    const double from = value(now);
    m_kind = Kind::Spring;
    m_from = from;
    m_to = to;
    m_start = now;
    m_response = response;
    m_damping = dampingFraction;
    m_duration = springSettleTime(response, dampingFraction);
}

double AnimatedValue::elapsed(const QDateTime& now) const
{
    return double(m_start.msecsTo(now)) / 1000.0;
}

double AnimatedValue::value(const QDateTime& now) const
{
    if (!isAnimating(now)) return m_to;
    // A clock behind the start would make the spring's exponential grow; at 0 it gives the start
    // value.
    const double t = std::max(elapsed(now), 0.0);
    if (m_kind == Kind::Spring)
        return m_to + (m_from - m_to) * springOffset(m_response, m_damping, t);
    return m_from + (m_to - m_from) * curveProgress(m_curve, t / m_duration);
}

bool AnimatedValue::isAnimating(const QDateTime& now) const
{
    // From m_duration on, value() returns m_to exactly, which also drops the spring's last 0.5%.
    return m_kind != Kind::Still && elapsed(now) < m_duration;
}
