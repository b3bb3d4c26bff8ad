#include "notes/StoredDate.h"

#include <QTimeZone>

#include <cmath>

namespace {

// Unix time of 1 January 2001 00:00:00 UTC.
constexpr qint64 kReferenceEpochSeconds = 978307200;
// About three million years either way: well inside what QDateTime holds.
constexpr double kLargestSeconds = 1e14;

} // namespace

StoredDate::StoredDate(const QDateTime& date)
    : m_seconds(double(date.toMSecsSinceEpoch() - kReferenceEpochSeconds * 1000) / 1000.0)
{ }

std::optional<StoredDate> StoredDate::fromReferenceSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::abs(seconds) > kLargestSeconds) return std::nullopt;
    return StoredDate(seconds);
}

QDateTime StoredDate::toDateTime() const
{
    const auto msecs = qint64(std::llround(m_seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs + kReferenceEpochSeconds * 1000, QTimeZone::utc());
}
