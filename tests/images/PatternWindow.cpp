/*
 * Shows a window with a computable pattern through an X connection of its own, so the server sees
 * it as another client although it lives in the test process. The pattern is drawn into a pixmap
 * that is the window's background, and the server paints from it without this client handling
 * expose events. colourAt() is used both for drawing and by tests that compare pixels, so the two
 * can't drift apart. Wait for waitUntilListed() before using the position, as the window manager
 * may move or reparent the window until then.
 */
#include "PatternWindow.h"

#include "platform/X11Display.h"
#include "platform/X11WindowList.h"

#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// xcb allocates replies with malloc, so they have to go to free() and not to delete.
struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;

// The 0 lets the server create a name it doesn't know yet. Without a reply the result is
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
} // namespace

// The masks wrap each channel to a byte. At seed 0 the point (10, 4) gives 50, 22, 14 and its
// right neighbour 55, 23, 15. A seed step adds 40 to red and 90 to blue; green stays.
QRgb PatternWindow::colourAt(int x, int y, int seed)
{
    // Every pixel differs from its neighbours, so an offset of one shows.
    return qRgb((x * 5 + seed * 40) & 0xFF, (y * 3 + x) & 0xFF, ((x ^ y) + seed * 90) & 0xFF);
}

PatternWindow::PatternWindow(const QRect& requested, const QString& applicationName)
    : m_size(requested.size())
{
    m_connection = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_depth = screen->root_depth;
    m_window = xcb_generate_id(m_connection);
    m_pixmap = xcb_generate_id(m_connection);
    m_gc = xcb_generate_id(m_connection);
    // Has the root's depth because a background pixmap must have the depth of its window, which
    // copies it from the root.
    xcb_create_pixmap(m_connection, m_depth, m_pixmap, screen->root, uint16_t(m_size.width()),
        uint16_t(m_size.height()));
    xcb_create_gc(m_connection, m_gc, m_pixmap, 0, nullptr);
    // Button presses are recorded: a click that passes through a pin lands here.
    const uint32_t values[] = { m_pixmap, XCB_EVENT_MASK_BUTTON_PRESS };
    // The values are read in the order of their mask bits, so the pixmap stands before the event
    // mask.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root,
        int16_t(requested.x()), int16_t(requested.y()), uint16_t(m_size.width()),
        uint16_t(m_size.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    // Placed where asked (USPosition, USSize), not where the manager likes.
    uint32_t hints[18] = {};
    hints[0] = 1 | 2;
    hints[1] = uint32_t(requested.x());
    hints[2] = uint32_t(requested.y());
    hints[3] = uint32_t(m_size.width());
    hints[4] = uint32_t(m_size.height());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    const QByteArray name = applicationName.toUtf8();
    // WM_CLASS is two strings, instance and class, each ended by a zero byte: "Pattern" gives
    // pattern and Pattern, 16 bytes in all.
    const QByteArray wmClass = name.toLower() + '\0' + name + '\0';
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS,
        XCB_ATOM_STRING, 8, uint32_t(wmClass.size()), wmClass.constData());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window,
        atom(m_connection, "_NET_WM_NAME"), atom(m_connection, "UTF8_STRING"), 8,
        uint32_t(name.size()), name.constData());
    // Fills the pixmap before the window is mapped, so its undefined first contents are never
    // shown.
    setSeed(0);
    xcb_map_window(m_connection, m_window);
    xcb_flush(m_connection);
}

PatternWindow::~PatternWindow()
{
    destroy();
    xcb_disconnect(m_connection);
}

void PatternWindow::setSeed(int seed)
{
    const int w = m_size.width();
    const int h = m_size.height();
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] = colourAt(x, y, seed) & 0xFFFFFF;
    // In bands, to stay under the request size limit.
    const int band = std::max(1, 60000 / w);
    for (int y = 0; y < h; y += band) {
        const int rows = std::min(band, h - y);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_pixmap, m_gc, uint16_t(w),
            uint16_t(rows), 0, int16_t(y), 0, m_depth, uint32_t(w * rows * 4),
            reinterpret_cast<const uint8_t*>(pixels.data() + size_t(y) * size_t(w)));
    }
    if (m_window) {
        // Clearing makes the server paint the background pixmap again; a width and height of 0
        // reach to the window's far edges.
        xcb_clear_area(m_connection, 0, m_window, 0, 0, 0, 0);
    }
    xcb_flush(m_connection);
}

bool PatternWindow::waitUntilListed() const
{
    QElapsedTimer sinceMapped;
    sinceMapped.start();
    return QTest::qWaitFor(
        [&] {
            if (!isViewable()) {
                // A window manager still starting may drop the map request.
                if (sinceMapped.elapsed() > 1000) {
                    xcb_map_window(m_connection, m_window);
                    xcb_flush(m_connection);
                    sinceMapped.restart();
                }
                return false;
            }
            X11Display display;
            // Being listed isn't enough: while the entry isn't on screen, the poll goes on.
            for (const auto& listed : X11WindowList::read(display))
                if (listed.client == m_window) return listed.onScreen;
            return false;
        },
        // A loaded machine's window manager can take long to list it.
        30000);
}

// Translates the window's own (0, 0), so the result holds even inside a window manager's frame.
// The size is the one asked for, not read back. Empty when the server gives no reply.
QRect PatternWindow::globalRect() const
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(m_connection,
        xcb_translate_coordinates(m_connection, m_window, screen->root, 0, 0), nullptr));
    if (!reply) return {};
    return QRect(reply->dst_x, reply->dst_y, m_size.width(), m_size.height());
}

// Viewable means that the ancestors are mapped too, so a window in a frame that isn't mapped yet
// doesn't count.
bool PatternWindow::isViewable() const
{
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, m_window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The id 0 marks the window as gone, so the destructor can call this again after a test has closed
// the window itself.
void PatternWindow::destroy()
{
    if (!m_window) return;
    xcb_destroy_window(m_connection, m_window);
    xcb_free_pixmap(m_connection, m_pixmap);
    xcb_free_gc(m_connection, m_gc);
    xcb_flush(m_connection);
    m_window = 0;
}

// Drains the events that have arrived without waiting for more. The count is the total since the
// window was made, not since the last call.
int PatternWindow::buttonPresses()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        if ((event->response_type & 0x7F) == XCB_BUTTON_PRESS) ++m_presses;
        std::free(event);
    }
    return m_presses;
}
