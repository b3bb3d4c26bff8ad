#pragma once

#include "common/Clock.h"
#include "notes/TrashedNote.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Recently Deleted: closed notes, newest first, kept in "trash.json" for 30
// days. Every change rewrites the file at once; failures are silent.
class TrashStore {
public:
    static constexpr qint64 kKeepSeconds = 2'592'000; // 30 days

    // Reads "trash.json" (anything unreadable gives an empty list), then
    // drops items older than 30 days.
    explicit TrashStore(const QString& folder, Clock& clock = Clock::system());

    QString fileURL() const { return m_fileURL; }
    const QList<TrashedNote>& items() const { return m_items; }

    // Puts `record` at the top, replacing an item with the same id.
    void add(const NoteRecord& record);
    // Takes the item out and returns its record; nothing when there is none.
    std::optional<NoteRecord> restore(const QUuid& id);
    void empty();
    // True when the file was replaced.
    bool save();

    // The compact JSON array, and its strict reading.
    static QByteArray encode(const QList<TrashedNote>& items);
    static std::optional<QList<TrashedNote>> decode(const QByteArray& bytes);

private:
    void purgeExpired();

    Clock& m_clock;
    QString m_fileURL;
    QList<TrashedNote> m_items;
    bool m_fileUnreadable = false;
};
