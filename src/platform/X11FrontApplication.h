#pragma once

#include "platform/DesktopEntries.h"
#include "platform/FrontApplication.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <memory>

// Follows _NET_ACTIVE_WINDOW on the root window over a connection of its
// own (PropertyNotify, no polling) and names the active window's
// application from its WM_CLASS and _NET_WM_PID. Without an X server it
// never fires.
class X11FrontApplication final : public FrontApplication {
    Q_OBJECT
public:
    // `display` empty: $DISPLAY.
    explicit X11FrontApplication(const QString& display = {}, QObject* parent = nullptr);
    ~X11FrontApplication() override;

    std::optional<QString> current() const override;

private:
    void readEvents();
    // Reads waiting events; true when the active window changed.
    bool takeEvents(bool queuedOnly);
    std::optional<QString> applicationOf(xcb_window_t window) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_activeAtom = XCB_ATOM_NONE;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    std::unique_ptr<QSocketNotifier> m_notifier;
    mutable QList<DesktopEntries::Entry> m_installed;
    mutable bool m_indexLoaded = false;
};
