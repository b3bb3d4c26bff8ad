#include "note_window/peel/NotePeeler.h"

#include "notes/NoteModel.h"

#include <QUuid>

NotePeeler::NotePeeler(NoteModel& note, Clock& clock, Host host, QObject* parent)
    : QObject(parent), m_note(note), m_clock(clock), m_host(std::move(host))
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
    if (note.isCollapsed() || (note.hasCustomTitle() && open)) peel.title = note.displayTitle();
    peel.collapsed = note.isCollapsed();
    peel.startCurl = 22.0 + 40.0 * note.peelUrgency();
    return peel;
}

void NotePeeler::peelAway()
{
    if (m_note.peelOff() || m_running) return;
    m_running = true;
    const QString title = m_note.displayTitle();
    m_note.setExpiresAt(std::nullopt);
    m_note.setExpiryStart(std::nullopt);
    const bool visible = m_host.isVisible && m_host.isVisible();
    const double delay = visible ? kCloseDelay : kFadeDuration;
    if (!visible) {
        if (m_host.fadeOut) m_host.fadeOut(kFadeDuration);
    } else {
        const bool needsSnapshot
            = !m_note.isCollapsed() && (!m_note.isLocked() || m_note.isUnlocked());
        std::optional<PageSnapshot> snapshot;
        if (needsSnapshot && m_host.snapshotPage) snapshot = m_host.snapshotPage();
        m_note.setPeelOff(makePeelOff(m_note, snapshot));
        m_note.setPeelUrgency(0.0);
        if (m_host.followShape) m_host.followShape(true);
    }
    m_closeTimer = m_clock.schedule(delay, [this, visible, title] { finish(visible, title); });
}

void NotePeeler::finish(bool visible, const QString& title)
{
    if (visible && m_host.followShape) m_host.followShape(false);
    Q_EMIT peeled(title);
}
