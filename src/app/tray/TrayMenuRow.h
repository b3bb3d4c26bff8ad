#pragma once

#include <QKeySequence>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

// What choosing a row of the tray menu asks for.
enum class TrayCommand {
    None,
    NewNote,
    QuickAdd,
    ToggleAllNotes,
    PinScreenArea,
    PinImageFromClipboard,
    FocusNote,
    SetLayout, // argument: the NoteLayout
    SetFadeWhenIdle,
    KeepAllNotesOnTop,
    LetAllNotesGoBehind,
    Format, // argument: the TrayFormat
    SetHideFromCapture,
    SetAutomaticChecks,
    SetOpensAtLogin,
    RestoreFromTrash,
    EmptyTrash,
    ShowAbout,
    CheckForUpdates,
    ShowWelcomeTour,
    Quit,
    SetImageClickThrough,
    ShowImage,
    CloseImage,
    ReleaseAllClickThrough,
};

// The Format submenu's commands, run on the target note's editor.
enum class TrayFormat { Bold, Italic, Underline, Bigger, Smaller, Checklist, PasteMarkdown };

// One row of the tray menu as data: the menu widget only draws these.
struct TrayMenuRow {
    enum class Kind { Action, Toggle, Separator, Submenu, Text };

    Kind kind = Kind::Action;
    QString title; // already escaped for a menu ("&" doubled) and shortened
    bool checked = false;
    bool enabled = true;
    QKeySequence shortcut;
    TrayCommand command = TrayCommand::None;
    QUuid id; // the note, deleted note or image a row stands for
    int argument = 0;
    QList<TrayMenuRow> children; // a submenu's rows

    // Out of line: a defaulted one would ask QList about the row while it is
    // still incomplete.
    friend bool operator==(const TrayMenuRow& a, const TrayMenuRow& b);
};
Q_DECLARE_METATYPE(TrayMenuRow)
