#pragma once

#include <QByteArrayList>
#include <QPoint>

#include <optional>

class QWindow;

// EWMH hints that Qt does not set for our floating windows: every workspace
// and no taskbar or pager entry. Before the window is mapped the properties
// are written directly; on a mapped window the window manager is asked with
// client messages. Without an X11 connection every call does nothing.
namespace X11WindowHints {

inline constexpr quint32 kAllDesktops = 0xFFFFFFFF;

bool isAvailable();

// _NET_WM_DESKTOP 0xFFFFFFFF and _NET_WM_STATE_STICKY.
void setOnAllWorkspaces(QWindow& window);
// _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER.
void setSkipTaskbarAndPager(QWindow& window);
// Both of the above for a window never mapped, without a round trip: its
// state is appended to, not read first.
void setFloatingHintsBeforeMap(QWindow& window);
// _NET_WM_STATE_ABOVE, for windows whose flags Qt does not manage.
void setKeepAbove(QWindow& window, bool above);

// _MOTIF_WM_HINTS: which functions and decorations the window asks of the
// window manager. Qt asks for resizing with every decorated window, so a
// window of one size writes its own after Qt has written its, before the map.
struct MotifHints {
    static constexpr quint32 kResize = 0x2;
    static constexpr quint32 kMove = 0x4;
    static constexpr quint32 kMinimize = 0x8;
    static constexpr quint32 kMaximize = 0x10;
    static constexpr quint32 kClose = 0x20;
    static constexpr quint32 kBorder = 0x2;
    static constexpr quint32 kResizeHandle = 0x4;
    static constexpr quint32 kTitle = 0x8;
    static constexpr quint32 kMenu = 0x10;

    quint32 functions = 0;
    quint32 decorations = 0;
    friend bool operator==(const MotifHints&, const MotifHints&) = default;
};
void setMotifHints(QWindow& window, MotifHints hints);
// What the window carries now; absent without the property.
std::optional<MotifHints> motifHints(const QWindow& window);

struct Management {
    bool managed = false;
    // Only asked for when managed; absent without an answer.
    std::optional<QPoint> position;
};
// setKeepAbove, isManaged and positionOnScreen with one round trip, for a
// window the window manager has just taken or let go.
[[nodiscard]] Management setKeepAboveAndLocate(QWindow& window, bool above);

// Maps a shown window again when it is neither mapped nor held by a window
// manager: one that was starting, or that ended, may have dropped its map
// request or left its WM_STATE behind. True when it asked.
bool mapIfLost(QWindow& window);

// True for an xcb event telling that the window manager took `window` or
// let it go (its WM_STATE changed).
bool isManagementChange(const QWindow& window, const void* xcbEvent);

// True while a window manager has the window (WM_STATE Normal or Iconic).
bool isManaged(const QWindow& window);
// Where the X server has the window's top left corner now, in the window's
// device-independent pixels; absent without an answer.
std::optional<QPoint> positionOnScreen(const QWindow& window);

// What the window carries now, as atom names.
QByteArrayList netWmState(const QWindow& window);
std::optional<quint32> netWmDesktop(const QWindow& window);
QByteArrayList windowType(const QWindow& window);
// _NET_WM_ALLOWED_ACTIONS, which the window manager writes.
QByteArrayList allowedActions(const QWindow& window);

} // namespace X11WindowHints
