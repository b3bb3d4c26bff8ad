#pragma once

#include <QLoggingCategory>

// The shell's own failures and decisions.
Q_DECLARE_LOGGING_CATEGORY(lcWatching)
Q_DECLARE_LOGGING_CATEGORY(lcSave)
// How long each step of a quit takes (debug): QT_LOGGING_RULES="skylatch.quit.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcQuit)
