#pragma once

#include "app/automation/AutomationError.h"

#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <optional>
#include <variant>

// The checks every automation argument passes before anything happens.
// Callers on the bus can send anything a D-Bus type allows; these bound it.
namespace AutomationArguments {

inline constexpr int minMinutes = 1;
inline constexpr int maxMinutes = 10080; // one week
inline constexpr int defaultMinutes = 30;
// Measured in UTF-8 bytes, as the text travels on the bus.
inline constexpr qsizetype maxTextBytes = 1024 * 1024;

// The note id in the form the notes file uses (hex digits in 8-4-4-4-12).
std::variant<QUuid, AutomationError> noteId(QStringView text);
std::variant<QList<QUuid>, AutomationError> noteIds(const QStringList& texts);
std::optional<AutomationError> checkMinutes(qint64 minutes);
std::optional<AutomationError> checkText(QStringView text);

} // namespace AutomationArguments
