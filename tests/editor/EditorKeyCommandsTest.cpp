/*
 * Checks the mapping between keys and editor commands in both directions. A key with its modifiers
 * is looked up to give a command or nothing, and a command gives back the shortcut to show for it.
 * The modifiers have to match as a whole, so an extra Alt, Meta or Shift can turn a known key into
 * an unknown one.
 */
#include "editor/EditorKeyCommands.h"

#include <gtest/gtest.h>

TEST(EditorKeyCommands, TableOfKeys)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        // Empty when the key is not one of the editor's commands.
        std::optional<EditorCommand> command;
    };
    // Larger text has three forms: Ctrl with the equals key, Ctrl+Shift with plus, and Ctrl with
    // the keypad's plus. Qt marks the last with KeypadModifier, so an exact comparison with Ctrl
    // alone would miss it. V and Z mean different commands with and without Shift.
    const Case cases[] = {
        { Qt::Key_B, ctrl, EditorCommand::Bold },
        { Qt::Key_I, ctrl, EditorCommand::Italic },
        { Qt::Key_U, ctrl, EditorCommand::Underline },
        { Qt::Key_X, ctrl, EditorCommand::Cut },
        { Qt::Key_C, ctrl, EditorCommand::Copy },
        { Qt::Key_A, ctrl, EditorCommand::SelectAll },
        { Qt::Key_V, ctrl, EditorCommand::Paste },
        { Qt::Key_Z, ctrl, EditorCommand::Undo },
        { Qt::Key_Z, ctrlShift, EditorCommand::Redo },
        { Qt::Key_Equal, ctrl, EditorCommand::IncreaseFontSize },
        { Qt::Key_Plus, ctrlShift, EditorCommand::IncreaseFontSize },
        { Qt::Key_Plus, ctrl | Qt::KeypadModifier, EditorCommand::IncreaseFontSize },
        { Qt::Key_Minus, ctrl, EditorCommand::DecreaseFontSize },
        { Qt::Key_Minus, ctrl | Qt::KeypadModifier, EditorCommand::DecreaseFontSize },
        { Qt::Key_L, ctrlShift, EditorCommand::ToggleChecklist },
        { Qt::Key_V, ctrlShift, EditorCommand::PasteMarkdown },
        { Qt::Key_D, ctrl, EditorCommand::DuplicateNote },
        { Qt::Key_BracketRight, ctrl, EditorCommand::NextPage },
        { Qt::Key_BracketLeft, ctrl, EditorCommand::PreviousPage },
        // Not the editor's: other modifiers, or a shifted form the table lacks.
        { Qt::Key_B, Qt::NoModifier, std::nullopt },
        { Qt::Key_B, ctrlShift, std::nullopt },
        { Qt::Key_B, ctrl | Qt::AltModifier, std::nullopt },
        { Qt::Key_B, ctrl | Qt::MetaModifier, std::nullopt },
        { Qt::Key_B, Qt::AltModifier, std::nullopt },
        { Qt::Key_L, ctrl, std::nullopt },
        { Qt::Key_D, ctrlShift, std::nullopt },
        { Qt::Key_Underscore, ctrlShift, std::nullopt },
        { Qt::Key_BraceRight, ctrlShift, std::nullopt },
        { Qt::Key_Y, ctrl, std::nullopt },
        { Qt::Key_Left, ctrl, std::nullopt },
    };
    for (const Case& c : cases) {
        // Key and modifiers are joined into one sequence only to name the failing row in the
        // message.
        EXPECT_EQ(EditorKeyCommands::commandFor(c.key, c.modifiers), c.command)
            << QKeySequence(c.key | int(c.modifiers)).toString().toStdString();
    }
}

TEST(EditorKeyCommands, MenusShowQtsKeyText)
{
    // toString() without an argument gives Qt's portable text, so the expected strings do not
    // change with the language in use.
    EXPECT_EQ(EditorKeyCommands::shortcut(EditorCommand::ToggleChecklist).toString(),
        QStringLiteral("Ctrl+Shift+L"));
    EXPECT_EQ(EditorKeyCommands::shortcut(EditorCommand::PreviousPage).toString(),
        QStringLiteral("Ctrl+["));
    EXPECT_EQ(EditorKeyCommands::shortcut(EditorCommand::Redo).toString(),
        QStringLiteral("Ctrl+Shift+Z"));
}
