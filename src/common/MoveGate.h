#pragma once

#include <QDateTime>

class Clock;

// While displays settle, the window system moves our windows on its own:
// such moves are not the user's and leave saved frames alone. The shell
// opens the gate's quiet time; every floating window asks it.
class MoveGate {
public:
    explicit MoveGate(const Clock& clock) : m_clock(clock) { }

    void ignoreMovesUntil(const QDateTime& until) { m_until = until; }
    // True until the time last given has passed.
    bool movesIgnored() const;
    // The end of the quiet time; invalid when none was ever given.
    const QDateTime& ignoredUntil() const { return m_until; }

    // Whether a move or resize notification writes the window frame into
    // its note. Only a user drag or our own re-placement counts while
    // display changes settle; the initial placement never counts.
    static bool writesFrame(bool placing, bool movingProgrammatically, const QDateTime& now,
        const QDateTime& ignoreMovesUntil, bool primaryButtonDown);

private:
    const Clock& m_clock;
    QDateTime m_until;
};
