#pragma once

#include <QImage>
#include <QRect>

#include <optional>

#include <xcb/shm.h>
#include <xcb/xcb.h>

class X11Display;

// Reads pixels of a window or the root window into QImages, through a
// shared-memory segment where the server offers MIT-SHM (no copy through the
// socket), else with plain GetImage. Only 32-bit pixel layouts are read,
// which is what every 24- and 32-bit visual of a modern server uses.
class X11ImageReader {
public:
    explicit X11ImageReader(X11Display& display, bool allowSharedMemory = true);
    ~X11ImageReader();
    X11ImageReader(const X11ImageReader&) = delete;
    X11ImageReader& operator=(const X11ImageReader&) = delete;

    bool usesSharedMemory() const { return m_shmSegment != 0; }
    bool compositeOffered() const { return m_compositeOffered; }
    // `rect` in the drawable's own pixels; a null image when the drawable is
    // gone, unmapped or the rectangle lies outside it.
    QImage read(xcb_drawable_t drawable, const QRect& rect);
    // A window's contents through its Composite pixmap while a compositing
    // manager redirects it, else what the window shows on screen.
    QImage readWindow(xcb_window_t window, const QRect& rect, bool compositing);
    // A redirected window's own contents, whatever covers it; `rect` from the
    // outer corner of its border. Null when it has no pixmap (unmapped, gone).
    QImage readRedirected(xcb_window_t window, const QRect& rect);

private:
    // Nothing when the window has no pixmap of its own.
    std::optional<QImage> readPixmapOf(xcb_window_t window, const QRect& rect);
    bool ensureSegment(size_t bytes);
    void releaseSegment();
    QImage imageFrom(const uint8_t* data, size_t length, uint8_t depth, const QRect& rect) const;

    X11Display& m_display;
    bool m_compositeOffered = false;
    bool m_shmOffered = false;
    xcb_shm_seg_t m_shmSegment = 0;
    int m_shmId = -1;
    void* m_shmAddress = nullptr;
    size_t m_shmSize = 0;
};
