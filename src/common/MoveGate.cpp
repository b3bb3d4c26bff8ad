#include "common/MoveGate.h"

#include "common/Clock.h"

bool MoveGate::movesIgnored() const
{
    return m_until.isValid() && m_clock.now() < m_until;
}
