#pragma once

#include <QDateTime>

class Clock;
class NoteModel;
class QMessageBox;
class QWidget;

// "Peel this note away at…": a window-modal dialog on the note with a date
// and time picker; "Set Timer" hands the time to the note.
namespace PeelTimeDialog {

// The dialog on `window`, the note's window (which owns the note), already
// open; it deletes itself when answered.
QMessageBox* open(NoteModel& note, Clock& clock, QWidget* window);

} // namespace PeelTimeDialog
