#include "app/Watching.h"

#include "app/AppLog.h"

#include "app/Config.h"
#include "app/NoteFrames.h"
#include "app/NoteWindow.h"
#include "app/ScreenSource.h"
#include "app/ShellState.h"
#include "common/MoveGate.h"
#include "notes/NoteModel.h"
#include "platform/LoginItem.h"

#include <QLoggingCategory>

#include <algorithm>
#include <limits>

namespace {

bool isUnlockedLockedNote(const NoteModel& note)
{
    return note.isLocked() && note.isUnlocked();
}

// Whether the pointer's place or the time can change the window's state in
// this tick. A faded note stays faded until the pointer comes to it, which
// its enter event tells; asking the window system where the pointer is
// costs it a wake-up and a round trip, and so does the tick itself.
bool needsPointer(const NoteWindow& window, bool fadeWhenIdle)
{
    if (!window.isShown() || window.isActive()) return false;
    return window.isUnderPointer() || !window.childWindowFrames().isEmpty()
        || (fadeWhenIdle && !window.isFaded()) || isUnlockedLockedNote(window.model());
}

bool isActive(const NoteWindow& window, const std::optional<PointerState>& pointer)
{
    if (window.isActive()) return true;
    if (!pointer) return false;
    const double m = Watching::kActiveMargin;
    if (window.frame().adjusted(-m, -m, m, m).contains(pointer->position)) return true;
    for (const QRectF& child : window.childWindowFrames()) {
        if (child.contains(pointer->position)) return true;
    }
    return false;
}

} // namespace

Watching::Watching(Environment environment, ShellState& state, Config& settings,
    const ScreenSource& screens, const PointerSource& pointer, MoveGate& moves)
    : m_env(std::move(environment)),
      m_state(state),
      m_settings(settings),
      m_screens(screens),
      m_pointer(pointer),
      m_moves(moves)
{
    m_state.hideFromCapture = m_settings.boolValue(Config::Key::HideFromCapture);
    m_state.fadeWhenIdle = m_settings.boolValue(Config::Key::FadeWhenIdle);
    m_state.frontDesktopId = m_env.frontDesktopId;
    m_state.opensAtLogin = m_env.loginItem && m_env.loginItem->isEnabled();
}

Watching::~Watching() = default;

void Watching::watch(NoteWindow* window)
{
    m_windows.append(window);
    // Both end with the window.
    connect(&window->events(), &NoteWindowEvents::idleStateChanged, this, &Watching::wake);
    const NoteModel* note = &window->model();
    connect(note, &NoteModel::aboutToChange, this, [this, note] {
        // Typing changes nothing the tick reads; locking and unlocking do.
        if (!note->isAnnouncingContent()) wake();
    });
    wake();
}

void Watching::forget(NoteWindow* window)
{
    m_windows.removeAll(window);
    m_activeAtTick.removeAll(window);
    m_state.lastActive.remove(window->model().id());
}

Clock& Watching::clock() const
{
    return m_env.clock ? *m_env.clock : Clock::system();
}

void Watching::startFadeTimer()
{
    m_watchingIdle = true;
    if (!m_fadeTimer) bookTick();
}

void Watching::bookTick()
{
    // Each tick books the next while it is needed; the timer belongs to
    // this object, so a tick never runs once it is gone.
    m_fadeTimer = clock().schedule(kTickSeconds, [this] {
        // Kept until the next tick: it is still delivering this one.
        m_spentFadeTimer = std::move(m_fadeTimer);
        idleTick();
        if (!m_fadeTimer && canChange()) bookTick();
    });
}

bool Watching::canChange() const
{
    const bool fade = m_state.fadeWhenIdle;
    return std::any_of(m_windows.cbegin(), m_windows.cend(),
        [fade](const NoteWindow* window) { return needsPointer(*window, fade); });
}

void Watching::wake()
{
    if (!m_watchingIdle || m_inTick || m_fadeTimer) return;
    // No tick ran since: the windows active then were active until now.
    const QDateTime now = clock().now();
    for (const NoteWindow* window : std::as_const(m_activeAtTick))
        m_state.lastActive.insert(window->model().id(), now);
    bookTick();
}

void Watching::idleTick()
{
    m_inTick = true;
    // Copied: re-locking may close a dialog, never a window, but stay safe.
    const QList<NoteWindow*> panels = m_windows;
    // Not asked unless a window's state turns on it.
    const std::optional<PointerState> m = canChange() ? m_pointer.pointer() : std::nullopt;
    const QDateTime now = clock().now();
    m_activeAtTick.clear();
    for (NoteWindow* window : panels) {
        if (!window->isShown()) continue;
        NoteModel& note = window->model();
        const QUuid id = note.id();
        if (isActive(*window, m)) {
            m_activeAtTick.append(window);
            m_state.lastActive.insert(id, now);
            if (window->isFaded()) window->setFaded(false);
            continue;
        }
        const auto last = m_state.lastActive.constFind(id);
        // Never active: idle since the distant past.
        const double idle = last == m_state.lastActive.cend()
            ? std::numeric_limits<double>::infinity()
            : double(last->msecsTo(now)) / 1000.0;
        if (m_state.fadeWhenIdle && idle > kFadeAfterSeconds && !window->isFaded())
            window->setFaded(true);
        if (idle > kRelockAfterSeconds && isUnlockedLockedNote(note)) relock(window);
    }
    m_inTick = false;
}

void Watching::relock(NoteWindow* window)
{
    window->relock();
}

void Watching::relockUnlockedNotes()
{
    const QList<NoteWindow*> panels = m_windows;
    for (NoteWindow* window : panels) {
        if (isUnlockedLockedNote(window->model())) relock(window);
    }
}

void Watching::ignoreSystemMoves()
{
    m_moves.ignoreMovesUntil(clock().now().addMSecs(qint64(kIgnoreMovesSeconds * 1000)));
}

void Watching::observeDisplayChanges()
{
    // Window managers that place windows themselves (XWayland's on sway and
    // weston ignore the position asked for) move the notes as they appear.
    ignoreSystemMoves();
    displayConfigurationChanged();
}

void Watching::displayConfigurationChanged()
{
    // The system's own re-arrangement of windows is not a move to save.
    ignoreSystemMoves();
    const int k = ++m_displayChangeCount;
    // A burst of changes gives one re-placement, after the last of them.
    m_replaceTimer = clock().schedule(kReplaceDelaySeconds, [this, k] {
        if (m_displayChangeCount == k) restoreFramesAfterDisplayChange();
    });
}

void Watching::restoreFramesAfterDisplayChange()
{
    const QList<NoteWindow*> panels = m_windows;
    for (NoteWindow* window : panels) {
        // A window under a held button may be being dragged.
        if (m_pointer.leftButtonDown()) continue;
        window->placeFrame(NoteFrames::placedFrame(window->model().frame(), m_screens.screens()));
    }
    Q_EMIT framesRestoredAfterDisplayChange();
}

void Watching::setFrontApp(const std::optional<QString>& applicationID)
{
    if (!applicationID || applicationID->isEmpty() || *applicationID == m_env.ownApplicationID)
        return;
    m_state.frontDesktopId = applicationID;
    updateLinkedAppVisibility();
}

void Watching::updateLinkedAppVisibility()
{
    if (m_state.notesHidden) return;
    const QList<NoteWindow*> panels = m_windows;
    for (NoteWindow* window : panels) {
        const auto& linked = window->model().linkedApp();
        if (!linked) continue;
        if (m_state.frontDesktopId && *m_state.frontDesktopId == linked->desktopId) {
            if (!window->isShown()) window->showInactive();
        } else if (window->isShown()) {
            window->dismissColorFan();
            window->hideWindow();
        }
    }
}

void Watching::toggleNotesHidden()
{
    if (m_state.notesHidden)
        showAllNotes();
    else
        hideAllNotes();
}

void Watching::hideAllNotes()
{
    relockUnlockedNotes();
    const QList<NoteWindow*> panels = m_windows;
    for (NoteWindow* window : panels) {
        window->dismissColorFan();
        window->hideWindow();
    }
    Q_EMIT allNotesHidden();
    m_state.notesHidden = true;
    Q_EMIT changed();
}

void Watching::showAllNotes()
{
    const QList<NoteWindow*> panels = m_windows;
    for (NoteWindow* window : panels) {
        if (m_state.shows(window->model().linkedApp())) window->showInactive();
    }
    Q_EMIT allNotesShown();
    m_state.notesHidden = false;
    Q_EMIT changed();
}

void Watching::setAllNotesOnTop(bool onTop)
{
    if (m_state.notesHidden) showAllNotes();
    const QList<NoteWindow*> panels = m_windows;
    for (NoteWindow* window : panels) {
        // The window follows its note's level; the note's change is saved.
        window->model().setPinned(onTop);
        window->showInactive();
    }
}

void Watching::setHideFromCapture(bool hide)
{
    m_state.hideFromCapture = hide;
    applyHideFromCapture();
}

void Watching::applyHideFromCapture()
{
    const bool hide = m_state.hideFromCapture;
    m_settings.setBool(Config::Key::HideFromCapture, hide);
    const QList<NoteWindow*> panels = m_windows;
    for (NoteWindow* window : panels)
        window->applyHideAllFromCapture(hide);
    Q_EMIT changed();
}

void Watching::setFadeWhenIdle(bool fade)
{
    m_state.fadeWhenIdle = fade;
    m_settings.setBool(Config::Key::FadeWhenIdle, fade);
    if (!fade) {
        const QList<NoteWindow*> panels = m_windows;
        for (NoteWindow* window : panels) {
            if (window->isFaded()) window->setFaded(false);
        }
    } else {
        wake();
    }
    Q_EMIT changed();
}

void Watching::setOpensAtLogin(bool open)
{
    if (!m_env.loginItem) return;
    QString error;
    if (!m_env.loginItem->setEnabled(open, &error))
        qCWarning(lcWatching).noquote() << "Skylatch: could not change login item: " + error;
    // The check mark shows what is true now, whatever was asked.
    m_state.opensAtLogin = m_env.loginItem->isEnabled();
    Q_EMIT changed();
}

void Watching::loginItemSwitched(bool opens)
{
    if (opens == m_state.opensAtLogin) return;
    m_state.opensAtLogin = opens;
    Q_EMIT changed();
}
