/*
 * Gives a deleted note its row title and age text, and stores it as JSON with its deletion time.
 * Dates use the ISO 8601 form in both directions, for the note as well as the deletion time, so
 * toJson and fromJson must change together.
 */
#include "notes/TrashedNote.h"

#include "notes/NoteTitles.h"

#include <QTimeZone>

QString TrashedNote::title() const
{
    // A locked note returns from this branch, so its page text is never used as a title.
    if (record.isLocked.value_or(false)) {
        const QString heading = NoteTitles::trimmedWhiteSpace(record.heading.value_or(QString()));
        return heading.isEmpty() ? QStringLiteral("Locked Note") : heading;
    }
    if (record.heading) {
        const QString heading = NoteTitles::trimmedWhiteSpace(*record.heading);
        if (!heading.isEmpty()) return heading;
    }
    return NoteTitles::firstLineTitle(record.text, 36);
}

QString TrashedNote::deletedAgo(const QDateTime& now) const
{
    const QDate today = now.date();
    const QDate deletedDay = deletedAt.toTimeZone(now.timeZone()).date();
    // Counts midnights, not hours: deleted at 23:50 and seen at 00:10 gives 1, "Yesterday". An
    // invalid date counts as 0 and a deletion after `now` as 0 or less, so both read "Today".
    const qint64 days = deletedDay.isValid() && today.isValid() ? deletedDay.daysTo(today) : 0;
    if (days < 1) return QStringLiteral("Today");
    if (days == 1) return QStringLiteral("Yesterday");
    return QString::number(days) + QStringLiteral(" days ago");
}

QJsonObject TrashedNote::toJson() const
{
    return { { QStringLiteral("record"), record.toJson(JsonCoding::DateForm::Iso8601) },
        { QStringLiteral("deletedAt"),
            JsonCoding::dateValue(deletedAt, JsonCoding::DateForm::Iso8601) } };
}

std::optional<TrashedNote> TrashedNote::fromJson(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    auto record = NoteRecord::fromJson(
        object.value(QStringLiteral("record")), JsonCoding::DateForm::Iso8601);
    auto deletedAt = JsonCoding::dateFromValue(
        object.value(QStringLiteral("deletedAt")), JsonCoding::DateForm::Iso8601);
    if (!record || !deletedAt) return std::nullopt;
    return TrashedNote { std::move(*record), *deletedAt };
}
