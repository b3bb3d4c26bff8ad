#pragma once

#include <functional>
#include <utility>

// A callback that runs at most once, however many paths lead to it (a
// panel's close reached from a peel-away while its delete sheet is open).
class OnceCallback {
public:
    OnceCallback() = default;
    explicit OnceCallback(std::function<void()> action) : m_action(std::move(action)) { }

    // Runs the action if it has not run yet; returns whether it ran now.
    bool operator()()
    {
        if (!m_action) return false;
        // Cleared first, so a call from inside the action does not run it again.
        std::function<void()> action = std::exchange(m_action, nullptr);
        action();
        return true;
    }

    bool hasRun() const { return !m_action; }

private:
    std::function<void()> m_action;
};
