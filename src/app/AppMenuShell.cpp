#include "app/AppMenuShell.h"

#include "app/AppDelegate.h"

int AppMenuShell::currentLayout() const
{
    return int(m_delegate.layout());
}

void AppMenuShell::setLayout(int layout)
{
    // Reached only once canSetLayout() says the operation exists.
    Q_UNUSED(layout);
}

void AppMenuShell::updateLinkedAppVisibility()
{
    // The front-application watcher applies bindings when it lands; until
    // then a binding changes nothing on screen.
}
