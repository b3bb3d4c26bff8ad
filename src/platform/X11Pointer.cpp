/*
 * Asks the X server for the pointer relative to the default screen's root window. Nothing is
 * cached: each function makes its own blocking request, so a caller that needs both position and
 * button gets a consistent pair only from query().
 */
#include "platform/X11Pointer.h"

#include "platform/X11Connection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace X11Pointer {

namespace {

using PointerReply = std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)>;

PointerReply queryPointer()
{
    xcb_connection_t* connection = X11Connection::qtConnection();
    if (!connection) return PointerReply(nullptr, &std::free);
    const xcb_window_t root
        = X11Connection::rootWindow(connection, X11Connection::defaultScreenNumber());
    return PointerReply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr),
        &std::free);
}

} // namespace

std::optional<State> query()
{
    const PointerReply reply = queryPointer();
    if (!reply) return std::nullopt;
    // The mask mixes modifier keys and buttons, hence the bit test: 0x110, button 1 with a
    // modifier, gives 0x100 and so true.
    return State { QPointF(reply->root_x, reply->root_y), (reply->mask & XCB_BUTTON_MASK_1) != 0 };
}

std::optional<QPoint> position()
{
    const PointerReply reply = queryPointer();
    if (!reply) return std::nullopt;
    return QPoint(reply->root_x, reply->root_y);
}

std::optional<bool> primaryButtonDown()
{
    const PointerReply reply = queryPointer();
    if (!reply) return std::nullopt;
    return (reply->mask & XCB_BUTTON_MASK_1) != 0;
}

bool primaryButtonHeld()
{
    if (const std::optional<bool> down = primaryButtonDown()) return *down;
    // Also reached when the connection exists but the request fails.
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

} // namespace X11Pointer
