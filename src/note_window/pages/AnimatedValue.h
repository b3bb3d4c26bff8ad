#pragma once

#include <QDateTime>

// Timing curves of the curl animations: the cubic Béziers ease-in
// (0.42, 0, 1, 1), ease-out (0, 0, 0.58, 1) and ease-in-out (0.42, 0, 0.58, 1).
enum class Curve { Linear, EaseIn, EaseOut, EaseInOut };

// Progress 0...1 of `curve` at the fraction `t` of its duration (clamped).
double curveProgress(Curve curve, double t);

// A damped spring's offset from its target, as a fraction of the start offset,
// `t` seconds after release (no initial velocity).
double springOffset(double response, double dampingFraction, double t);
// When the spring has come within 0.5% of its start offset and stays there.
double springSettleTime(double response, double dampingFraction);

// One number that moves from where it is to a target over time. Reading it
// takes the time, so a test steps a clock instead of sleeping; a new target
// starts from the value shown at that moment.
class AnimatedValue {
public:
    explicit AnimatedValue(double value = 0.0) : m_from(value), m_to(value) { }

    // Jumps at once (a transaction without animation).
    void set(double value);
    void animate(double to, Curve curve, double duration, const QDateTime& now);
    void spring(double to, double response, double dampingFraction, const QDateTime& now);

    double value(const QDateTime& now) const;
    double target() const { return m_to; }
    bool isAnimating(const QDateTime& now) const;

private:
    enum class Kind { Still, Curve, Spring };
    double elapsed(const QDateTime& now) const;

    Kind m_kind = Kind::Still;
    double m_from;
    double m_to;
    QDateTime m_start;
    double m_duration = 0.0;
    ::Curve m_curve = ::Curve::Linear;
    double m_response = 0.0;
    double m_damping = 0.0;
};
