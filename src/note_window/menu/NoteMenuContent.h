#pragma once

#include "editor/FormattingCommands.h"
#include "notes/LinkedApp.h"
#include "richtext/NoteFontStyle.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <optional>

// What an item of the note menu does when chosen.
enum class NoteMenuCommand {
    None,
    EditTitle,
    RemoveTitle,
    NextPage,
    NewPage,
    NewPageAfterThisOne,
    PreviousPage,
    TearOffPage,
    MovePageLeft,
    MovePageRight,
    DeletePage,
    Bold,
    Italic,
    Underline,
    Bigger,
    Smaller,
    SetFontSize,
    SetFontStyle,
    Checklist,
    PasteMarkdown,
    ClearFormatting,
    ShareText,
    ShareAsImage,
    CopyText,
    CopyAsMarkdown,
    CopyAsImage,
    Duplicate,
    KeepOnTop,
    HideFromScreenSharing,
    AllApps,
    LinkApp,
    OtherApp,
    LockNow,
    RemoveLock,
    Lock,
    Unlock,
    SetLayout,
};

// One row of the note menu as data: the menu is rendered from these, and
// tests read them without a display.
// A chosen command with its arguments, as the note's window carries it out.
struct NoteMenuChoice {
    NoteMenuCommand command = NoteMenuCommand::None;
    double fontSize = 0;
    NoteFontStyle fontStyle = NoteFontStyle::Standard;
    LinkedApp app;
    int layout = 0;
};

struct NoteMenuEntry {
    enum class Kind {
        Item,
        Separator,
        Submenu,
        // The Peel Away submenu, made by the peel-away timer's menu.
        PeelAwaySubmenu,
    };
    Kind kind = Kind::Item;
    QString title;
    QKeySequence key;
    bool checked = false;
    bool enabled = true;
    QString toolTip;
    NoteMenuCommand command = NoteMenuCommand::None;
    // Arguments of the command.
    double fontSize = 0;
    NoteFontStyle fontStyle = NoteFontStyle::Standard;
    // Font items are drawn in their own face.
    bool drawnInOwnFace = false;
    LinkedApp app;
    QString iconName; // icon-theme name or path, for applications
    int layout = 0; // index into Free, Stack, Grid
    QList<NoteMenuEntry> children;

    NoteMenuChoice choice() const { return { command, fontSize, fontStyle, app, layout }; }

    static NoteMenuEntry separator()
    {
        NoteMenuEntry entry;
        entry.kind = Kind::Separator;
        return entry;
    }
    friend bool operator==(const NoteMenuEntry&, const NoteMenuEntry&) = default;
};

// A running or installed application that a note can be bound to.
struct AppCandidate {
    LinkedApp app;
    QString iconName;
    friend bool operator==(const AppCandidate&, const AppCandidate&) = default;
};

// Everything the menu depends on, read when it opens.
struct NoteMenuInput {
    bool isLocked = false;
    bool isUnlocked = false;
    bool hasCustomTitle = false;
    int pageCount = 1;
    int pageIndex = 0;
    FormattingState formatting;
    NoteFontStyle fontStyle = NoteFontStyle::Standard;
    bool isPinned = true;
    bool isPrivate = false;
    bool canHideFromCapture = false;
    QString hideFromCaptureReason;
    std::optional<LinkedApp> linkedApp;
    // Running applications with windows, this program left out.
    QList<AppCandidate> runningApps;
    bool hasPeelAwayMenu = false;
    // The shell's layouts; absent before the application delegate exists.
    struct Shell {
        int layout = 0;
        bool canSetLayout = false;
    };
    std::optional<Shell> shell;
};

namespace NoteMenuContent {

// Menu titles from outside (note titles, application names) with "&"
// doubled, so the menu shows them as they are and makes no accelerator.
QString escapedTitle(const QString& title);

// The whole menu, top to bottom.
QList<NoteMenuEntry> build(const NoteMenuInput& input);
QList<NoteMenuEntry> pagesSubmenu(int pageCount, int pageIndex);
QList<NoteMenuEntry> sizeSubmenu(double pointSize);
QList<NoteMenuEntry> fontSubmenu(NoteFontStyle current);
QList<NoteMenuEntry> shareSubmenu();
// The title of the Show Only In item and its rows.
QString showOnlyInTitle(const std::optional<LinkedApp>& linked);
QList<NoteMenuEntry> showOnlyInSubmenu(
    const std::optional<LinkedApp>& linked, QList<AppCandidate> running);
QList<NoteMenuEntry> layoutSubmenu(const NoteMenuInput::Shell& shell);

// Size items: "Small" 12, "Normal" 14, "Large" 18, "Title" 22, "Headline" 28.
struct SizeChoice {
    QString title;
    double size;
};
QList<SizeChoice> sizeChoices();
QString fontStyleTitle(NoteFontStyle style);

} // namespace NoteMenuContent
