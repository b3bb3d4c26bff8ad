#include "notes/NoteStore.h"

#include "common/FileAccess.h"
#include "notes/DataFolder.h"
#include "notes/NotesLog.h"
#include "notes/SavedNotes.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

std::optional<QList<NoteRecord>> readNotes(const QString& path)
{
    const auto bytes = FileAccess::read(path);
    if (!bytes) {
        if (QFileInfo(path).exists()) qCWarning(lcStore) << "cannot read" << path;
        return std::nullopt;
    }
    auto saved = SavedNotes::decode(*bytes);
    if (!saved) {
        qCWarning(lcStore) << "cannot decode" << path;
        return std::nullopt;
    }
    return saved->notes;
}

} // namespace

NoteStore::NoteStore(const QString& folder, Clock& clock, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_fileURL(QDir(folder).filePath(QStringLiteral("notes.json"))),
      m_backupURL(QDir(folder).filePath(QStringLiteral("notes.backup.json")))
{
    DataFolder::ensure(folder);
    connect(&m_writer, &SaveQueue::finished, this, &NoteStore::saveFinished);
}

NoteStore::~NoteStore() = default;

void NoteStore::cancelPending()
{
    if (m_timer) m_timer->cancel();
    m_pending = false;
}

bool NoteStore::saveNow(const QList<NoteRecord>& records)
{
    cancelPending();
    m_firstUnsaved = {};
    // A save not yet begun is older than `records`; one under way finishes
    // first, so this one is the last written and reported.
    m_writer.dropWaiting();
    m_writer.finish();
    QString error;
    const bool saved = write(records, m_clock.now(), error);
    Q_EMIT saveFinished(saved, error);
    return saved;
}

void NoteStore::finishSaves()
{
    m_writer.finish();
}

bool NoteStore::write(const QList<NoteRecord>& records, const QDateTime& now, QString& error)
{
    const QByteArray bytes = SavedNotes { SavedNotes::kCurrentVersion, records }.encode();
    if (bytes.isEmpty()) {
        error = QStringLiteral("the notes could not be encoded");
        qCWarning(lcStore) << "cannot encode the notes; not saved";
        return false;
    }
    // The rotation below would push an unreadable file out within two
    // saves; keep a copy no save touches.
    for (auto [path, unreadable] :
        { std::pair { m_fileURL, &m_mainFileUnreadable }, { m_backupURL, &m_backupUnreadable } }) {
        if (!*unreadable) continue;
        if (!DataFolder::setAsideUnreadable(path, now)) {
            error = QStringLiteral("could not keep the unreadable %1 aside")
                        .arg(QFileInfo(path).fileName());
            qCWarning(lcStore) << "not saved over" << path << ":" << error;
            return false;
        }
        *unreadable = false;
    }
    // The backup is replaced atomically too, so a crash never leaves it
    // torn or missing.
    if (QFileInfo::exists(m_fileURL) && !DataFolder::keepCopy(m_fileURL, m_backupURL))
        qCWarning(lcStore) << "cannot refresh the backup" << m_backupURL;
    return DataFolder::writeAtomically(m_fileURL, bytes, &error);
}

void NoteStore::scheduleSave(Snapshot snapshot)
{
    cancelPending();
    m_pending = true;
    // Each request waits for a pause, but continuous typing still reaches
    // the disk within kMaxSaveDelay of its first unsaved change.
    const QDateTime now = m_clock.now();
    if (!m_firstUnsaved.isValid()) m_firstUnsaved = now;
    const double waited = double(m_firstUnsaved.msecsTo(now)) / 1000.0;
    const double delay = std::clamp(kMaxSaveDelay - waited, 0.0, kSaveDelay);
    // The timer belongs to the store, so it dies with it.
    m_timer = m_clock.schedule(delay, [this, snapshot = std::move(snapshot)] {
        if (!m_pending) return;
        cancelPending();
        m_firstUnsaved = {};
        m_writer.submit([this, notes = snapshot(), now = m_clock.now()] {
            QList<NoteRecord> records;
            records.reserve(notes.size());
            for (const NoteSnapshot& note : notes)
                records.append(note.record());
            SaveQueue::Outcome outcome;
            outcome.saved = write(records, now, outcome.error);
            return outcome;
        });
    });
}

QList<NoteRecord> NoteStore::load()
{
    m_writer.finish();
    if (auto notes = readNotes(m_fileURL)) return *notes;
    const auto present = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    m_mainFileUnreadable = present(m_fileURL);
    if (auto notes = readNotes(m_backupURL)) {
        if (m_mainFileUnreadable) qCWarning(lcStore) << "notes read from the backup instead";
        return *notes;
    }
    // Unreadable whether or not "notes.json" is there: once a save makes
    // one, the next rotation would copy it over the backup.
    m_backupUnreadable = present(m_backupURL);
    if (m_mainFileUnreadable || present(m_backupURL))
        qCWarning(lcStore) << "no readable notes file; starting with no notes";
    return {};
}
