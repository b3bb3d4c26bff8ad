#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The one application in which a note shows. On Linux `desktopId` holds the
// application's desktop-file id.
struct LinkedApp {
    QString desktopId;
    QString name;

    QJsonObject toJson() const;
    static std::optional<LinkedApp> fromJson(const QJsonValue& value);

    friend bool operator==(const LinkedApp&, const LinkedApp&) = default;
};
