#include "notes/LinkedApp.h"

#include "notes/JsonCoding.h"

QJsonObject LinkedApp::toJson() const
{
    return { { QStringLiteral("bundleID"), bundleID }, { QStringLiteral("name"), name } };
}

std::optional<LinkedApp> LinkedApp::fromJson(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto bundleID = JsonCoding::stringFromValue(object.value(QStringLiteral("bundleID")));
    const auto name = JsonCoding::stringFromValue(object.value(QStringLiteral("name")));
    if (!bundleID || !name) return std::nullopt;
    return LinkedApp { *bundleID, *name };
}
