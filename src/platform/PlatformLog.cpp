/*
 * Defines the logging categories of the desktop services, with debug messages off until a logging
 * rule turns them on.
 */
#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(lcHotKey, "skylatch.hotkey", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLock, "skylatch.lock", QtInfoMsg)
Q_LOGGING_CATEGORY(lcX11, "skylatch.x11", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDesktopEntries, "skylatch.desktop-entries", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNotifications, "skylatch.notifications", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAutostart, "skylatch.autostart", QtInfoMsg)
