/*
 * Stores the linked application as a JSON object and reads it back.
 */
#include "notes/LinkedApp.h"

#include "notes/JsonCoding.h"

QJsonObject LinkedApp::toJson() const
{
    // The key "bundleID" differs from the field's name; fromJson must look for the same key.
    return { { QStringLiteral("bundleID"), desktopId }, { QStringLiteral("name"), name } };
}

std::optional<LinkedApp> LinkedApp::fromJson(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto desktopId = JsonCoding::stringFromValue(object.value(QStringLiteral("bundleID")));
    const auto name = JsonCoding::stringFromValue(object.value(QStringLiteral("name")));
    // Both must be strings, though empty ones pass.
    if (!desktopId || !name) return std::nullopt;
    return LinkedApp { *desktopId, *name };
}
