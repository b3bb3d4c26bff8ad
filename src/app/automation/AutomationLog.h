#pragma once

#include <QLoggingCategory>

// The automation interface's bus connection and what it could not serve.
Q_DECLARE_LOGGING_CATEGORY(lcAutomation)
