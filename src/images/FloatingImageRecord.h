#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

// The saved form of one pinned image: an entry of "images.json".
struct FloatingImageRecord {
    QUuid id;
    QRectF frame; // global points, y up
    double opacity = 1;
    bool isLocked = false;
    std::optional<QString> sourceName;
    double naturalWidth = 0;
    double naturalHeight = 0;

    QJsonObject toJson() const;
    // Strict: a missing key, a value of the wrong kind, an id that is no UUID
    // or a size or opacity that could not be shown gives nothing.
    static std::optional<FloatingImageRecord> fromJson(const QJsonObject& object);

    // One compact line, a JSON array.
    static QByteArray encodeList(const QList<FloatingImageRecord>& records);
    // All or nothing: one bad record fails the whole list.
    static std::optional<QList<FloatingImageRecord>> decodeList(const QByteArray& bytes);

    friend bool operator==(const FloatingImageRecord&, const FloatingImageRecord&) = default;
};
