#pragma once

#include <QLoggingCategory>

// The shell's own failures and decisions.
Q_DECLARE_LOGGING_CATEGORY(lcWatching)
Q_DECLARE_LOGGING_CATEGORY(lcSave)
