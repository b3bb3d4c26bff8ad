#pragma once

#include "common/Clock.h"
#include "note_window/pages/PageOperations.h"
#include "notes/PageAnimations.h"

#include <QObject>
#include <QString>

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

    NotePeeler(NoteModel& note, Clock& clock, QObject* parent = nullptr);
    ~NotePeeler() override;
    NotePeeler(const NotePeeler&) = delete;
    NotePeeler& operator=(const NotePeeler&) = delete;

    // Whether peelAway() would use a picture of the page: only a visible,
    // open, expanded note curls its text off, and only once.
    bool wantsSnapshot(bool visible) const;
    // `visible`: whether the window is on screen; `snapshot`: the page as
    // shown, where wantsSnapshot() asked for it.
    void peelAway(bool visible, const std::optional<PageSnapshot>& snapshot = std::nullopt);
    bool isRunning() const { return m_running; }

    // The animation's values, taken before the urgency is reset.
    static PeelOff makePeelOff(const NoteModel& note, const std::optional<PageSnapshot>& snapshot);

Q_SIGNALS:
    // While on, the window's outline follows the peeling sheet (every 1/30 s).
    void followShapeChanged(bool on);
    // The hidden window's opacity goes to 0 over `seconds`.
    void fadeOutRequested(double seconds);
    // The peel is over: the note closes (its removal is confirmed) and is
    // announced by `title`, taken when the peel began.
    void peeled(const QString& title);

private:
    void finish(bool visible, const QString& title);

    NoteModel& m_note;
    Clock& m_clock;
    std::unique_ptr<Clock::Timer> m_closeTimer;
    bool m_running = false;
};
