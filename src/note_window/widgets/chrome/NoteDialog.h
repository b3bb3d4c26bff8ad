#pragma once

class QDialog;
class QWidget;

// Shows `dialog` on `note`: window-modal, without the window
// manager's frame, title or buttons, centred over the note just below its
// header, kept above the note.
void presentOnNote(QDialog& dialog, QWidget& note);
