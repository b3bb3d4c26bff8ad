#pragma once

#include "note_window/NoteViewLayout.h"

class NoteModel;

// The note view's derived values, read from the model on every redraw.
NoteViewFlags noteViewFlags(
    const NoteModel& model, QSizeF size, QSizeF cornerInset, bool pointerInside);
// The palette index of the paper shown.
int notePaperIndex(const NoteModel& model);
// The colour of the next page, or of the page shown on the last one.
int beneathPaperIndex(const NoteModel& model);
// The colour the window's appearance follows: the preview, else the note's.
int shownColorIndex(const NoteModel& model);
