#pragma once

#include <QtGlobal>

#include <optional>

// The desktop's active window (the one with the keyboard focus), read and
// handed back, so a panel that takes the keyboard for a moment can return
// it to where it was.
class ActiveWindow {
public:
    virtual ~ActiveWindow() = default;

    // The active window's id; absent when none is known.
    virtual std::optional<quint64> current() const = 0;
    // Asks the window manager to make `window` active again.
    virtual void activate(quint64 window) = 0;
};
