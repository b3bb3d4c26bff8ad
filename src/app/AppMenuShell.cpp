#include "app/AppMenuShell.h"

#include "app/AppDelegate.h"

int AppMenuShell::currentLayout() const
{
    return int(m_delegate.layout());
}

void AppMenuShell::setLayout(int layout)
{
    m_delegate.setLayout(NoteLayout(layout));
}

void AppMenuShell::updateLinkedAppVisibility()
{
    m_delegate.watching().updateLinkedAppVisibility();
}
