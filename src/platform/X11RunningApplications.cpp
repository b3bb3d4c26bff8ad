/*
 * Turns the X server's window list into a list of installed applications by matching each window's
 * class, instance and executable against the desktop entries. The window order is kept, so an
 * application takes the place of its first matching window.
 */
#include "platform/X11RunningApplications.h"

#include "platform/X11Display.h"
#include "platform/X11WindowList.h"

#include <QSet>

namespace X11RunningApplications {

QList<DesktopEntries::Entry> list(
    const QList<DesktopEntries::Entry>& installed, const QString& ownId, qint64 ownPid)
{
    X11Display display;
    if (!display.isOpen()) return {};
    QList<DesktopEntries::Entry> apps;
    // Starting with our own id lets the duplicate test below leave us out as well, even for a
    // window that carries no process id.
    QSet<QString> seen { ownId };
    for (const X11WindowList::Window& window : X11WindowList::read(display)) {
        if (!window.normalType) continue;
        if (window.pid && *window.pid == ownPid) continue;
        DesktopEntries::WindowIdentity identity;
        identity.wmClassClass = window.applicationName.value_or(QString());
        identity.wmClassInstance = window.applicationInstance.value_or(QString());
        if (window.pid) identity.executable = DesktopEntries::executableOf(*window.pid);
        const auto id = DesktopEntries::match(installed, identity);
        // Windows that match no installed entry are dropped silently.
        if (!id || seen.contains(*id)) continue;
        seen.insert(*id);
        for (const DesktopEntries::Entry& entry : installed) {
            if (entry.id == *id) {
                apps << entry;
                break;
            }
        }
    }
    return apps;
}

} // namespace X11RunningApplications
