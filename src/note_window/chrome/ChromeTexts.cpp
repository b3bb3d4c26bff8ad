#include "note_window/chrome/ChromeTexts.h"

#include <algorithm>

namespace ChromeTexts {

QString closeDotTooltip()
{
    return QStringLiteral("Delete note");
}

QString formatDotTooltip()
{
    return QStringLiteral("Format text");
}

QString collapseDotTooltip(bool isCollapsed)
{
    return isCollapsed ? QStringLiteral("Expand note") : QStringLiteral("Collapse to first line");
}

QString colorTriggerTooltip()
{
    return QStringLiteral("Change colour");
}

QString peelBadgeTooltip()
{
    return QStringLiteral("Peels away when the timer runs out. Click to change it.");
}

QString privacyBadgeTooltip()
{
    return QStringLiteral("Hidden from screenshots, recordings and screen sharing");
}

QString appBadgeTooltip(const QString& appName)
{
    return QStringLiteral("Only shows in ") + appName;
}

QString editTitleTooltip()
{
    return QStringLiteral("Edit title");
}

QString titlePlaceholder()
{
    return QStringLiteral("Title");
}

QString unlockButtonTitle()
{
    return QStringLiteral("Unlock");
}

QString countdown(qint64 secondsLeft)
{
    const qint64 s = std::max<qint64>(secondsLeft, 0);
    const qint64 hours = s / 3600;
    const qint64 minutes = (s / 60) % 60;
    const qint64 seconds = s % 60;
    const QString mmss = QStringLiteral("%1:%2")
                             .arg(hours > 0 ? minutes : s / 60)
                             .arg(seconds, 2, 10, QLatin1Char('0'));
    if (hours == 0) return mmss;
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace ChromeTexts
