/*
 * Converts pinned images to and from JSON. encodeList writes each record through toJson into one
 * array; decodeList parses the bytes and passes each entry through fromJson, which checks kinds
 * first and ranges second. Ranges are checked only when reading.
 */
#include "images/FloatingImageRecord.h"

#include "notes/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// A window or image this large is a corrupt file, not a pin.
constexpr double kLargestSide = 1e6;

// The upper bound is inclusive, zero is no length, and NaN or infinity fails the isfinite test.
bool isShowableLength(double value)
{
    return std::isfinite(value) && value > 0 && value <= kLargestSide;
}

} // namespace

QJsonObject FloatingImageRecord::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), JsonCoding::uuidText(id));
    object.insert(QStringLiteral("frame"), JsonCoding::rectValue(frame));
    object.insert(QStringLiteral("opacity"), JsonCoding::finiteOr0(opacity));
    object.insert(QStringLiteral("isLocked"), isLocked);
    // Without a name the key is left out rather than written as null.
    if (sourceName) object.insert(QStringLiteral("sourceName"), *sourceName);
    object.insert(QStringLiteral("naturalWidth"), JsonCoding::finiteOr0(naturalWidth));
    object.insert(QStringLiteral("naturalHeight"), JsonCoding::finiteOr0(naturalHeight));
    return object;
}

std::optional<FloatingImageRecord> FloatingImageRecord::fromJson(const QJsonObject& object)
{
    using namespace JsonCoding;
    const auto idText = stringFromValue(object.value(QStringLiteral("id")));
    // A missing id never reaches uuidFromText; a missing and a malformed one both end as an empty
    // optional for the joint check below.
    const auto id = idText ? uuidFromText(*idText) : std::nullopt;
    const auto frame = rectFromValue(object.value(QStringLiteral("frame")));
    const auto opacity = numberFromValue(object.value(QStringLiteral("opacity")));
    const auto locked = boolFromValue(object.value(QStringLiteral("isLocked")));
    const auto width = numberFromValue(object.value(QStringLiteral("naturalWidth")));
    const auto height = numberFromValue(object.value(QStringLiteral("naturalHeight")));
    // The optionals are dereferenced from here on, so this check must stay ahead of the range
    // checks.
    if (!id || !frame || !opacity || !locked || !width || !height) return std::nullopt;
    // Everything later divides by these sizes or allocates by them.
    if (!isShowableLength(frame->width()) || !isShowableLength(frame->height())
        || std::abs(frame->x()) > kLargestSide || std::abs(frame->y()) > kLargestSide)
        return std::nullopt;
    if (!isShowableLength(*width) || !isShowableLength(*height)) return std::nullopt;
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(*opacity > 0 && *opacity <= 1)) return std::nullopt;
    bool ok = true;
    auto name = optionalKey<QString>(object, QStringLiteral("sourceName"), stringFromValue, ok);
    // `ok` turning false fails the record instead of dropping a bad name.
    if (!ok) return std::nullopt;
    return FloatingImageRecord { *id, *frame, *opacity, *locked, std::move(name), *width, *height };
}

QByteArray FloatingImageRecord::encodeList(const QList<FloatingImageRecord>& records)
{
    QJsonArray array;
    for (const FloatingImageRecord& record : records)
        array.append(record.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<FloatingImageRecord>> FloatingImageRecord::decodeList(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Bytes that are no JSON array give nothing, while an empty array gives an empty list, so
    // callers can tell the two apart.
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    QList<FloatingImageRecord> records;
    const QJsonArray array = document.array();
    records.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (!value.isObject()) return std::nullopt;
        auto record = fromJson(value.toObject());
        if (!record) return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}
