#pragma once

#include "notes/NoteRecord.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One note in Recently Deleted.
struct TrashedNote {
    NoteRecord record;
    QDateTime deletedAt;

    QUuid id() const { return record.id; }

    // The row's title: a locked note shows only its title or "Locked Note";
    // otherwise the title, else the first line of page 0 (36 characters).
    QString title() const;
    // "Today", "Yesterday" or "<n> days ago", counted in calendar days in
    // the time zone of `now` (the user's local time).
    QString deletedAgo(const QDateTime& now) const;

    QJsonObject toJson() const;
    static std::optional<TrashedNote> fromJson(const QJsonValue& value);

    friend bool operator==(const TrashedNote&, const TrashedNote&) = default;
};
