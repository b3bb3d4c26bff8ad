#pragma once

#include <QKeySequence>
#include <Qt>

#include <optional>

// The keys the editor handles itself, before the text field's own bindings.
//
// Command is Ctrl on Linux. Two of the keys are also bindings of Qt's text
// fields on X11 and are taken over here on purpose: Ctrl+U underlines (Qt's
// own Underline key, which rich-text users expect over deleting the whole
// line) and Ctrl+D duplicates the note (the forward delete it also means is
// on the Delete key). Alt is not used. Every other key, Ctrl+Y for redo
// included, stays with the text field.
enum class EditorCommand {
    Bold,
    Italic,
    Underline,
    Cut,
    Copy,
    SelectAll,
    Paste,
    Undo,
    Redo,
    IncreaseFontSize,
    DecreaseFontSize,
    ToggleChecklist,
    PasteMarkdown,
    DuplicateNote,
    NextPage,
    PreviousPage,
};

namespace EditorKeyCommands {

// The command for a key press: Qt's key code and modifiers. Only Ctrl or
// Ctrl+Shift count; the keypad and keyboard-group flags are ignored.
std::optional<EditorCommand> commandFor(int key, Qt::KeyboardModifiers modifiers);

// The key a menu shows for the command.
QKeySequence shortcut(EditorCommand command);

} // namespace EditorKeyCommands
