#pragma once

#include <QString>

// User-visible texts of the note chrome that depend on state.
namespace ChromeTexts {

QString closeDotTooltip();
QString formatDotTooltip();
QString collapseDotTooltip(bool isCollapsed);
QString colorTriggerTooltip();
QString peelBadgeTooltip();
QString privacyBadgeTooltip();
QString appBadgeTooltip(const QString& appName);
QString editTitleTooltip();
QString titlePlaceholder();
QString unlockButtonTitle();

// A running countdown: "m:ss" under an hour, else "h:mm:ss"; never negative.
QString countdown(qint64 secondsLeft);

} // namespace ChromeTexts
