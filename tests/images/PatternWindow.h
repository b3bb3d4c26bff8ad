#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

// A window of another X client (a connection of its own, no _NET_WM_PID)
// that shows a known pattern. The pattern is the window's background
// pixmap, so the server redraws it at once when it is uncovered.
class PatternWindow {
public:
    PatternWindow(const QRect& requested, const QString& applicationName);
    ~PatternWindow();
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;

    static QRgb colourAt(int x, int y, int seed);

    xcb_window_t id() const { return m_window; }
    // The client area in root coordinates, as the window manager placed it.
    QRect globalRect() const;
    bool isViewable() const;
    // Waits until the window is viewable and the window manager lists it as
    // on screen; false if that does not happen.
    bool waitUntilListed() const;
    // Shows the pattern drawn with `seed`.
    void setSeed(int seed);
    void destroy();
    // Button presses the window received so far.
    int buttonPresses();

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_pixmap_t m_pixmap = 0;
    xcb_gcontext_t m_gc = 0;
    QSize m_size;
    uint8_t m_depth = 24;
    int m_presses = 0;
};
