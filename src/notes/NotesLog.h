#pragma once

#include <QLoggingCategory>

// Failures of the notes file and Recently Deleted that the user is not shown.
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcTrash)
