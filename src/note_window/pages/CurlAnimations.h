#pragma once

#include "common/Clock.h"
#include "note_window/pages/AnimatedValue.h"
#include "notes/PageAnimations.h"

#include <QObject>
#include <QSizeF>
#include <QUuid>

#include <memory>

// A page turn: the sheet curls away from the corner (forward) or down over
// the page (back) in 0.42 s; the finish, reported by the turn's id 0.46 s
// after the start, lets the owner clear the turn only if it still holds it.
class PageTurnAnimation final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageTurnAnimation)
public:
    static constexpr double kDuration = 0.42;
    static constexpr double kFinishDelay = 0.46;

    PageTurnAnimation(PageTurn turn, QSizeF size, Clock& clock, QObject* parent = nullptr);

    void start();
    const PageTurn& turn() const { return m_turn; }
    QSizeF size() const { return m_size; }
    double fold() const { return m_fold.value(m_clock.now()); }
    bool isAnimating() const { return m_fold.isAnimating(m_clock.now()); }

Q_SIGNALS:
    void finished(const QUuid& turnId);

private:
    PageTurn m_turn;
    QSizeF m_size;
    Clock& m_clock;
    AnimatedValue m_fold;
    std::unique_ptr<Clock::Timer> m_finishTimer;
};

// A whole note curling off its corner in 0.9 s, starting from the curl its
// corner already showed; the darkened underside fades out in 0.3 s. The note
// window closes the note itself; this reports no end.
class PeelOffAnimation {
public:
    static constexpr double kDuration = 0.9;
    static constexpr double kUndersideFade = 0.3;

    PeelOffAnimation(PeelOff peel, QSizeF size, Clock& clock);

    void start();
    const PeelOff& peel() const { return m_peel; }
    QSizeF size() const { return m_size; }
    double fold() const { return m_fold.value(m_clock.now()); }
    double underside() const { return m_underside.value(m_clock.now()); }
    bool isAnimating() const;

private:
    PeelOff m_peel;
    QSizeF m_size;
    Clock& m_clock;
    AnimatedValue m_fold;
    AnimatedValue m_underside { 1.0 };
};
