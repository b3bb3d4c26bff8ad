#pragma once

#include <QObject>
#include <QTimer>

class Clock;
class DesktopNotifications;
class NoteLifecycle;

// The shell's once-a-second pass over the open notes: it raises the
// urgency of timed notes, starts the peel-away of the ones that are due and
// tells the user where a peeled note went. Notes without a time are not
// touched, so the tick costs an idle note nothing.
class PeelTicker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeelTicker)
public:
    PeelTicker(NoteLifecycle& notes, Clock& clock, DesktopNotifications* notifications,
        QObject* parent = nullptr);

    // Starts the repeating 1-second timer; it runs to the end of the program.
    void start();
    bool isRunning() const { return m_timer.isActive(); }
    // One pass, in panel order, with one reading of the clock.
    void peelTick();

private:
    void notifyPeeled(const QString& title);

    NoteLifecycle& m_notes;
    Clock& m_clock;
    DesktopNotifications* m_notifications;
    QTimer m_timer;
};
