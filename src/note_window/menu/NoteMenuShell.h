#pragma once

#include <optional>

// What the note menu asks of the application shell: its note layouts and the
// application binding of all notes. A panel without a shell (before the
// application delegate exists) shows no Layout submenu.
class NoteMenuShell {
public:
    virtual ~NoteMenuShell() = default;
    // Index into Free, Stack, Grid.
    virtual int currentLayout() const = 0;
    // Whether the shell can arrange notes yet; the Layout rows are disabled
    // while it cannot.
    virtual bool canSetLayout() const = 0;
    virtual void setLayout(int layout) = 0;
    // A note's bound application changed: show or hide every note for the
    // application in front.
    virtual void updateLinkedAppVisibility() = 0;
};
