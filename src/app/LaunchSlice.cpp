/*
 * Ends a turn at whichever limit is reached first, count or time.
 */
#include "app/LaunchSlice.h"

bool LaunchSlice::continues(qsizetype opened, qint64 elapsedMs) const
{
    if (opened < 1) return true;
    return opened < maxNotes && elapsedMs < budgetMs;
}
