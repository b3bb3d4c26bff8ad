#include "note_window/widgets/menu/AppIcon.h"

#include <QFileInfo>

QIcon appIcon(const QString& icon)
{
    if (icon.isEmpty()) return {};
    if (QFileInfo(icon).isAbsolute()) return QIcon(icon);
    return QIcon::fromTheme(icon);
}
