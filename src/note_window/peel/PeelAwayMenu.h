#pragma once

#include <QPoint>

class NotePanel;
class QMenu;
class QWidget;

// The Peel Away menu of a note: its time when it has one with "Keep This
// Note", the presets and "Choose a Time…". Built anew for every showing; its
// items do nothing once the note's window is gone.
namespace PeelAwayMenu {

// A new menu owned by `parent` (the note window when none is given).
QMenu* build(NotePanel& panel, QWidget* parent = nullptr);
// Pops a new menu up at `point` of the note's content view, top left.
void popUp(NotePanel& panel, QPoint point);

} // namespace PeelAwayMenu
