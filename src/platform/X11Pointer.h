#pragma once

#include <QPoint>

#include <optional>

// The pointer's buttons as the X server sees them: during a move run by the
// window manager Qt receives no button events, so its own state is stale.
namespace X11Pointer {

// Absent without an X11 connection.
std::optional<bool> primaryButtonDown();
// The pointer on the root window, in X pixels; absent without X11.
std::optional<QPoint> position();

} // namespace X11Pointer
