#pragma once

#include "platform/DesktopEntries.h"

#include <QList>

// The applications that have normal top-level windows, as installed desktop
// entries, front to back, each once; windows of this process and of
// `ownId` are left out. Empty without an X11 connection.
namespace X11RunningApplications {

QList<DesktopEntries::Entry> list(
    const QList<DesktopEntries::Entry>& installed, const QString& ownId, qint64 ownPid);

} // namespace X11RunningApplications
