#pragma once

#include "app/NoteSummary.h"
#include "app/NoteWindow.h"
#include "app/ScreenGeometry.h"
#include "notes/NoteRecord.h"
#include "notes/NoteStore.h"
#include "notes/TrashStore.h"
#include "richtext/RichText.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class EmptyTrashConfirmation;
class MoveGate;
class NoteMenuShell;
class ScreenSource;
class SlicedMarkdown;
struct ShellState;

// Makes every note, owns every note window, and keeps the notes file and
// Recently Deleted in step with them.
class NoteLifecycle final : public QObject {
    Q_OBJECT
public:
    // Builds the window of a note at `contentRect` (y-up) as a child of
    // `parent`, lending it the shell's note menu and its move gate.
    using MakeWindow = std::function<NoteWindow*(std::unique_ptr<NoteModel>,
        const QRectF& contentRect, NoteMenuShell& menu, const MoveGate& moves, QObject* parent)>;

    struct Environment {
        QString dataFolder;
        Clock* clock = nullptr;
        MakeWindow makeWindow;
        // Unset: Recently Deleted is never emptied.
        EmptyTrashConfirmation* confirmEmptyTrash = nullptr;
    };

    NoteLifecycle(Environment environment, const ShellState& state, const ScreenSource& screens,
        NoteMenuShell& menu, const MoveGate& moves);
    ~NoteLifecycle() override;

    void newNote();
    void createWelcomeNote();
    // Told whether the note of a text was opened (false: dropped at quit).
    using Created = std::function<void(bool opened)>;
    // A long text is converted over several event-loop turns, none of them
    // the caller's, and its note opens in a turn after that; a short one
    // opens at once. Texts are converted one after another, in the order
    // they came.
    bool createNote(const QString& text, bool activate, Created created = {});
    // For a quit: makes the note of the text under way at once, to be
    // saved without a window, and drops the texts still waiting for their turn, so a quit never
    // waits for more than one conversion.
    void finishCreatingNotes();
    void tearOffPage(const RichText& page, NoteWindow* source);
    void duplicateNote(NoteWindow* source);
    // A stored note: from the notes file at launch, or from Recently Deleted.
    void openRecord(const NoteRecord& record, bool activate);
    // The notes file at launch: the first batch now, the rest a batch per
    // event-loop turn, so a long file leaves the program answering (quit
    // among others). Notes not open yet are still in noteRecords().
    void openRecordsInBatches(const QList<NoteRecord>& records);
    bool isOpeningRecords() const { return m_nextPending < m_pending.size(); }
    void openPanel(std::unique_ptr<NoteModel> model, bool activate);
    void panelClosed(NoteWindow* window);
    void restoreFromTrash(const QUuid& id);
    void emptyTrash();
    void focusNote(const QUuid& id);
    QList<NoteSummary> noteSummaries() const;
    QList<NoteRecord> noteRecords() const;
    // The same, taken at once; the pages are converted when read.
    QList<NoteSnapshot> noteSnapshots() const;
    QRectF onScreenFrame(const QRectF& frame) const;

    const QList<NoteWindow*>& panels() const { return m_panels; }
    NoteWindow* lastActivePanel() const { return m_lastActivePanel; }
    NoteStore& store() { return m_store; }
    TrashStore& trash() { return m_trash; }

    static QString emptyTrashMessage(int count);
    static QString welcomeText();

Q_SIGNALS:
    // Windows opening and closing, a note's change, a restore, emptying
    // Recently Deleted.
    void changed();
    // The last batch of openRecordsInBatches() is open.
    void recordsOpened();
    // A note peeled away and closed; `title` is its title when it began.
    void notePeeledAway(const QString& title);
    // All notes are hidden and a note is about to be made, restored or
    // brought forward: they come back first.
    void hiddenNotesNeeded();
    // A window joined the open notes, before it shows; and one left them.
    void windowOpened(NoteWindow* window);
    void windowClosed(NoteWindow* window);

private:
    void showHiddenNotes();
    void scheduleSave();
    // After the editor wrote a note's text back: changed() once a title
    // the shell shows is no longer what it was.
    void watchTitle(const NoteModel& note);
    void checkTitles();
    static QString shownTitle(const NoteModel& note);
    void openNextBatch();
    NoteWindow* window(const QUuid& id) const;
    ScreenGeometry screens() const;
    Clock& clock() const;

    Environment m_env;
    const ShellState& m_state;
    const ScreenSource& m_screens;
    NoteMenuShell& m_menu;
    const MoveGate& m_moves;
    QList<NoteWindow*> m_panels;
    // A text of a note to be made; the first one is under way: being
    // converted, or converted and its note about to open.
    struct Creation {
        QString text;
        bool activate = false;
        Created created;
        SlicedMarkdown* conversion = nullptr;
        std::optional<RichText> converted;
    };
    void startNextCreation();
    // Runs a step of a long text in a later turn, after any input that is
    // waiting by then.
    void afterWaitingInput(void (NoteLifecycle::*step)());
    void noteConverted(const RichText& converted);
    void openCreatedNote();
    QList<Creation> m_creations;
    // A note made during a quit is saved, never given a window.
    bool m_finishingForQuit = false;
    std::vector<std::unique_ptr<NoteModel>> m_madeAtQuit;
    QList<NoteRecord> m_pending;
    qsizetype m_nextPending = 0;
    QHash<QUuid, QMetaObject::Connection> m_watchers;
    // Titles before the text edits that await checkTitles().
    QHash<QUuid, QString> m_titlesBefore;
    QTimer* m_titleCheck;
    NoteStore m_store;
    QPointer<NoteWindow> m_lastActivePanel;
    TrashStore m_trash;
};
