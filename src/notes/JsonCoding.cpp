/*
 * Converts between values in memory and the JSON forms of the stored notes. Readers check the JSON
 * type first and return nothing on a mismatch; larger readers are built from smaller ones, as a
 * rectangle is from pairs and a pair from numbers. The date overloads lean on each other: ISO text
 * is handled on QDateTime and seconds on StoredDate, and the other type is converted to reach
 * them. One template writes Base64 for both text and bytes.
 */
#include "notes/JsonCoding.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace JsonCoding {

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // The pattern is tested first because QUuid::fromString also takes braces and reports failure
    // only as a null UUID.
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    return QUuid::fromString(text);
}

QJsonValue dateValue(const QDateTime& date, DateForm form)
{
    // Plain division rounds toward zero, so times before 1970 need the second branch: -1500 ms
    // gives -((1500 + 999) / 1000) = -2, while -1000 ms stays at -1.
    const qint64 msecs = date.toMSecsSinceEpoch();
    if (form == DateForm::Iso8601) {
        // Whole seconds, rounded down, as the reader expects.
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
    }
    return StoredDate(date).referenceSeconds();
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
        // The pattern only fixes the shape; this refuses impossible values such as month 13 or
        // hour 24.
        if (!day.isValid() || !time.isValid()) return std::nullopt;
        return QDateTime(day, time, Qt::UTC);
    }
    const std::optional<StoredDate> date = storedDateFromValue(value, form);
    if (!date) return std::nullopt;
    return date->toDateTime();
}

QJsonValue dateValue(const StoredDate& date, DateForm form)
{
    if (form == DateForm::Iso8601) return dateValue(date.toDateTime(), form);
    return date.referenceSeconds();
}

std::optional<StoredDate> storedDateFromValue(const QJsonValue& value, DateForm form)
{
    if (form == DateForm::Iso8601) {
        const std::optional<QDateTime> date = dateFromValue(value, form);
        if (!date) return std::nullopt;
        return StoredDate(*date);
    }
    if (!value.isDouble()) return std::nullopt;
    return StoredDate::fromReferenceSeconds(value.toDouble());
}

namespace {

constexpr char kBase64Alphabet[]
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each Base64 digit; -1 for everything else.
constexpr std::array<signed char, 128> kBase64Values = [] {
    // The table covers ASCII only, so a character must be known to be below 128 before it is
    // looked up. "=" maps to -1 as well, so padding has to be cut off before decoding.
    std::array<signed char, 128> values {};
    values.fill(-1);
    for (int i = 0; i < 64; ++i)
        values[std::size_t(kBase64Alphabet[i])] = static_cast<signed char>(i);
    return values;
}();

} // namespace

namespace {

// Writes (size + 2) / 3 * 4 digits at `out`.
template <typename Char> void writeBase64(const QByteArray& data, Char* out)
{
    // Read as unsigned: where char is signed, a byte from 0x80 up would be negative and spoil the
    // higher bits when combined.
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    qsizetype i = 0;
    for (; i + 3 <= size; i += 3) {
        // Three bytes form 24 bits, cut into four digits of 6 bits: "Man" becomes "TWFu".
        const unsigned bits = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
        *out++ = Char(kBase64Alphabet[bits >> 18]);
        *out++ = Char(kBase64Alphabet[(bits >> 12) & 63]);
        *out++ = Char(kBase64Alphabet[(bits >> 6) & 63]);
        *out++ = Char(kBase64Alphabet[bits & 63]);
    }
    // One or two bytes are left over. The missing bits are zero and "=" fills the group: "M"
    // becomes "TQ==" and "Ma" becomes "TWE=".
    if (i < size) {
        const bool two = i + 1 < size;
        const unsigned bits = unsigned(in[i]) << 16 | (two ? unsigned(in[i + 1]) << 8 : 0u);
        *out++ = Char(kBase64Alphabet[bits >> 18]);
        *out++ = Char(kBase64Alphabet[(bits >> 12) & 63]);
        *out++ = two ? Char(kBase64Alphabet[(bits >> 6) & 63]) : Char('=');
        *out++ = Char('=');
    }
}

qsizetype base64Length(const QByteArray& data)
{
    // Integer division rounds up to whole groups of three: 0 bytes need 0 digits, 1 to 3 need 4,
    // and 4 need 8.
    return (data.size() + 2) / 3 * 4;
}

} // namespace

// Written out here: the notes file holds megabytes of it, and Qt's coder
// plus the Latin-1 round trip cost several times more.
QString base64Text(const QByteArray& data)
{
    // The text may start uninitialized because writeBase64 fills exactly this length.
    QString text(base64Length(data), Qt::Uninitialized);
    writeBase64(data, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

void appendBase64(QByteArray& out, const QByteArray& data)
{
    // The old size is noted before growing, and the pointer is taken after it, since resize() may
    // move the bytes. `data` must not be `out` itself, whose size changes here.
    const qsizetype at = out.size();
    out.resize(at + base64Length(data));
    writeBase64(data, out.data() + at);
}

std::optional<QByteArray> dataFromBase64(const QString& text)
{
    const qsizetype size = text.size();
    // Empty text passes and gives empty data, which differs from the nothing returned for an
    // error.
    if (size % 4 != 0) return std::nullopt;
    // One or two "=" pad the end; one anywhere else is an error.
    qsizetype padding = 0;
    if (size > 0 && text[size - 1] == u'=') padding = size > 1 && text[size - 2] == u'=' ? 2 : 1;
    const qsizetype digits = size - padding;
    // Whole bytes only: "TWE=" has 3 digits, so 18 / 8 gives 2 bytes.
    QByteArray data(digits * 6 / 8, Qt::Uninitialized);
    char* out = data.data();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    unsigned bits = 0;
    int count = 0;
    for (qsizetype i = 0; i < digits; ++i) {
        const char16_t c = in[i];
        const int value = c < 128 ? kBase64Values[c] : -1;
        if (value < 0) return std::nullopt;
        bits = bits << 6 | unsigned(value);
        count += 6;
        if (count >= 8) {
            // Over a group of four digits, `count` reaches 6, 12, 10 and 8, leaving 6, 4, 2 and 0
            // once a byte is taken. The mask below drops the bits already written.
            count -= 8;
            *out++ = char(bits >> count);
            bits &= (1u << count) - 1;
        }
    }
    return data;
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
    // Elements after the second are ignored.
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

std::optional<qint64> integerFromValue(const QJsonValue& value)
{
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // 3.0 counts as an integer and 3.5 does not. The range checks must come before the cast below,
    // which is undefined for a double outside 64 bits.
    if (!std::isfinite(number) || number != std::trunc(number)) return std::nullopt;
    // 2^63 itself is out of range; the double nearest below it is not.
    constexpr double kLimit = 9223372036854775808.0;
    if (number >= kLimit) return std::numeric_limits<qint64>::max();
    // -2^63 itself fits, so this side compares with < where the upper side needs >=.
    if (number < -kLimit) return std::numeric_limits<qint64>::min();
    // Integers written as such are held exactly, beyond a double's 53 bits.
    return value.toInteger(qint64(number));
}

int clampedToInt(qint64 value)
{
    // The explicit type makes both limits 64-bit, so the value is compared before it is narrowed:
    // 2147483648 becomes 2147483647.
    return int(std::clamp<qint64>(
        value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<double> numberFromValue(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble())) return std::nullopt;
    return value.toDouble();
}

std::optional<bool> boolFromValue(const QJsonValue& value)
{
    // Nothing is coerced: 1 and "true" are refused.
    if (!value.isBool()) return std::nullopt;
    return value.toBool();
}

std::optional<QString> stringFromValue(const QJsonValue& value)
{
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

} // namespace JsonCoding
