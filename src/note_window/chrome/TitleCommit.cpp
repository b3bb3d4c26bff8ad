#include "note_window/chrome/TitleCommit.h"

#include "notes/NoteModel.h"

bool commitTitle(NoteModel& model, bool submitted)
{
    if (!model.isEditingTitle()) return false;
    model.setCustomTitle(model.customTitle().trimmed());
    model.setEditingTitle(false);
    return submitted;
}
