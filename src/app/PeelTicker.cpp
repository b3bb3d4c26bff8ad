/*
 * Keeps at most one timer booked for the earliest moment an open note needs attention. The timer
 * runs peelTick(), which acts on each note and then calls book() for the next one. A change of the
 * notes also leads to book(), by way of a zero-length timer.
 */
#include "app/PeelTicker.h"

#include "app/NoteLifecycle.h"
#include "note_window/peel/PeelAway.h"
#include "notes/NoteModel.h"
#include "platform/DesktopNotifications.h"

#include <algorithm>

PeelTicker::PeelTicker(
    NoteLifecycle& notes, Clock& clock, DesktopNotifications* notifications, QObject* parent)
    : QObject(parent), m_notes(notes), m_clock(clock), m_notifications(notifications)
{
    m_bookSoon.setSingleShot(true);
    m_bookSoon.setInterval(0);
    connect(&m_bookSoon, &QTimer::timeout, this, &PeelTicker::book);
    // Told before a note's field is written: the booking reads it later.
    connect(&m_notes, &NoteLifecycle::changed, this, [this] {
        // Writing the urgency during a pass may report a change; it needs no booking of its own,
        // since peelTick() books when it ends.
        if (m_started && !m_inPass) m_bookSoon.start();
    });
    connect(&m_notes, &NoteLifecycle::notePeeledAway, this, &PeelTicker::notifyPeeled);
}

void PeelTicker::start()
{
    m_started = true;
    book();
}

void PeelTicker::peelTick()
{
    m_inPass = true;
    const QDateTime now = m_clock.now();
    // A peel closes its window later, never inside this pass; the copy
    // keeps the pass safe all the same.
    const QList<NoteWindow*> panels = m_notes.panels();
    for (NoteWindow* window : panels) {
        NoteModel& note = window->model();
        const PeelAway::TickDecision decision = PeelAway::tick(note, now);
        switch (decision.step) {
        case PeelAway::TickStep::Nothing: break;
        case PeelAway::TickStep::ResetUrgency: note.setPeelUrgency(0.0); break;
        case PeelAway::TickStep::WriteUrgency: note.setPeelUrgency(decision.urgency); break;
        case PeelAway::TickStep::Peel: window->peelAway(); break;
        }
    }
    m_inPass = false;
    book();
}

void PeelTicker::book()
{
    // This booking reads the current state, so one still waiting is dropped.
    m_bookSoon.stop();
    if (!m_started) return;
    const QDateTime now = m_clock.now();
    std::optional<QDateTime> next;
    for (const NoteWindow* window : m_notes.panels()) {
        const std::optional<QDateTime> due = PeelAway::nextTick(window->model(), now);
        if (due && (!next || *due < *next)) next = due;
    }
    if (m_timer) m_timer->cancel();
    // The callback of this timer may be what is running now, so it is not destroyed here but at a
    // later booking.
    m_spentTimer = std::move(m_timer);
    if (!next) {
        m_nextPass.reset();
        return;
    }
    // A note due in five minutes gives 300000 ms, cut to 60000: that pass finds what is due then
    // and books again. An overdue one gives a negative number, raised to 0.
    const qint64 wait
        = std::clamp(now.msecsTo(*next), qint64(0), qint64(kLongestWaitSeconds * 1000));
    m_nextPass = now.addMSecs(wait);
    m_timer = m_clock.schedule(double(wait) / 1000.0, [this] { peelTick(); });
}

void PeelTicker::notifyPeeled(const QString& title)
{
    if (m_notifications)
        m_notifications->notify(PeelAway::peeledSummary(), PeelAway::peeledBody(title));
}
