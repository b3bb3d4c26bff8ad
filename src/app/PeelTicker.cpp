#include "app/PeelTicker.h"

#include "app/NoteLifecycle.h"
#include "common/Clock.h"
#include "note_window/peel/PeelAway.h"
#include "notes/NoteModel.h"
#include "platform/DesktopNotifications.h"

PeelTicker::PeelTicker(
    NoteLifecycle& notes, Clock& clock, DesktopNotifications* notifications, QObject* parent)
    : QObject(parent), m_notes(notes), m_clock(clock), m_notifications(notifications)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &PeelTicker::peelTick);
    connect(&m_notes, &NoteLifecycle::notePeeledAway, this, &PeelTicker::notifyPeeled);
}

void PeelTicker::start()
{
    m_timer.start();
}

void PeelTicker::peelTick()
{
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
}

void PeelTicker::notifyPeeled(const QString& title)
{
    if (m_notifications)
        m_notifications->notify(PeelAway::peeledSummary(), PeelAway::peeledBody(title));
}
