/*
 * Decides whether a window move counts, by comparing the time with the end of the quiet period.
 */
#include "common/MoveGate.h"

#include "common/Clock.h"

bool MoveGate::movesIgnored() const
{
    return m_until.isValid() && m_clock.now() < m_until;
}

bool MoveGate::writesFrame(bool placing, bool movingProgrammatically, const QDateTime& now,
    const QDateTime& ignoreMovesUntil, bool primaryButtonDown)
{
    if (placing) return false;
    // The end is exclusive: a move at exactly that moment is written.
    if (!movingProgrammatically && ignoreMovesUntil.isValid() && now < ignoreMovesUntil
        && !primaryButtonDown)
        return false;
    return true;
}
