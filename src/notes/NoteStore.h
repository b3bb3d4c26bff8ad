#pragma once

#include "common/Clock.h"
#include "notes/NoteRecord.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// Writes the open notes to "notes.json", keeping the previous file as
// "notes.backup.json", and reads them back at launch. Failures are silent:
// the notes stay in memory and the next save tries again.
class NoteStore {
public:
    using Snapshot = std::function<QList<NoteRecord>()>;
    // Told after every save whether the file was replaced, and if not why.
    using SaveObserver = std::function<void(bool saved, const QString& error)>;

    explicit NoteStore(const QString& folder, Clock& clock = Clock::system());
    ~NoteStore();
    NoteStore(const NoteStore&) = delete;
    NoteStore& operator=(const NoteStore&) = delete;

    QString fileURL() const { return m_fileURL; }
    QString backupURL() const { return m_backupURL; }
    bool hasPendingSave() const { return m_pending; }

    // Cancels a pending save and writes at once; true when the file was
    // replaced.
    bool saveNow(const QList<NoteRecord>& records);
    // One save 0.5 s after the last request, and no later than 2 s after the
    // first request since the last save; `snapshot` runs when it does.
    void scheduleSave(Snapshot snapshot);
    void setSaveObserver(SaveObserver observer);
    // "notes.json", else "notes.backup.json", else no notes. Never writes.
    QList<NoteRecord> load();

    static constexpr double kSaveDelay = 0.5;
    static constexpr double kMaxSaveDelay = 2.0;

private:
    void cancelPending();
    bool write(const QList<NoteRecord>& records, QString& error);

    Clock& m_clock;
    QString m_fileURL;
    QString m_backupURL;
    // Kept until the next request so a timer never ends inside its own call.
    std::unique_ptr<Clock::Timer> m_timer;
    bool m_pending = false;
    bool m_mainFileUnreadable = false;
    bool m_backupUnreadable = false;
    QDateTime m_firstUnsaved;
    SaveObserver m_onSaved;
};
