#include "app/automation/AutomationArguments.h"

#include "notes/JsonCoding.h"

#include <QCoreApplication>

namespace AutomationArguments {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("AutomationArguments", text);
}

constexpr qsizetype uuidLength = 36;

bool isUuid(QStringView text)
{
    return text.size() == uuidLength && JsonCoding::uuidFromText(text.toString()).has_value();
}

} // namespace

std::variant<QUuid, AutomationError> noteId(QStringView text)
{
    // The length check first keeps a huge argument away from the pattern. The
    // nil UUID is a well-formed id that names no note: the lookup says so.
    if (isUuid(text)) return *JsonCoding::uuidFromText(text.toString());
    if (text.size() == uuidLength + 2 && text.startsWith(u'{') && text.endsWith(u'}')
        && isUuid(text.sliced(1, uuidLength)))
        return AutomationError::invalidArgs(
            tr("Write the note id without braces, such as 0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01."));
    return AutomationError::invalidArgs(
        tr("The note id must be a UUID such as 0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01."));
}

std::variant<QList<QUuid>, AutomationError> noteIds(const QStringList& texts)
{
    QList<QUuid> ids;
    ids.reserve(texts.size());
    for (const QString& text : texts) {
        std::variant<QUuid, AutomationError> id = noteId(text);
        if (auto* error = std::get_if<AutomationError>(&id)) return std::move(*error);
        ids.append(std::get<QUuid>(id));
    }
    return ids;
}

std::optional<AutomationError> checkMinutes(qint64 minutes)
{
    if (minutes >= minMinutes && minutes <= maxMinutes) return std::nullopt;
    return AutomationError::invalidArgs(tr("Minutes must be between 1 and 10080 (one week)."));
}

std::optional<AutomationError> checkText(QStringView text)
{
    // Each UTF-16 unit is at least one UTF-8 byte and at most three.
    if (text.size() * 3 <= maxTextBytes) return std::nullopt;
    if (text.size() <= maxTextBytes && text.toUtf8().size() <= maxTextBytes) return std::nullopt;
    return AutomationError::invalidArgs(tr("The text is longer than 1 MB."));
}

} // namespace AutomationArguments
