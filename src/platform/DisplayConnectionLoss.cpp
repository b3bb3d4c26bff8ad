/*
 * Gives the program a last chance to act when the process exits after losing its X connection. The
 * constructor registers runOnExit() and arms the guard; at exit the handler checks isLost() before
 * emitting lost().
 */
#include "platform/DisplayConnectionLoss.h"

#include "platform/X11Connection.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The exit handler can reach nothing else; set only while the guard lives.
DisplayConnectionLoss* armedGuard = nullptr;

void runOnExit()
{
    if (!armedGuard || !DisplayConnectionLoss::isLost()) return;
    DisplayConnectionLoss* const guard = std::exchange(armedGuard, nullptr);
    std::fputs(qPrintable(QCoreApplication::translate("DisplayConnectionLoss",
                   "Skylatch: the connection to the display was lost; saving the notes before "
                   "ending.\n")),
        stderr);
    Q_EMIT guard->lost();
}

} // namespace

DisplayConnectionLoss::DisplayConnectionLoss(QObject* parent) : QObject(parent)
{
    // An exit handler cannot be unregistered, so it is registered once and later guards only
    // change the pointer.
    static const bool registered = std::atexit(&runOnExit) == 0;
    if (registered) armedGuard = this;
}

DisplayConnectionLoss::~DisplayConnectionLoss()
{
    if (armedGuard == this) armedGuard = nullptr;
}

bool DisplayConnectionLoss::isLost()
{
    xcb_connection_t* connection = X11Connection::qtConnection();
    return connection && xcb_connection_has_error(connection);
}
