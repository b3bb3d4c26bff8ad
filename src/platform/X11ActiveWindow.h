#pragma once

#include "platform/ActiveWindow.h"

// _NET_ACTIVE_WINDOW on the root window, over Qt's X connection. Without an
// X11 connection or an EWMH window manager nothing is known and nothing
// happens.
class X11ActiveWindow final : public ActiveWindow {
public:
    std::optional<quint64> current() const override;
    // Asked as a pager would ask (source indication 2): the user chose the
    // window, so focus-stealing prevention does not apply.
    void activate(quint64 window) override;
};
