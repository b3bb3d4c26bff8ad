/*
 * Runs a note's peel from start to end. The start clears the expiry, then either hands the model a
 * peel animation or asks for a fade, and a clock timer ends it. The running flag stays set
 * afterwards, so later calls return at once.
 */
#include "note_window/peel/NotePeeler.h"

#include "notes/NoteModel.h"

#include <QUuid>

NotePeeler::NotePeeler(NoteModel& note, Clock& clock, QObject* parent)
    : QObject(parent), m_note(note), m_clock(clock)
{ }

NotePeeler::~NotePeeler() = default;

PeelOff NotePeeler::makePeelOff(const NoteModel& note, const std::optional<PageSnapshot>& snapshot)
{
    const bool open = !note.isLocked() || note.isUnlocked();
    PeelOff peel;
    peel.id = QUuid::createUuid();
    if (snapshot && !note.isCollapsed() && open) {
        peel.image = snapshot->image;
        peel.frame = snapshot->frame;
    }
    peel.colorIndex = note.colorIndex();
    // A closed lock withholds a custom title, but a collapsed note passes its title even when
    // locked.
    if (note.isCollapsed() || (note.hasCustomTitle() && open)) peel.title = note.displayTitle();
    peel.collapsed = note.isCollapsed();
    // An urgency of 0.5 starts the curl at 42.
    peel.startCurl = 22.0 + 40.0 * note.peelUrgency();
    return peel;
}

bool NotePeeler::wantsSnapshot(bool visible) const
{
    return visible && !m_note.peelOff() && !m_running && !m_note.isCollapsed()
        && (!m_note.isLocked() || m_note.isUnlocked());
}

void NotePeeler::peelAway(bool visible, const std::optional<PageSnapshot>& snapshot)
{
    if (m_note.peelOff() || m_running) return;
    m_running = true;
    const QString title = m_note.displayTitle();
    // With the expiry gone, PeelAway::tick() no longer answers Peel for this note.
    m_note.setExpiresAt(std::nullopt);
    m_note.setExpiryStart(std::nullopt);
    const double delay = visible ? kCloseDelay : kFadeDuration;
    if (!visible) {
        Q_EMIT fadeOutRequested(kFadeDuration);
    } else {
        m_note.setPeelOff(makePeelOff(m_note, snapshot));
        m_note.setPeelUrgency(0.0);
        Q_EMIT followShapeChanged(true);
    }
    m_closeTimer = m_clock.schedule(delay, [this, visible, title] { finish(visible, title); });
}

void NotePeeler::finish(bool visible, const QString& title)
{
    // The outline stops following before `peeled`, whose handler in the panel closes the window.
    if (visible) Q_EMIT followShapeChanged(false);
    Q_EMIT peeled(title);
}
