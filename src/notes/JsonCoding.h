#pragma once

#include "notes/StoredDate.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

// The JSON vocabulary of the stored note files. Readers are strict: a value
// of the wrong form gives nothing, and the caller fails the whole file.
namespace JsonCoding {

// How dates are written: "notes.json" uses seconds since 1 January 2001 UTC
// (fractions kept), "trash.json" ISO-8601 text in whole UTC seconds.
enum class DateForm { ReferenceSeconds, Iso8601 };

// Upper-case 8-4-4-4-12 form, no braces.
QString uuidText(const QUuid& id);
// Either case; anything else, braces included, is no UUID.
std::optional<QUuid> uuidFromText(const QString& text);

QJsonValue dateValue(const QDateTime& date, DateForm form);
std::optional<QDateTime> dateFromValue(const QJsonValue& value, DateForm form);
// Seconds keep every fraction the file gave.
QJsonValue dateValue(const StoredDate& date, DateForm form);
std::optional<StoredDate> storedDateFromValue(const QJsonValue& value, DateForm form);

// Standard Base64 with padding; whitespace or a wrong length reads as nothing.
QString base64Text(const QByteArray& data);
void appendBase64(QByteArray& out, const QByteArray& data);
std::optional<QByteArray> dataFromBase64(const QString& text);
std::optional<QByteArray> dataFromValue(const QJsonValue& value);

// [[x, y], [width, height]]; a non-finite component is written as 0 because
// it could not be read back.
QJsonArray rectValue(const QRectF& rect);
std::optional<QRectF> rectFromValue(const QJsonValue& value);

// A finite number, or 0.
double finiteOr0(double value);

// Any integral JSON number that fits a double; beyond the 64-bit range it is
// clamped, and users clamp it further to what they can use.
std::optional<qint64> integerFromValue(const QJsonValue& value);
int clampedToInt(qint64 value);
std::optional<double> numberFromValue(const QJsonValue& value);

// A key that is missing or null is absent; `ok` turns false when the value
// is there but of the wrong kind.
template <typename T, typename Read>
std::optional<T> optionalKey(const QJsonObject& object, const QString& key, Read read, bool& ok)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    std::optional<T> result = read(value);
    if (!result) ok = false;
    return result;
}

std::optional<bool> boolFromValue(const QJsonValue& value);
std::optional<QString> stringFromValue(const QJsonValue& value);

} // namespace JsonCoding
