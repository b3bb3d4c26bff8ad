#pragma once

// A damped spring moving a value towards its target: `response` is the
// period of the undamped motion in seconds, `damping` the damping fraction
// (1 = no overshoot).
class Spring {
public:
    Spring(double response, double damping, double value = 0.0)
        : m_response(response), m_damping(damping), m_value(value), m_target(value)
    { }

    double value() const { return m_value; }
    double target() const { return m_target; }
    void setTarget(double target) { m_target = target; }
    void jumpTo(double value)
    {
        m_value = m_target = value;
        m_velocity = 0;
    }
    // Advances by `seconds`; true while still moving.
    bool step(double seconds);
    bool isSettled() const;

private:
    double m_response;
    double m_damping;
    double m_value;
    double m_target;
    double m_velocity = 0.0;
};
