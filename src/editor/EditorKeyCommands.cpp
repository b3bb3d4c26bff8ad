/*
 * Maps keys to commands and back through one table. commandFor looks for the row of a pressed key
 * and shortcut for the first row of a command, so the order of rows matters where a command has
 * several.
 */
#include "editor/EditorKeyCommands.h"

namespace EditorKeyCommands {

namespace {

// One row of the table. Ctrl is implied and not stored; `shift` tells whether Shift must be down
// as well.
struct Binding {
    int key;
    bool shift;
    EditorCommand command;
};

// Shift changes the key code of the symbol keys (Shift+= is Key_Plus), so
// both codes are listed where the table allows the shifted form.
constexpr Binding kBindings[] = {
    { Qt::Key_B, false, EditorCommand::Bold },
    { Qt::Key_I, false, EditorCommand::Italic },
    { Qt::Key_U, false, EditorCommand::Underline },
    { Qt::Key_X, false, EditorCommand::Cut },
    { Qt::Key_C, false, EditorCommand::Copy },
    { Qt::Key_A, false, EditorCommand::SelectAll },
    { Qt::Key_V, false, EditorCommand::Paste },
    { Qt::Key_Z, false, EditorCommand::Undo },
    { Qt::Key_Z, true, EditorCommand::Redo },
    { Qt::Key_Equal, false, EditorCommand::IncreaseFontSize },
    { Qt::Key_Plus, false, EditorCommand::IncreaseFontSize },
    { Qt::Key_Equal, true, EditorCommand::IncreaseFontSize },
    { Qt::Key_Plus, true, EditorCommand::IncreaseFontSize },
    { Qt::Key_Minus, false, EditorCommand::DecreaseFontSize },
    { Qt::Key_L, true, EditorCommand::ToggleChecklist },
    { Qt::Key_V, true, EditorCommand::PasteMarkdown },
    { Qt::Key_D, false, EditorCommand::DuplicateNote },
    { Qt::Key_BracketRight, false, EditorCommand::NextPage },
    { Qt::Key_BracketLeft, false, EditorCommand::PreviousPage },
};

} // namespace

std::optional<EditorCommand> commandFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Without this the plus and minus of the keypad would carry an extra flag and fail the exact
    // comparisons below.
    modifiers &= ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool shift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    // Any further modifier rejects the key: Ctrl+Alt+B is no command.
    if (modifiers != Qt::ControlModifier && !shift) return std::nullopt;
    for (const Binding& binding : kBindings) {
        // Shift must match too: Ctrl+Z is undo, Ctrl+Shift+Z is redo, and Ctrl+Shift+B finds no
        // row.
        if (binding.key == key && binding.shift == shift) return binding.command;
    }
    return std::nullopt;
}

QKeySequence shortcut(EditorCommand command)
{
    // IncreaseFontSize has four rows; the first makes the menu show Ctrl and the equals key.
    for (const Binding& binding : kBindings) {
        if (binding.command == command) {
            const int modifiers = Qt::CTRL | (binding.shift ? int(Qt::SHIFT) : 0);
            return QKeySequence(modifiers | binding.key);
        }
    }
    // Reached only by a command that has no row in the table.
    return {};
}

} // namespace EditorKeyCommands
