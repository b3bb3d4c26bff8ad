/*
 * Defines the log categories; lcQuit drops debug and info messages by default.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(lcWatching, "skylatch.watching")
Q_LOGGING_CATEGORY(lcSave, "skylatch.notes")
Q_LOGGING_CATEGORY(lcQuit, "skylatch.quit", QtWarningMsg)
