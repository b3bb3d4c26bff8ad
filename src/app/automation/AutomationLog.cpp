/*
 * Defines the automation log category; debug messages are off by default.
 */
#include "app/automation/AutomationLog.h"

Q_LOGGING_CATEGORY(lcAutomation, "skylatch.automation", QtInfoMsg)
