#pragma once

#include "common/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class DesktopNotifications;
class NoteLifecycle;

// The shell's pass over the open notes with a peel-away time: it raises
// their urgency, starts the peel-away of the ones that are due and tells the
// user where a peeled note went. A pass is booked for the next moment one
// of these is due, and none while no note has a time, so idle notes cost
// no wake-ups.
class PeelTicker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeelTicker)
public:
    // The longest wait booked at once: the timer runs on a clock that stands
    // still while the machine sleeps, and the wall clock may be set.
    static constexpr double kLongestWaitSeconds = 60;

    PeelTicker(NoteLifecycle& notes, Clock& clock, DesktopNotifications* notifications,
        QObject* parent = nullptr);

    // Books passes from now on; a change of the notes books anew.
    void start();
    bool isRunning() const { return m_timer != nullptr; }
    // When the booked pass runs; none while nothing is booked.
    std::optional<QDateTime> nextPass() const { return m_nextPass; }
    // One pass, in panel order, with one reading of the clock; then books
    // the next.
    void peelTick();

private:
    void book();
    void notifyPeeled(const QString& title);

    NoteLifecycle& m_notes;
    Clock& m_clock;
    DesktopNotifications* m_notifications;
    std::unique_ptr<Clock::Timer> m_timer;
    // The timer that fired, kept while it delivers its pass.
    std::unique_ptr<Clock::Timer> m_spentTimer;
    std::optional<QDateTime> m_nextPass;
    // A burst of changes books once, after the changes are written.
    QTimer m_bookSoon;
    bool m_started = false;
    bool m_inPass = false;
};
