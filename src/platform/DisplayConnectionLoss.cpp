#include "platform/DisplayConnectionLoss.h"

#include "platform/X11Connection.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The exit handler can reach nothing else; it is set only while the guard
// lives.
std::function<void()>& armedAction()
{
    static std::function<void()> action;
    return action;
}

void runOnExit()
{
    if (!armedAction() || !DisplayConnectionLoss::isLost()) return;
    const std::function<void()> action = std::exchange(armedAction(), {});
    std::fputs(qPrintable(QCoreApplication::translate("DisplayConnectionLoss",
                   "Skylatch: the connection to the display was lost; saving the notes before "
                   "ending.\n")),
        stderr);
    action();
}

} // namespace

DisplayConnectionLoss::DisplayConnectionLoss(std::function<void()> beforeExit)
{
    // The action's storage is made first, so it outlives the handler.
    std::function<void()>& action = armedAction();
    static const bool registered = std::atexit(&runOnExit) == 0;
    if (registered) action = std::move(beforeExit);
}

DisplayConnectionLoss::~DisplayConnectionLoss()
{
    armedAction() = {};
}

bool DisplayConnectionLoss::isLost()
{
    xcb_connection_t* connection = X11Connection::qtConnection();
    return connection && xcb_connection_has_error(connection);
}
