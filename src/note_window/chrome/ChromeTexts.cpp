#include "note_window/chrome/ChromeTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace ChromeTexts {

QString closeDotTooltip()
{
    return QCoreApplication::translate("ChromeTexts", "Delete note");
}

QString formatDotTooltip()
{
    return QCoreApplication::translate("ChromeTexts", "Format text");
}

QString collapseDotTooltip(bool isCollapsed)
{
    return isCollapsed ? QCoreApplication::translate("ChromeTexts", "Expand note")
                       : QCoreApplication::translate("ChromeTexts", "Collapse to first line");
}

QString colorTriggerTooltip()
{
    return QCoreApplication::translate("ChromeTexts", "Change colour");
}

QString peelBadgeTooltip()
{
    return QCoreApplication::translate(
        "ChromeTexts", "Peels away when the timer runs out. Click to change it.");
}

QString privacyBadgeTooltip()
{
    return QCoreApplication::translate(
        "ChromeTexts", "Hidden from screenshots, recordings and screen sharing");
}

QString appBadgeTooltip(const QString& appName)
{
    return QCoreApplication::translate("ChromeTexts", "Only shows in %1").arg(appName);
}

QString editTitleTooltip()
{
    return QCoreApplication::translate("ChromeTexts", "Edit title");
}

QString titlePlaceholder()
{
    return QCoreApplication::translate("ChromeTexts", "Title");
}

QString unlockButtonTitle()
{
    return QCoreApplication::translate("ChromeTexts", "Unlock");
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
