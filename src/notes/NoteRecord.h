#pragma once

#include "notes/JsonCoding.h"
#include "notes/LinkedApp.h"
#include "notes/PageRecord.h"
#include "notes/StoredDate.h"
#include "richtext/NoteFontStyle.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

class SplicedJson;

// The stored form of one note; page 0 inline, later pages in `extraPages`.
// Absent optionals are left out of the file.
struct NoteRecord {
    QUuid id;
    QString text;
    std::optional<QByteArray> rtf;
    std::optional<QByteArray> rtfd;
    std::optional<QString> heading;
    // Palette index as stored; a value outside the palette is kept and
    // draws as colour 0.
    qint64 colorIndex = 0;
    QRectF frame; // global points, origin at the lower left of the first screen
    bool isCollapsed = false;
    std::optional<double> expandedHeight;
    bool isPinned = true;
    std::optional<NoteFontStyle> fontStyle;
    std::optional<bool> isPrivate;
    std::optional<LinkedApp> linkedApp;
    std::optional<bool> isLocked;
    std::optional<QList<PageRecord>> extraPages;
    std::optional<qint64> pageIndex;
    std::optional<StoredDate> expiresAt;

    // Page 0 as a page record (without a colour).
    PageRecord firstPage() const;

    // With `large`, the texts and RTF go there and the object holds their
    // places.
    QJsonObject toJson(JsonCoding::DateForm dates, SplicedJson* large = nullptr) const;
    // Strict: a wrong type, a bad UUID or Base64 text or an unknown font
    // style gives nothing. Unknown keys are ignored; null counts as absent.
    static std::optional<NoteRecord> fromJson(const QJsonValue& value, JsonCoding::DateForm dates);

    friend bool operator==(const NoteRecord&, const NoteRecord&) = default;
};
