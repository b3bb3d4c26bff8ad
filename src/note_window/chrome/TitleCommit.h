#pragma once

class NoteModel;

// Ends title editing: trims the title and leaves the editing state. Returns
// true when the caller should move the focus to the note text (a Return).
// A second commit (Return, then the loss of focus) does nothing.
bool commitTitle(NoteModel& model, bool submitted);
