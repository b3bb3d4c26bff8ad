#pragma once

#include "common/Clock.h"
#include "note_window/pages/PageOperations.h"
#include "notes/PageAnimations.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class NoteModel;

// Takes a note off the screen when its peel-away time has come: a visible
// note curls off (0.9 s) and closes 0.95 s after the start, a hidden one
// fades out in 0.4 s and closes; either way `peeled` tells the window to
// close without asking and announce the peel.
class NotePeeler final : public QObject {
    Q_OBJECT
public:
    static constexpr double kCloseDelay = 0.95;
    static constexpr double kFadeDuration = 0.4;

    // What the note's window does for the peel; it owns the peeler, so the
    // calls never outlive it.
    struct Host {
        std::function<bool()> isVisible;
        std::function<std::optional<PageSnapshot>()> snapshotPage;
        // While on, the window's outline follows the peeling sheet (every
        // 1/30 s).
        std::function<void(bool on)> followShape;
        // Starts taking the window's opacity to 0 over `seconds`.
        std::function<void(double seconds)> fadeOut;
    };

    NotePeeler(NoteModel& note, Clock& clock, Host host, QObject* parent = nullptr);
    ~NotePeeler() override;
    NotePeeler(const NotePeeler&) = delete;
    NotePeeler& operator=(const NotePeeler&) = delete;

    void peelAway();
    bool isRunning() const { return m_running; }

    // The animation's values, taken before the urgency is reset.
    static PeelOff makePeelOff(const NoteModel& note, const std::optional<PageSnapshot>& snapshot);

Q_SIGNALS:
    // The peel is over: the note closes (its removal is confirmed) and is
    // announced by `title`, taken when the peel began.
    void peeled(const QString& title);

private:
    void finish(bool visible, const QString& title);

    NoteModel& m_note;
    Clock& m_clock;
    Host m_host;
    std::unique_ptr<Clock::Timer> m_closeTimer;
    bool m_running = false;
};
