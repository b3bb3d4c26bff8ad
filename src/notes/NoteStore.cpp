#include "notes/NoteStore.h"

#include "notes/DataFolder.h"
#include "notes/NotesLog.h"
#include "notes/SavedNotes.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::optional<QList<NoteRecord>> readNotes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists()) qCWarning(lcStore) << "cannot open" << path << file.errorString();
        return std::nullopt;
    }
    auto saved = SavedNotes::decode(file.readAll());
    if (!saved) {
        qCWarning(lcStore) << "cannot decode" << path;
        return std::nullopt;
    }
    return saved->notes;
}

} // namespace

NoteStore::NoteStore(const QString& folder, Clock& clock)
    : m_clock(clock),
      m_fileURL(QDir(folder).filePath(QStringLiteral("notes.json"))),
      m_backupURL(QDir(folder).filePath(QStringLiteral("notes.backup.json")))
{
    DataFolder::ensure(folder);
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
    const QByteArray bytes = SavedNotes { SavedNotes::kCurrentVersion, records }.encode();
    if (bytes.isEmpty()) {
        qCWarning(lcStore) << "cannot encode the notes; not saved";
        return false;
    }
    if (m_mainFileUnreadable) {
        // The rotation below would push the unreadable file out within two
        // saves; keep a copy no save touches.
        if (!DataFolder::setAsideUnreadable(m_fileURL, m_clock.now())) {
            qCWarning(lcStore) << "cannot keep the unreadable" << m_fileURL
                               << "aside; not saved over it";
            return false;
        }
        m_mainFileUnreadable = false;
    }
    // The backup is replaced atomically too, so a crash never leaves it
    // torn or missing.
    if (QFileInfo::exists(m_fileURL) && !DataFolder::keepCopy(m_fileURL, m_backupURL))
        qCWarning(lcStore) << "cannot refresh the backup" << m_backupURL;
    return DataFolder::writeAtomically(m_fileURL, bytes);
}

void NoteStore::scheduleSave(Snapshot snapshot)
{
    cancelPending();
    m_pending = true;
    // The timer belongs to the store, so it dies with it.
    m_timer = m_clock.schedule(kSaveDelay, [this, snapshot = std::move(snapshot)] {
        if (m_pending) saveNow(snapshot());
    });
}

QList<NoteRecord> NoteStore::load()
{
    if (auto notes = readNotes(m_fileURL)) return *notes;
    m_mainFileUnreadable = QFileInfo::exists(m_fileURL);
    if (auto notes = readNotes(m_backupURL)) {
        if (m_mainFileUnreadable) qCWarning(lcStore) << "notes read from the backup instead";
        return *notes;
    }
    if (m_mainFileUnreadable || QFileInfo::exists(m_backupURL))
        qCWarning(lcStore) << "no readable notes file; starting with no notes";
    return {};
}
