#pragma once

#include <QPoint>

class Clock;
class NoteModel;
class QMenu;
class QWidget;

// The Peel Away menu of a note: its time when it has one with "Keep This
// Note", the presets and "Choose a Time…". Built anew for every showing; its
// items do nothing once the note's window is gone. `window` is the note's
// window, which owns the note.
namespace PeelAwayMenu {

// A new menu owned by `parent` (the note window when none is given).
QMenu* build(NoteModel& note, Clock& clock, QWidget* window, QWidget* parent = nullptr);
// Pops a new menu up at `point` of the note's content view, top left.
void popUp(NoteModel& note, Clock& clock, QWidget* window, QPoint point);

} // namespace PeelAwayMenu
