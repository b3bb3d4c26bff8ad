#include "note_window/NoteViewState.h"

#include "common/NotePalette.h"
#include "notes/NoteModel.h"

NoteViewFlags noteViewFlags(
    const NoteModel& model, QSizeF size, QSizeF cornerInset, bool pointerInside)
{
    NoteViewFlags flags;
    flags.size = size;
    flags.cornerInset = cornerInset;
    flags.pageCount = static_cast<int>(model.pages().size());
    flags.isCollapsed = model.isCollapsed();
    flags.isLocked = model.isLocked();
    flags.isUnlocked = model.isUnlocked();
    flags.hasTitleLine = model.hasCustomTitle() || model.isEditingTitle();
    flags.isTimed = model.expiresAt().has_value();
    flags.hasLinkedApp = model.linkedApp().has_value();
    flags.isHiddenFromCapture = model.isHiddenFromCapture();
    flags.pointerInside = pointerInside;
    flags.peelOffRunning = model.peelOff().has_value();
    return flags;
}

int notePaperIndex(const NoteModel& model)
{
    std::optional<int> beneath;
    if (model.pageTurn()) beneath = model.pageTurn()->beneathIndex;
    return paperColorIndex(beneath, model.previewColorIndex(), model.colorIndex());
}

int beneathPaperIndex(const NoteModel& model)
{
    const int count = static_cast<int>(model.pages().size());
    return paletteIndex(model.colorIndexForPage(std::min(count - 1, model.pageIndex() + 1)));
}

int shownColorIndex(const NoteModel& model)
{
    return model.previewColorIndex().value_or(model.colorIndex());
}
