#pragma once

#include "common/Clock.h"
#include "notes/NoteRecord.h"
#include "notes/NoteSnapshot.h"
#include "notes/SaveQueue.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Writes the open notes to "notes.json", keeping the previous file as
// "notes.backup.json", and reads them back at launch. A failed save is logged
// and announced by saveFinished(); the notes stay in memory and the next save
// tries again. A debounced save
// takes its snapshot on the calling thread and is converted and written on
// a writer thread, so a long note never holds up the caller.
class NoteStore final : public QObject {
    Q_OBJECT

public:
    using Snapshot = std::function<QList<NoteSnapshot>()>;

    explicit NoteStore(
        const QString& folder, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~NoteStore() override;
    Q_DISABLE_COPY_MOVE(NoteStore)

    QString fileURL() const { return m_fileURL; }
    QString backupURL() const { return m_backupURL; }
    bool hasPendingSave() const { return m_pending; }

    // Cancels a pending save, waits for one being written and writes at
    // once; true when the file was replaced.
    [[nodiscard]] bool saveNow(const QList<NoteRecord>& records);
    // One save 0.5 s after the last request, and no later than 2 s after the
    // first request since the last save; `snapshot` runs when it does.
    void scheduleSave(Snapshot snapshot);
    // Returns once the saves handed to the writer are on disk and reported.
    void finishSaves();
    // "notes.json", else "notes.backup.json", else no notes. Never writes.
    QList<NoteRecord> load();

    static constexpr double kSaveDelay = 0.5;
    static constexpr double kMaxSaveDelay = 2.0;

Q_SIGNALS:
    // On the store's thread after every save: whether the file was
    // replaced, and if not why.
    void saveFinished(bool saved, const QString& error);

private:
    void cancelPending();
    // On the writer thread, or on the store's once the writer is idle.
    bool write(const QList<NoteRecord>& records, const QDateTime& now, QString& error);

    Clock& m_clock;
    QString m_fileURL;
    QString m_backupURL;
    // Kept until the next request so a timer never ends inside its own call.
    std::unique_ptr<Clock::Timer> m_timer;
    bool m_pending = false;
    bool m_mainFileUnreadable = false;
    bool m_backupUnreadable = false;
    QDateTime m_firstUnsaved;
    // Last: it waits for its write before the fields that write uses go.
    SaveQueue m_writer;
};
