#pragma once

#include <QList>

class NoteWindow;

// The note the Format items act on: the last active note while it is still
// open, else the most recently opened one; none without open notes.
NoteWindow* formatTarget(const QList<NoteWindow*>& panels, NoteWindow* lastActive);

// A note locked shut has no text to format.
bool acceptsFormatting(const NoteWindow& window);
