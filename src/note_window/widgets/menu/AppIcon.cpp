#include "note_window/widgets/menu/AppIcon.h"

#include "common/FileAccess.h"

#include <QFileInfo>
#include <QPixmap>

namespace {

// An icon file is small; a larger one is not an icon.
constexpr qint64 kMaxIconBytes = 16LL * 1024 * 1024;

} // namespace

QIcon appIcon(const QString& icon)
{
    if (icon.isEmpty()) return {};
    if (!QFileInfo(icon).isAbsolute()) return QIcon::fromTheme(icon);
    // Read here, bounded and never blocking: a path in another program's
    // desktop file may name a FIFO or a device.
    const std::optional<QByteArray> bytes = FileAccess::read(icon, kMaxIconBytes);
    QPixmap pixmap;
    if (!bytes || !pixmap.loadFromData(*bytes)) return {};
    return QIcon(pixmap);
}
