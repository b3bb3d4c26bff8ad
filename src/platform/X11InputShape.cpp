/*
 * Makes a window transparent to the pointer by replacing its input shape on Qt's own X connection,
 * and reads that shape back from the server to tell whether it is empty. Nothing is remembered
 * about the windows themselves; only the answer to the XFixes version request is cached.
 */
#include "platform/X11InputShape.h"

#include "platform/PlatformLog.h"
#include "platform/X11Connection.h"

#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace X11InputShape {
namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// XFixes 2 brought regions for window shapes; the server answers the
// version request once per connection.
bool hasXFixes(xcb_connection_t* connection)
{
    // The cache is keyed on the connection pointer, so a different connection is asked afresh. A
    // negative answer is kept too, which limits the warning below to the call that did the asking.
    static xcb_connection_t* asked = nullptr;
    static bool available = false;
    if (asked == connection) return available;
    asked = connection;
    const xcb_query_extension_reply_t* extension
        = xcb_get_extension_data(connection, &xcb_xfixes_id);
    available = false;
    if (extension && extension->present) {
        Reply<xcb_xfixes_query_version_reply_t> version(
            xcb_xfixes_query_version_reply(
                connection, xcb_xfixes_query_version(connection, 5, 0), nullptr),
            &std::free);
        available = version && version->major_version >= 2;
    }
    if (!available) qCWarning(lcX11) << "no XFixes 2: click-through is not available";
    return available;
}

} // namespace

bool setClickThrough(QWindow& window, bool through)
{
    xcb_connection_t* connection = X11Connection::qtConnection();
    // The handle is tested before winId() is called, because winId() would create the native
    // window if there were none yet.
    if (!connection || !window.handle() || !hasXFixes(connection)) return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_xfixes_region_t region = XCB_NONE;
    if (through) {
        region = xcb_generate_id(connection);
        // Zero rectangles make an empty region, so no point of the window takes input.
        xcb_xfixes_create_region(connection, region, 0, nullptr);
    }
    // XCB_NONE resets the input region to the window's whole shape.
    const xcb_void_cookie_t cookie = xcb_xfixes_set_window_shape_region_checked(
        connection, id, XCB_SHAPE_SK_INPUT, 0, 0, region);
    // The server copies the region into the window's shape, so the id can be released as soon as
    // the request is queued.
    if (region != XCB_NONE) xcb_xfixes_destroy_region(connection, region);
    // Waits for the server's verdict, so true means that the shape was accepted and not merely
    // sent.
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        qCWarning(lcX11) << "input region of window" << id << "not set, X error"
                         << error->error_code;
        std::free(error);
        return false;
    }
    return true;
}

bool isClickThrough(QWindow& window)
{
    xcb_connection_t* connection = X11Connection::qtConnection();
    if (!connection || !window.handle()) return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    Reply<xcb_shape_get_rectangles_reply_t> reply(
        xcb_shape_get_rectangles_reply(
            connection, xcb_shape_get_rectangles(connection, id, XCB_SHAPE_SK_INPUT), nullptr),
        &std::free);
    // A failed request gives false, the same answer as a window that takes input.
    return reply && xcb_shape_get_rectangles_rectangles_length(reply.get()) == 0;
}

} // namespace X11InputShape
