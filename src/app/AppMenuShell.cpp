/*
 * Reads the shared state on each call; setLayout() casts the number back.
 */
#include "app/AppMenuShell.h"

#include "app/ShellState.h"

int AppMenuShell::currentLayout() const
{
    return int(m_state.layout);
}
