#pragma once

#include <QPoint>
#include <QPointF>

#include <optional>

// The pointer's buttons as the X server sees them: during a move run by the
// window manager Qt receives no button events, so its own state is stale.
namespace X11Pointer {

// Absent without an X11 connection.
std::optional<bool> primaryButtonDown();
// The X server's answer, or Qt's own without an X11 connection.
bool primaryButtonHeld();
// The pointer on the root window, in X pixels; absent without X11.
std::optional<QPoint> position();

struct State {
    QPointF rootPosition; // X pixels from the root window's top left
    bool primaryButtonDown = false;
};
// Position and buttons in one round trip; absent without an X11 connection.
std::optional<State> query();

} // namespace X11Pointer
