/*
 * Keeps deleted notes in memory and mirrors them to one JSON file. The constructor loads the file
 * and purges old items; add, restore and empty change the list first and then call save(), which
 * rewrites the file whole. A failed save leaves the change in memory, to be written by a later
 * one. A file that could not be read sets a flag, and save() must set that file aside before
 * writing.
 */
#include "notes/TrashStore.h"

#include "common/FileAccess.h"
#include "notes/DataFolder.h"
#include "notes/NotesLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

TrashStore::TrashStore(const QString& folder, Clock& clock)
    : m_clock(clock), m_fileURL(QDir(folder).filePath(QStringLiteral("trash.json")))
{
    DataFolder::ensure(folder);
    const QFileInfo info(m_fileURL);
    // exists() is false for a link whose target is missing; isSymLink() makes that count as a file
    // to be read, not as a first start.
    if (info.exists() || info.isSymLink()) {
        std::optional<QList<TrashedNote>> items;
        if (const auto bytes = FileAccess::read(m_fileURL)) items = decode(*bytes);
        if (items) {
            m_items = std::move(*items);
        } else {
            m_fileUnreadable = true;
            qCWarning(lcTrash) << "cannot read" << m_fileURL
                               << "- starting empty; the file is kept aside on the next save";
        }
    }
    // After a failed read the list is empty, so nothing is purged and no save is made here.
    purgeExpired();
}

void TrashStore::add(const NoteRecord& record)
{
    m_items.removeIf([&](const TrashedNote& item) { return item.id() == record.id; });
    m_items.prepend(TrashedNote { record, m_clock.now() });
    save();
}

std::optional<NoteRecord> TrashStore::restore(const QUuid& id)
{
    const auto found = std::find_if(
        m_items.begin(), m_items.end(), [&](const TrashedNote& item) { return item.id() == id; });
    if (found == m_items.end()) return std::nullopt;
    // Copied before the erase, which invalidates `found`.
    NoteRecord record = found->record;
    m_items.erase(found);
    save();
    return record;
}

void TrashStore::empty()
{
    m_items.clear();
    save();
}

bool TrashStore::save()
{
    const QByteArray bytes = encode(m_items);
    // An empty list encodes as [], two bytes, so emptying the list still gets saved.
    if (bytes.isEmpty()) {
        qCWarning(lcTrash) << "cannot encode Recently Deleted; not saved";
        return false;
    }
    if (m_fileUnreadable) {
        // Keep what could not be read instead of overwriting it.
        if (!DataFolder::setAsideUnreadable(m_fileURL, m_clock.now())) {
            qCWarning(lcTrash) << "not saved over the unreadable" << m_fileURL;
            return false;
        }
        m_fileUnreadable = false;
    }
    return DataFolder::writeAtomically(m_fileURL, bytes);
}

void TrashStore::purgeExpired()
{
    // Opened at noon UTC on 31 March, the cutoff is noon on 1 March; an item deleted exactly then
    // stays, as the test is strict.
    const QDateTime cutoff = m_clock.now().addSecs(-kKeepSeconds);
    if (m_items.removeIf([&](const TrashedNote& item) { return item.deletedAt < cutoff; }) > 0)
        save();
}

QByteArray TrashStore::encode(const QList<TrashedNote>& items)
{
    QJsonArray array;
    for (const TrashedNote& item : items)
        array.append(item.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<TrashedNote>> TrashStore::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    QList<TrashedNote> items;
    for (const QJsonValue& element : document.array()) {
        auto item = TrashedNote::fromJson(element);
        // One bad item rejects the list, so the constructor marks the file unreadable instead of
        // going on with a shortened list.
        if (!item) return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}
