#include "app/tray/FormatTarget.h"

#include "app/NoteWindow.h"
#include "notes/NoteModel.h"

NoteWindow* formatTarget(const QList<NoteWindow*>& panels, NoteWindow* lastActive)
{
    // A closed window leaves `panels` at once but is released later.
    if (lastActive && panels.contains(lastActive)) return lastActive;
    return panels.isEmpty() ? nullptr : panels.last();
}

bool acceptsFormatting(const NoteWindow& window)
{
    const NoteModel& note = window.model();
    return !note.isLocked() || note.isUnlocked();
}
