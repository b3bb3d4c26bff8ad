#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// xcb's replies and errors are malloc'ed.
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// A connection of our own to the X server: capture work makes requests that
// may fail (a window that just went away), and their errors must come back to
// us as answers, not land in Qt's event queue. Not shared between threads.
class X11Display {
public:
    // $DISPLAY; isOpen() tells whether it worked.
    X11Display();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    bool isOpen() const { return m_connection != nullptr; }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_screen_t* screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen ? m_screen->root : xcb_window_t(XCB_WINDOW_NONE); }
    int screenNumber() const { return m_screenNumber; }

    xcb_atom_t atom(const char* name);
    // Whether a compositing manager owns _NET_WM_CM_S<screen>.
    bool compositorRunning();
    // The top-level ancestor of `window` (its window-manager frame, or
    // itself when it is not reparented); none when it is gone.
    xcb_window_t frameOf(xcb_window_t window);

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    int m_screenNumber = 0;
};
