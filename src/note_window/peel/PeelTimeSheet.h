#pragma once

#include <QDateTime>

class NotePanel;
class QMessageBox;

// "Peel this note away at…": a window-modal sheet on the note with a date
// and time picker; "Set Timer" hands the time to the note.
namespace PeelTimeSheet {

// The sheet, already open; it deletes itself when answered.
QMessageBox* open(NotePanel& panel);

} // namespace PeelTimeSheet
