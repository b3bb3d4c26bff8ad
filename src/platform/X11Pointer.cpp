#include "platform/X11Pointer.h"

#include "platform/X11Connection.h"

#include <cstdlib>
#include <memory>

namespace X11Pointer {

std::optional<bool> primaryButtonDown()
{
    const auto state = query();
    if (!state) return std::nullopt;
    return state->primaryButtonDown;
}

std::optional<State> query()
{
    xcb_connection_t* connection = X11Connection::qtConnection();
    if (!connection) return std::nullopt;
    const xcb_window_t root
        = X11Connection::rootWindow(connection, X11Connection::defaultScreenNumber());
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr),
        &std::free);
    if (!reply) return std::nullopt;
    return State { QPointF(reply->root_x, reply->root_y), (reply->mask & XCB_BUTTON_MASK_1) != 0 };
}

} // namespace X11Pointer
