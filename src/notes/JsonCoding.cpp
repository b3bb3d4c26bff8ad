#include "notes/JsonCoding.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace JsonCoding {

namespace {

// Unix time of 1 January 2001 00:00:00 UTC.
constexpr qint64 kReferenceEpochSeconds = 978307200;
// About three million years either way: well inside what QDateTime holds.
constexpr double kLargestDateSeconds = 1e14;

} // namespace

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    return QUuid::fromString(text);
}

QJsonValue dateValue(const QDateTime& date, DateForm form)
{
    const qint64 msecs = date.toMSecsSinceEpoch();
    if (form == DateForm::Iso8601) {
        // Whole seconds, rounded down, as the reader expects.
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
    }
    return double(msecs - kReferenceEpochSeconds * 1000) / 1000.0;
}

std::optional<QDateTime> dateFromValue(const QJsonValue& value, DateForm form)
{
    if (form == DateForm::Iso8601) {
        if (!value.isString()) return std::nullopt;
        static const QRegularExpression pattern(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
        const QString text = value.toString();
        if (!pattern.match(text).hasMatch()) return std::nullopt;
        const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (!day.isValid() || !time.isValid()) return std::nullopt;
        return QDateTime(day, time, Qt::UTC);
    }
    if (!value.isDouble()) return std::nullopt;
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds) || std::abs(seconds) > kLargestDateSeconds) return std::nullopt;
    const auto msecs = qint64(std::llround(seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs + kReferenceEpochSeconds * 1000, Qt::UTC);
}

QString base64Text(const QByteArray& data)
{
    return QString::fromLatin1(data.toBase64());
}

std::optional<QByteArray> dataFromBase64(const QString& text)
{
    if (text.size() % 4 != 0) return std::nullopt;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool valid = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')
            || (u >= '0' && u <= '9') || u == '+' || u == '/' || u == '=';
        if (!valid) return std::nullopt;
    }
    auto result
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return std::nullopt;
    return *result;
}

std::optional<QByteArray> dataFromValue(const QJsonValue& value)
{
    if (!value.isString()) return std::nullopt;
    return dataFromBase64(value.toString());
}

double finiteOr0(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

QJsonArray rectValue(const QRectF& rect)
{
    return QJsonArray { QJsonArray { finiteOr0(rect.x()), finiteOr0(rect.y()) },
        QJsonArray { finiteOr0(rect.width()), finiteOr0(rect.height()) } };
}

namespace {

std::optional<QPointF> pairFromValue(const QJsonValue& value)
{
    if (!value.isArray()) return std::nullopt;
    const QJsonArray array = value.toArray();
    if (array.size() < 2) return std::nullopt;
    const auto first = numberFromValue(array.at(0));
    const auto second = numberFromValue(array.at(1));
    if (!first || !second) return std::nullopt;
    return QPointF(*first, *second);
}

} // namespace

std::optional<QRectF> rectFromValue(const QJsonValue& value)
{
    if (!value.isArray()) return std::nullopt;
    const QJsonArray array = value.toArray();
    if (array.size() < 2) return std::nullopt;
    const auto origin = pairFromValue(array.at(0));
    const auto size = pairFromValue(array.at(1));
    if (!origin || !size) return std::nullopt;
    return QRectF(origin->x(), origin->y(), size->x(), size->y());
}

std::optional<int> intFromValue(const QJsonValue& value)
{
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number) || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(number);
}

std::optional<double> numberFromValue(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble())) return std::nullopt;
    return value.toDouble();
}

std::optional<bool> boolFromValue(const QJsonValue& value)
{
    if (!value.isBool()) return std::nullopt;
    return value.toBool();
}

std::optional<QString> stringFromValue(const QJsonValue& value)
{
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

} // namespace JsonCoding
