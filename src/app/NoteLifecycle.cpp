#include "app/NoteLifecycle.h"

#include "app/EmptyTrashConfirmation.h"
#include "app/LaunchSlice.h"
#include "app/NoteFrames.h"
#include "app/ScreenSource.h"
#include "app/ShellState.h"
#include "common/Clock.h"
#include "common/Style.h"
#include "editor/SlicedMarkdown.h"
#include "notes/NoteModel.h"
#include "richtext/NoteText.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

// What a creation starts a note with; every field not given is the note's
// own default (one page, standard style, not private, locked or linked).
struct NewNote {
    RichText content {};
    QRectF frame {};
    int colorIndex = 0;
    QString customTitle {};
    bool isCollapsed = false;
    std::optional<double> expandedHeight {};
    bool isPinned = true;
};

// Every creation makes a new note with a new random id.
std::unique_ptr<NoteModel> makeNote(const NewNote& note)
{
    return std::make_unique<NoteModel>(QUuid::createUuid(), note.content, note.colorIndex,
        note.customTitle, note.frame, note.isCollapsed, note.expandedHeight, note.isPinned);
}

Clock& clockOf(const NoteLifecycle::Environment& env)
{
    return env.clock ? *env.clock : Clock::system();
}

} // namespace

NoteLifecycle::NoteLifecycle(Environment environment, const ShellState& state,
    const ScreenSource& screens, NoteMenuShell& menu, const MoveGate& moves)
    : m_env(std::move(environment)),
      m_state(state),
      m_screens(screens),
      m_menu(menu),
      m_moves(moves),
      m_titleCheck(new QTimer(this)),
      m_store(m_env.dataFolder, clockOf(m_env)),
      m_trash(m_env.dataFolder, clockOf(m_env))
{
    m_titleCheck->setSingleShot(true);
    m_titleCheck->setInterval(0);
    connect(m_titleCheck, &QTimer::timeout, this, &NoteLifecycle::checkTitles);
}

// The note store goes with its owner and takes its pending save along, so a
// save never runs without the notes it should write.
NoteLifecycle::~NoteLifecycle() = default;

Clock& NoteLifecycle::clock() const
{
    return clockOf(m_env);
}

ScreenGeometry NoteLifecycle::screens() const
{
    return m_screens.screens();
}

void NoteLifecycle::showHiddenNotes()
{
    if (m_state.notesHidden) Q_EMIT hiddenNotesNeeded();
}

void NoteLifecycle::newNote()
{
    showHiddenNotes();
    const QRectF frame
        = NoteFrames::newNoteFrame(screens().mainVisibleFrame(), int(m_panels.size()));
    openPanel(makeNote({ .content = NoteModel::emptyPage(), .frame = frame }), true);
    scheduleSave();
}

QString NoteLifecycle::welcomeText()
{
    return QStringList {
        tr("○ Press Ctrl+Alt+N for a new note, from any app"),
        tr("○ Hover the colour dot to change colour"),
        tr("○ Click A for fonts and sharing"),
        tr("○ Click my curled corner (bottom right) to turn the page"),
        tr("○ Drag me anywhere — I float over fullscreen apps"),
        tr("● Click a circle to tick an item off"),
    }
        .join(u'\n');
}

void NoteLifecycle::createWelcomeNote()
{
    TextAttributes plain;
    plain.font = defaultNoteFont();
    plain.foreground = inkColor();
    const RichText content
        = normalizeNoteText(RichText(welcomeText(), plain), NoteFontStyle::Standard);
    const QRectF frame
        = NoteFrames::welcomeNoteFrame(screens().mainVisibleFrame(), int(m_panels.size()));
    auto model = makeNote(
        { .content = content, .frame = frame, .customTitle = tr("Welcome to Skylatch") });
    model->addPage(tr("# Page 2\nEvery note is a pad. Add as many pages as you like.\n\n"
                      "Drag the corner out and I'll tear off into a note of my own."));
    openPanel(std::move(model), false);
    scheduleSave();
}

namespace {

// A text this long is converted, and its note opened, each in an event-loop
// turn of its own: one paragraph of it is converted and laid out whole, so
// each step can take long, and a quit or a paint must be able to come
// between two of them.
bool isLongText(const QString& text)
{
    return text.size() > SlicedMarkdown::kAtOnceLength;
}

} // namespace

bool NoteLifecycle::createNote(const QString& text, bool activate, Created created)
{
    showHiddenNotes();
    m_creations.append({ text, activate, std::move(created), nullptr, std::nullopt });
    if (m_creations.size() > 1) return true;
    // A short text's note opens before the call returns.
    if (isLongText(text))
        afterWaitingInput(&NoteLifecycle::startNextCreation);
    else
        startNextCreation();
    return true;
}

void NoteLifecycle::afterWaitingInput(void (NoteLifecycle::*step)())
{
    // Qt sends the events posted in a turn before it reads the input that
    // came during that turn; posting twice lets that input (a quit among
    // it) be taken before the step.
    QTimer::singleShot(0, this, [this, step] { QTimer::singleShot(0, this, step); });
}

void NoteLifecycle::startNextCreation()
{
    if (m_creations.isEmpty()) return;
    Creation& next = m_creations.first();
    if (next.conversion || next.converted) return;
    next.conversion = new SlicedMarkdown(next.text, NoteFontStyle::Standard, this);
    connect(next.conversion, &SlicedMarkdown::finished, this, &NoteLifecycle::noteConverted);
    next.conversion->start();
}

void NoteLifecycle::noteConverted(const RichText& converted)
{
    Creation& done = m_creations.first();
    done.converted = converted;
    if (m_finishingForQuit || !isLongText(done.text))
        openCreatedNote();
    else
        afterWaitingInput(&NoteLifecycle::openCreatedNote);
}

void NoteLifecycle::openCreatedNote()
{
    // Gone when a quit made it first.
    if (m_creations.isEmpty() || !m_creations.first().converted) return;
    Creation done = m_creations.takeFirst();
    done.conversion->deleteLater();
    const QRectF frame
        = NoteFrames::textNoteFrame(screens().mainVisibleFrame(), int(m_panels.size()), done.text);
    auto note = makeNote({ .content = *done.converted, .frame = frame });
    // A note made during a quit is only saved: a window would have its
    // editor take in the whole text, which a quit must not wait for.
    if (m_finishingForQuit)
        m_madeAtQuit.push_back(std::move(note));
    else
        openPanel(std::move(note), done.activate);
    scheduleSave();
    if (done.created) done.created(true);
    // The next text starts in a turn of its own, so a quit or a paint can
    // come between two long conversions.
    if (!m_creations.isEmpty()) afterWaitingInput(&NoteLifecycle::startNextCreation);
}

void NoteLifecycle::finishCreatingNotes()
{
    // The first text is under way, whether its conversion has begun or is
    // done and its note not yet open; its note is made now.
    QList<Creation> waiting;
    if (!m_creations.isEmpty()) {
        waiting = m_creations.mid(1);
        m_creations.resize(1);
        m_finishingForQuit = true;
        // Each step makes the note once it is converted.
        startNextCreation();
        if (!m_creations.isEmpty() && !m_creations.first().converted)
            m_creations.first().conversion->finish();
        openCreatedNote();
        m_finishingForQuit = false;
    }
    m_creations.clear();
    for (const Creation& dropped : std::as_const(waiting))
        if (dropped.created) dropped.created(false);
}

void NoteLifecycle::tearOffPage(const RichText& page, NoteWindow* source)
{
    showHiddenNotes();
    const NoteModel& from = source->model();
    const QRectF sourceFrame = source->frame();
    const ScreenGeometry screens = this->screens();
    const QRectF visible
        = screens.visibleFrameOfScreenFor(sourceFrame).value_or(screens.mainVisibleFrame());
    auto model = makeNote({ .content = page,
        .frame = NoteFrames::tearOffFrame(sourceFrame, visible),
        .colorIndex = from.colorIndex(),
        .isPinned = from.isPinned() });
    model->setFontStyle(from.fontStyle());
    model->setLinkedApp(from.linkedApp());
    openPanel(std::move(model), false);
    scheduleSave();
}

void NoteLifecycle::duplicateNote(NoteWindow* source)
{
    showHiddenNotes();
    const NoteModel& from = source->model();
    const QRectF sourceFrame = source->frame();
    const ScreenGeometry screens = this->screens();
    std::optional<QRectF> visible = screens.visibleFrameOfScreenFor(sourceFrame);
    if (!visible && screens.mainScreen()) visible = screens.mainScreen()->visibleFrame;
    auto model = makeNote({ .content = from.content(),
        .frame = NoteFrames::duplicateFrame(sourceFrame, visible),
        .colorIndex = from.colorIndex(),
        .customTitle = from.customTitle(),
        .isCollapsed = from.isCollapsed(),
        .expandedHeight = from.expandedHeight(),
        .isPinned = from.isPinned() });
    model->setPages(from.pagesWithCurrent(), from.pageColorsWithCurrent(), from.pageIndex());
    model->setFontStyle(from.fontStyle());
    model->setLinkedApp(from.linkedApp());
    openPanel(std::move(model), true);
    scheduleSave();
}

QRectF NoteLifecycle::onScreenFrame(const QRectF& frame) const
{
    // Shown whole on its screen, its strip and dots within reach.
    return NoteFrames::placedFrame(frame, screens());
}

void NoteLifecycle::openRecord(const NoteRecord& record, bool activate)
{
    openPanel(std::make_unique<NoteModel>(record, clock()), activate);
}

void NoteLifecycle::openRecordsInBatches(const QList<NoteRecord>& records)
{
    m_pending = records;
    m_nextPending = 0;
    openNextBatch();
}

void NoteLifecycle::openNextBatch()
{
    if (m_state.isTerminating) return;
    const LaunchSlice slice;
    QElapsedTimer elapsed;
    elapsed.start();
    for (qsizetype opened = 0; isOpeningRecords() && slice.continues(opened, elapsed.elapsed());
         ++opened) {
        openRecord(m_pending.at(m_nextPending), false);
        ++m_nextPending;
    }
    if (isOpeningRecords()) {
        QTimer::singleShot(0, this, &NoteLifecycle::openNextBatch);
        return;
    }
    m_pending.clear();
    m_nextPending = 0;
    Q_EMIT recordsOpened();
}

void NoteLifecycle::openPanel(std::unique_ptr<NoteModel> model, bool activate)
{
    const QRectF rect = onScreenFrame(model->frame());
    const QUuid id = model->id();
    NoteModel* note = model.get();
    NoteWindow* window = m_env.makeWindow(std::move(model), rect, m_menu, m_moves, this);
    // The window, a child of this object, owns what it tells: either end
    // going takes these connections along.
    const NoteWindowEvents* events = &window->events();
    connect(events, &NoteWindowEvents::frameChangedByUser, this, &NoteLifecycle::scheduleSave);
    connect(
        events, &NoteWindowEvents::activated, this, [this, window] { m_lastActivePanel = window; });
    connect(events, &NoteWindowEvents::duplicateRequested, this,
        [this, window] { duplicateNote(window); });
    connect(events, &NoteWindowEvents::closed, this, [this, window] { panelClosed(window); });
    connect(events, &NoteWindowEvents::peeledAway, this, &NoteLifecycle::notePeeledAway);
    connect(events, &NoteWindowEvents::pageTornOff, this,
        [this, window](const RichText& page) { tearOffPage(page, window); });
    window->applyHideAllFromCapture(m_state.hideFromCapture);
    m_panels.append(window);
    Q_EMIT windowOpened(window);
    m_watchers.insert(id, connect(note, &NoteModel::aboutToChange, this, [this, note] {
        scheduleSave();
        if (note->isAnnouncingContent())
            watchTitle(*note);
        else
            Q_EMIT changed();
    }));
    // A launch still opening notes when all were hidden keeps the rest
    // hidden with them; a window never shown makes no native window.
    if (activate) {
        window->showActive();
    } else if (!m_state.notesHidden && m_state.shows(note->linkedApp())) {
        window->showInactive();
    }
    Q_EMIT changed();
}

void NoteLifecycle::panelClosed(NoteWindow* window)
{
    if (m_state.isTerminating) return;
    const NoteModel& note = window->model();
    if (!note.isEmpty()) m_trash.add(note.record());
    m_panels.removeAll(window);
    const QUuid id = note.id();
    disconnect(m_watchers.take(id));
    Q_EMIT windowClosed(window);
    // The window is inside its own close; it goes once that has returned.
    window->deleteLater();
    Q_EMIT changed();
    scheduleSave();
}

void NoteLifecycle::restoreFromTrash(const QUuid& id)
{
    const std::optional<NoteRecord> record = m_trash.restore(id);
    if (!record) return;
    showHiddenNotes();
    openRecord(*record, true);
    scheduleSave();
    Q_EMIT changed();
}

QString NoteLifecycle::emptyTrashMessage(int count)
{
    if (count == 1) return tr("Permanently delete 1 note?");
    return tr("Permanently delete %1 notes?").arg(count);
}

void NoteLifecycle::emptyTrash()
{
    const int count = int(m_trash.items().size());
    if (count == 0) return;
    if (!m_env.confirmEmptyTrash || !m_env.confirmEmptyTrash->confirmEmptyTrash(count)) return;
    m_trash.empty();
    Q_EMIT changed();
}

NoteWindow* NoteLifecycle::window(const QUuid& id) const
{
    for (NoteWindow* w : m_panels) {
        if (w->model().id() == id) return w;
    }
    return nullptr;
}

void NoteLifecycle::focusNote(const QUuid& id)
{
    NoteWindow* w = window(id);
    if (!w) return;
    showHiddenNotes();
    w->showActive();
}

QList<NoteSnapshot> NoteLifecycle::noteSnapshots() const
{
    QList<NoteSnapshot> notes;
    notes.reserve(m_panels.size() + m_pending.size() - m_nextPending);
    for (const NoteWindow* w : m_panels)
        notes.append(w->model().snapshot());
    for (const auto& note : m_madeAtQuit)
        notes.append(note->snapshot());
    // Read at launch and not yet open: kept as they were.
    for (qsizetype i = m_nextPending; i < m_pending.size(); ++i)
        notes.append(NoteSnapshot(m_pending.at(i)));
    return notes;
}

QList<NoteRecord> NoteLifecycle::noteRecords() const
{
    const QList<NoteSnapshot> notes = noteSnapshots();
    QList<NoteRecord> records;
    records.reserve(notes.size());
    for (const NoteSnapshot& note : notes)
        records.append(note.record());
    return records;
}

QString NoteLifecycle::shownTitle(const NoteModel& note)
{
    return summaryTitle(
        note.customTitle(), note.isLocked() && !note.isUnlocked(), note.automaticTitle());
}

QList<NoteSummary> NoteLifecycle::noteSummaries() const
{
    QList<NoteSummary> summaries;
    for (const NoteWindow* w : m_panels)
        summaries.append({ w->model().id(), shownTitle(w->model()) });
    return summaries;
}

void NoteLifecycle::watchTitle(const NoteModel& note)
{
    // Of a note's text the shell shows only the title; typing tells it
    // nothing else, and the check runs once the text is written.
    if (!m_titlesBefore.contains(note.id())) m_titlesBefore.insert(note.id(), shownTitle(note));
    m_titleCheck->start();
}

void NoteLifecycle::checkTitles()
{
    bool titleChanged = false;
    for (auto it = m_titlesBefore.cbegin(); it != m_titlesBefore.cend(); ++it) {
        const NoteWindow* w = window(it.key());
        titleChanged = titleChanged || (w && shownTitle(w->model()) != it.value());
    }
    m_titlesBefore.clear();
    if (titleChanged) Q_EMIT changed();
}

void NoteLifecycle::scheduleSave()
{
    QPointer<NoteLifecycle> self(this);
    m_store.scheduleSave([self] { return self ? self->noteSnapshots() : QList<NoteSnapshot>(); });
}
